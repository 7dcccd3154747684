/*
 * Drives CYJXml by writing a document, loading it back and reading nodes by slash-separated paths
 * that start at the root element. The builder works from a current element: adding an element
 * descends into it and a pop climbs back. The same calls are made on an object that has no
 * document, where they have to fail. CYJXmlNode is checked both as a single node and as a list
 * with a cursor, including its typed reads with default values. Last come texts holding non-ASCII
 * bytes.
 */
#include "app/YJXml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(YJXml, BuildsTheDocumentTopDown)
{
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable array
    // and not a string literal.
    char tmpl[] = "/tmp/qm-yjxml-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    const std::string file = (dir / "doc.xml").string();

    CYJXml xml;
    ASSERT_TRUE(xml.CreateRoot("Configuration"));
    // A becomes the current element here, which is why B lands under it and is found below as
    // Configuration/A/B.
    ASSERT_TRUE(xml.AddChildElement("A"));
    ASSERT_TRUE(xml.AddChildTextNode("B", "x"));
    ASSERT_TRUE(xml.PopElement());
    EXPECT_FALSE(xml.PopElement());  // nothing saved any more
    ASSERT_TRUE(xml.SaveXml(file.c_str()));

    const std::string text = ReadAll(file);
    // Searching backwards from position 0 can match only at the very start, so the declaration has
    // to be the first thing in the file.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);

    CYJXml back;
    ASSERT_TRUE(back.Load(file.c_str()));
    EXPECT_EQ(back.GetNodeVal("Configuration/A/B", CString("none")), "x");
    EXPECT_EQ(back.GetNodeVal("Configuration/A/C", CString("none")), "none");
    std::filesystem::remove_all(dir);
}

TEST(YJXml, NothingWorksBeforeADocumentExists)
{
    CYJXml xml;
    EXPECT_FALSE(xml.AddChildTextNode("B", "x"));
    EXPECT_FALSE(xml.AddChildElement("B"));
    EXPECT_FALSE(xml.SaveXml("/tmp/never.xml"));
    EXPECT_FALSE(xml.PopElement());
    // The variant starts out valid, so the check after the failed read shows that it was cleared
    // and not merely left alone.
    QVariant v(5);
    EXPECT_FALSE(xml.GetNodeVal("a", v));
    EXPECT_FALSE(v.isValid());
    EXPECT_TRUE(xml.SelectNodes("a").IsEmpty());
    EXPECT_EQ(xml.GetXml(), "");
    EXPECT_FALSE(xml.Load("/nonexistent/file.xml"));
    EXPECT_FALSE(xml.LoadXml("<a><b></a>"));
}

TEST(YJXml, TypedChildReads)
{
    CYJXml xml;
    ASSERT_TRUE(xml.LoadXml("<r><i>0.4</i><i>-0.4</i><i>0</i><i>12abc</i><i>abc</i><i/><i>2.5</i><i>-7.6</i>"
                            "<b>1</b><b>0</b><b>true</b><b>FALSE</b><b>maybe</b><t/><d>1.25e2</d></r>"));
    CYJXmlNode ints = xml.SelectNodes("r/i");
    ASSERT_EQ(ints.GetCount(), 8);
    // Halves round away from zero (2.5 gives 3, -7.6 gives -8), but a fraction that is not zero
    // never vanishes: 0.4 and -0.4 both give 1. Leading digits count, so 12abc gives 12. Text
    // without a number and an empty element give 0, not the default 99, because the node itself
    // exists.
    const int expected[] = {1, 1, 0, 12, 0, 0, 3, -8};
    for (int e : expected) {
        // An empty path reads the list's current node itself instead of a child.
        EXPECT_EQ(ints.GetChildInt("", 99), e);
        ints.MoveNext();
    }
    CYJXmlNode bools = xml.SelectNodes("r/b");
    const bool expectedBools[] = {true, false, true, false, true /*default for a rejected text*/};
    for (bool e : expectedBools) {
        EXPECT_EQ(bools.GetChildBool("", true), e);
        bools.MoveNext();
    }
    CYJXmlNode root = xml.SelectSingleNode("r");
    EXPECT_EQ(root.GetChildInt("absent", 42), 42);
    EXPECT_EQ(root.GetChildText("absent", "def"), "def");
    // An element that is present but empty gives the empty text; the default is only for an absent
    // one.
    EXPECT_EQ(root.GetChildText("t", "def"), "");
    EXPECT_EQ(root.GetChildDouble("d", 0), 125.0);
    EXPECT_EQ(root.GetChildBool("absent", true), true);
}

TEST(YJXml, NodeValuesIterateAndCount)
{
    CYJXml xml;
    ASSERT_TRUE(xml.LoadXml("<r><p><NAME>a</NAME><VALUE>1</VALUE></p><p><NAME>b</NAME><VALUE>2</VALUE></p></r>"));
    EXPECT_EQ(CYJXmlNode().GetCount(), 0);
    EXPECT_EQ(xml.SelectSingleNode("r").GetCount(), 1);
    CYJXmlNode list = xml.SelectNodes("r/p");
    EXPECT_EQ(list.GetCount(), 2);
    // Without MoveNext every read sees the first item.
    EXPECT_EQ(list.GetChildText("NAME", ""), "a");
    EXPECT_EQ(list.GetChildText("VALUE", ""), "1");
    EXPECT_TRUE(list.MoveNext());
    EXPECT_EQ(list.GetChildText("NAME", ""), "b");
    EXPECT_FALSE(list.MoveNext());
    EXPECT_EQ(xml.SelectNodes("r/none").GetCount(), 0);
    EXPECT_EQ(xml.FindNodeByName("r/p", "b").GetChildText("VALUE", ""), "2");
    // The NAME text is compared with regard to case, and a miss gives an empty node.
    EXPECT_TRUE(xml.FindNodeByName("r/p", "B").IsEmpty());
}

TEST(YJXml, TextsKeepTheirBytesThroughTheCodePage)
{
    CYJXml xml;
    ASSERT_TRUE(xml.CreateRoot("Configuration"));
    // E9 and 80 are single bytes that are not valid UTF-8 on their own, and the angle brackets and
    // ampersand need escaping, so equality after the round trip covers both conversions.
    const CString text("caf\xE9 \x80 <&>");  // windows-1252 bytes
    ASSERT_TRUE(xml.AddChildTextNode("T", text));
    CYJXml back;
    ASSERT_TRUE(back.LoadXml(xml.GetXml()));
    EXPECT_EQ(back.GetNodeVal("Configuration/T", CString()), text);
}

}  // namespace
