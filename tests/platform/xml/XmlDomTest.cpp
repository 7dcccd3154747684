// The XML DOM stand-in: building, saving, loading, path selection, lists and errors.
#include "platform/codepage/CodePage.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Reads in binary mode so that the bytes can be compared exactly as saved. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TempPath(const char* name)
{
    // The process id keeps test processes that run at the same time from using each other's files
    // in the shared folder.
    return std::string(QM_TEST_OUTPUT_DIR) + "/xml-" + std::to_string(::getpid()) + "-" + name;
}

// Gives each test file names through Path and deletes the files afterwards, whether the test
// passed or not.
class XmlTempFile : public ::testing::Test {
protected:
    // The result is ignored, because the folder usually exists already from an earlier test.
    void SetUp() override { ::mkdir(QM_TEST_OUTPUT_DIR, 0777); }
    void TearDown() override
    {
        // Removing a file that was never written, or a name recorded more than once, just fails
        // without effect.
        for (const auto& p : m_paths)
            std::remove(p.c_str());
    }
    std::string Path(const char* name)
    {
        m_paths.push_back(TempPath(name));
        return m_paths.back();
    }
    std::vector<std::string> m_paths;
};

// The document the wrapper's writers build: declaration, root with the schema-instance
// namespace, nested elements and text leaves.
XmlDocument BuildConfiguration()
{
    XmlDocument doc;
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    XmlNode root = doc.createElement("Configuration");
    root.setAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    // The root is attached before its children are added. appendChild returns the node it added,
    // so each result serves as the parent for the next level.
    doc.setDocumentElement(root);
    XmlNode a = root.appendChild(doc.createElement("A"));
    XmlNode b = a.appendChild(doc.createElement("B"));
    b.appendChild(doc.createTextNode("x"));
    return doc;
}

using XmlSaveLoad = XmlTempFile;

TEST_F(XmlSaveLoad, DocumentWrittenAsTheWrapperBuildsIt)
{
    const std::string path = Path("config.xml");
    XmlDocument doc = BuildConfiguration();
    ASSERT_TRUE(doc.save(path.c_str()));
    const std::string text = ReadFile(path);
    // A search backwards from position 0 can match only at the very start, so this checks that the
    // file begins with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<Configuration xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"), std::string::npos)
        << text;

    XmlDocument back;
    ASSERT_TRUE(back.load(path.c_str()));
    EXPECT_EQ(back.parseError().errorCode(), 0);
    // The path starts with the root's name because the search starts at the document, whose child
    // the root is.
    EXPECT_EQ(back.selectSingleNode("Configuration/A/B").text(), "x");
    EXPECT_EQ(back.documentElement().getAttribute("xmlns:xsi"), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(back.documentElement().nodeName(), "Configuration");
}

TEST_F(XmlSaveLoad, TextsCrossInTheProjectCodePageAndFilesAreUtf8)
{
    // The byte values below have their meaning only in this code page: E9 is an accented e and 80
    // is the euro sign.
    ASSERT_EQ(GetProjectCodePage(), "windows-1252");
    const std::string path = Path("latin.xml");
    XmlDocument doc;
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    XmlNode root = doc.createElement("R");
    doc.setDocumentElement(root);
    root.appendChild(doc.createElement("T")).setText("caf\xE9 \x80 <&>");
    ASSERT_TRUE(doc.save(path.c_str()));
    const std::string text = ReadFile(path);
    // In UTF-8 the single byte E9 becomes C3 A9 and 80 becomes E2 82 AC. The less-than sign and
    // the ampersand are escaped, while the greater-than sign may stand as it is.
    EXPECT_NE(text.find("caf\xC3\xA9 \xE2\x82\xAC &lt;&amp;>"), std::string::npos) << text;

    XmlDocument back;
    ASSERT_TRUE(back.load(path.c_str()));
    EXPECT_EQ(back.selectSingleNode("R/T").text(), "caf\xE9 \x80 <&>");
    // A text given as code-page bytes is read as such, whatever its declaration says
    ASSERT_TRUE(back.loadXML("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><T>na\xEFve</T></R>"));
    // EF followed by a plain letter is not valid UTF-8, so this text could not come back intact if
    // the declaration were obeyed.
    EXPECT_EQ(back.selectSingleNode("R/T").text(), "na\xEFve");
}

TEST_F(XmlSaveLoad, CharactersXmlCannotCarryAreDroppedNotFatal)
{
    const std::string path = Path("ctrl.xml");
    XmlDocument doc;
    doc.setDocumentElement(doc.createElement("R"));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written in one piece, the b would become part of the character code.
    doc.documentElement().appendChild(doc.createTextNode("a\x01" "b"));
    ASSERT_TRUE(doc.save(path.c_str()));
    XmlDocument back;
    ASSERT_TRUE(back.load(path.c_str()));
    EXPECT_EQ(back.documentElement().text(), "ab");
}

TEST_F(XmlSaveLoad, LoadFailuresReportWhereAndWhy)
{
    XmlDocument doc;
    const std::string missing = Path("missing.xml");
    // A missing file has its own error code, apart from syntax errors, and the error still names
    // the path.
    EXPECT_FALSE(doc.load(missing.c_str()));
    EXPECT_EQ(doc.parseError().errorCode(), XmlParseError::kFileNotFound);
    EXPECT_EQ(doc.parseError().url(), missing.c_str());
    EXPECT_TRUE(doc.documentElement().IsNull());

    const struct {
        const char* text;
        long line;
        long linepos;
        long filepos;
        const char* src;
    } cases[] = {
        {"<R><A>1</A>\n<B>2</C>\n</R>", 2, 8, 19, "<B>2</C>"},
        {"<R>\n<A>\n", 3, 1, 8, ""},
        {"no markup", 1, 1, 0, "no markup"},
        {"<R a=1/>", 1, 6, 5, "<R a=1/>"},
        {"", 1, 1, 0, ""},
    };
    for (const auto& c : cases) {
        const std::string path = Path("bad.xml");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(path, std::ios::binary) << c.text;
        // Gives the document a root first; otherwise the check for an empty document after the
        // failed load would prove nothing.
        ASSERT_TRUE(doc.loadXML("<Old/>"));
        EXPECT_FALSE(doc.load(path.c_str())) << c.text;
        const XmlParseError& e = doc.parseError();
        EXPECT_EQ(e.errorCode(), XmlParseError::kSyntax) << c.text;
        EXPECT_EQ(e.line(), c.line) << c.text << ": " << e.reason().GetString();
        EXPECT_EQ(e.srcText(), c.src) << c.text;
        EXPECT_EQ(e.linepos(), c.linepos) << c.text;
        EXPECT_EQ(e.filepos(), c.filepos) << c.text;
        EXPECT_FALSE(e.reason().IsEmpty()) << c.text;
        EXPECT_EQ(e.url(), path.c_str());
        EXPECT_TRUE(doc.documentElement().IsNull()) << "a failed load leaves an empty document";
    }
    // A load that succeeds clears the error left by the one before.
    EXPECT_TRUE(doc.loadXML("<R/>"));
    EXPECT_EQ(doc.parseError().errorCode(), 0);
}

TEST(XmlLimits, NestingIsBoundedOnLoadAndWhenBuilding)
{
    auto nested = [](int n) {
        std::string s = "<?xml version=\"1.0\"?>\n";
        for (int i = 0; i < n; ++i)
            s += "<a>";
        for (int i = 0; i < n; ++i)
            s += "</a>";
        return s;
    };
    XmlDocument doc;
    EXPECT_TRUE(doc.loadXML(nested(XmlDocument::kMaxDepth).c_str()));
    // One level over the limit tests the exact bound; the very deep text must end in the same
    // ordinary error rather than exhaust the stack.
    for (int n : {XmlDocument::kMaxDepth + 1, 100000}) {
        EXPECT_FALSE(doc.loadUtf8(QByteArray::fromStdString(nested(n)))) << n;
        EXPECT_EQ(doc.parseError().errorCode(), XmlParseError::kSyntax);
        EXPECT_EQ(doc.parseError().line(), 2);
        EXPECT_NE(doc.parseError().reason().Find("nested deeper than 256"), -1) << doc.parseError().reason().GetString();
        EXPECT_TRUE(doc.documentElement().IsNull());
    }

    XmlNode node = doc.createElement("a");
    ASSERT_TRUE(doc.setDocumentElement(node));
    // The root counts as level 1, so the loop starts at 2 and leaves node at the deepest level
    // allowed.
    for (int level = 2; level <= XmlDocument::kMaxDepth; ++level) {
        node = node.appendChild(doc.createElement("a"));
        ASSERT_FALSE(node.IsNull()) << level;
    }
    EXPECT_TRUE(node.appendChild(doc.createElement("a")).IsNull());
    // This subtree is two levels high. The parent of node is at level 255, so b would fit at 256
    // but c would land at 257; the check has to count the whole subtree, not just its top node.
    XmlNode two = doc.createElement("b");
    two.appendChild(doc.createElement("c"));
    EXPECT_TRUE(node.parentNode().appendChild(two).IsNull()) << "the subtree would go one level too deep";
    // A document filled up to the limit can still be written.
    EXPECT_FALSE(doc.toUtf8().isEmpty());
}

TEST_F(XmlSaveLoad, SaveIntoAMissingFolderFails)
{
    // Uses TempPath directly, since no file comes into being that would need deleting. Saving does
    // not create the folder.
    XmlDocument doc = BuildConfiguration();
    EXPECT_FALSE(doc.save((TempPath("none") + "/x.xml").c_str()));
}

// ---------------------------------------------------------------------------------------------

const char* const kList = "<R>"
                          "<item><name>a</name><v>1</v></item>"
                          "<item><name>b</name></item>"
                          "<other><name>o</name></other>"
                          "<item><name>c</name><v>3</v></item>"
                          "</R>";

// Joins the texts with commas, so that one string shows both which nodes were found and their
// order. It goes by index and leaves the list's cursor alone.
std::string Texts(XmlNodeList list)
{
    std::string out;
    for (long i = 0; i < list.length(); ++i)
        out += (i ? "," : "") + list.item(i).text().str();
    return out;
}

TEST(XmlSelect, PlainPathsInDocumentOrder)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(kList));
    const XmlNode root = doc.documentElement();
    // An element's text is that of everything below it run together, so the first item gives a1
    // and the root a1boc3. A relative path starts at the given node, hence "item" finds nothing
    // from the document, whose only child is R. A leading slash starts at the document from
    // whichever node it is asked.
    const struct {
        const XmlNode* from;
        const char* path;
        const char* texts;
    } cases[] = {
        {&doc, "R/item/name", "a,b,c"},
        {&doc, "R/item", "a1,b,c3"},
        {&doc, "R/*/name", "a,b,o,c"},
        {&doc, "R/item/v", "1,3"},
        {&doc, "/R/other", "o"},
        {&doc, "R", "a1boc3"},
        {&doc, "item", ""},
        {&root, "item/name", "a,b,c"},
        {&root, "/R/item/name", "a,b,c"},
        {&root, "./other", "o"},
        {&root, "other/..", "a1boc3"},
        {&root, " other / name ", "o"},
        {&root, "none", ""},
        {&root, "item/name/none", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts(c.from->selectNodes(c.path)), c.texts) << c.path;
        // The expected single node is the first of the list: "a,b,c" gives "a". Without a comma,
        // find returns npos and substr takes the whole text.
        const std::string first = std::string(c.texts).substr(0, std::string(c.texts).find(','));
        EXPECT_EQ(c.from->selectSingleNode(c.path).text().str(), first) << c.path;
        // An empty expected text can stand for no match because none of the nodes selected in the
        // table has an empty text.
        EXPECT_EQ(c.from->selectSingleNode(c.path).IsNull(), first.empty()) << c.path;
    }
}

TEST(XmlSelect, AnythingButAPlainPathSelectsNothing)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(kList));
    // Several of these are proper XPath, such as predicates, attributes, functions, axes and
    // unions, but only plain child steps are supported. Others are malformed here, such as a name
    // that starts with a digit or a path without any step.
    for (const char* path : {"", "/", "R//name", "//item", "R/item[1]", "R/@a", "R/item/text()", "R/child::item",
                             "R/1item", "R|R"}) {
        CString why;
        EXPECT_FALSE(XmlNode::IsValidPath(path, &why)) << path;
        EXPECT_FALSE(why.IsEmpty()) << path;
        // A refused path behaves like one without a match: a null node or an empty list. The
        // reason is to be had only from IsValidPath.
        EXPECT_TRUE(doc.selectSingleNode(path).IsNull()) << path;
        EXPECT_EQ(doc.selectNodes(path).length(), 0) << path;
    }
    // A null node can be searched too and finds nothing.
    EXPECT_TRUE(XmlNode().selectSingleNode("R").IsNull());
    EXPECT_EQ(XmlNode().selectNodes("R").length(), 0);
}

TEST(XmlLists, CursorIsSharedByCopies)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML(kList));
    XmlNodeList list = doc.selectNodes("R/item");
    // Copying the list does not copy its position: the two take turns below and together walk
    // through the three items once.
    XmlNodeList copy = list;
    EXPECT_EQ(list.nextNode().text(), "a1");
    EXPECT_EQ(copy.nextNode().text(), "b");
    EXPECT_EQ(list.nextNode().text(), "c3");
    EXPECT_TRUE(copy.nextNode().IsNull());
    // A reset through one copy rewinds the other as well.
    list.reset();
    EXPECT_EQ(copy.nextNode().text(), "a1");
    // The three items have the indexes 0 to 2; an index outside that range gives a null node.
    EXPECT_TRUE(list.item(3).IsNull());
    EXPECT_TRUE(list.item(-1).IsNull());
    EXPECT_EQ(XmlNodeList().length(), 0);
    EXPECT_TRUE(XmlNodeList().nextNode().IsNull());

    XmlNodeList children = doc.documentElement().childNodes();
    EXPECT_EQ(children.length(), 4);
    EXPECT_EQ(children.item(2).nodeName(), "other");
}

TEST(XmlNodes, NavigationTextAndAttributes)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXML("<R k=\"1\" m=\"two\"><A>x<B>y</B>z</A><C/></R>"));
    XmlNode root = doc.documentElement();
    XmlNode a = root.firstChild();
    EXPECT_EQ(a.nodeName(), "A");
    EXPECT_EQ(a.nodeType(), NODE_ELEMENT);
    EXPECT_EQ(a.text(), "xyz");
    EXPECT_EQ(a.firstChild().nodeType(), NODE_TEXT);
    EXPECT_EQ(a.firstChild().text(), "x");
    EXPECT_EQ(a.nextSibling().nodeName(), "C");
    EXPECT_TRUE(a.nextSibling().nextSibling().IsNull());
    EXPECT_EQ(a.parentNode(), root);
    EXPECT_EQ(a.xml(), "<A>x<B>y</B>z</A>");
    EXPECT_EQ(doc.nodeType(), NODE_DOCUMENT);

    // Replaces all the children, the element B included, by the one new text.
    ASSERT_TRUE(a.setText("new"));
    EXPECT_EQ(a.xml(), "<A>new</A>");
    ASSERT_TRUE(a.setText(""));
    EXPECT_EQ(a.text(), "");
    EXPECT_FALSE(XmlNode().setText("x"));

    XmlNamedNodeMap attrs = root.attributes();
    EXPECT_EQ(attrs.length(), 2);
    EXPECT_EQ(attrs.getNamedItem("m").text(), "two");
    EXPECT_EQ(attrs.getNamedItem("m").nodeType(), NODE_ATTRIBUTE);
    EXPECT_TRUE(attrs.getNamedItem("none").IsNull());
    int n = 0;
    // A null node counts as false and ends the loop. Counting both attributes also shows that the
    // lookups by name before it did not move the map's cursor.
    for (XmlNode at = attrs.nextNode(); at; at = attrs.nextNode())
        ++n;
    EXPECT_EQ(n, 2);
    // An attribute node stays tied to its element, so a change made through it is seen by
    // getAttribute.
    ASSERT_TRUE(attrs.getNamedItem("k").setText("9"));
    EXPECT_EQ(root.getAttribute("k"), "9");
    EXPECT_EQ(a.attributes().length(), 0);
    EXPECT_EQ(a.firstChild().attributes().length(), 0);
    // A name cannot start with a digit; the attribute is refused and the call returns false.
    EXPECT_FALSE(root.setAttribute("1bad", "x"));
    EXPECT_FALSE(a.firstChild().setAttribute("ok", "x")) << "a text node has no attributes";
}

TEST(XmlNodes, AppendRules)
{
    XmlDocument doc;
    XmlNode root = doc.createElement("R");
    ASSERT_TRUE(doc.setDocumentElement(root));
    EXPECT_TRUE(doc.appendChild(doc.createElement("Second")).IsNull()) << "one root only";
    XmlNode a = root.appendChild(doc.createElement("A"));
    // The root is an ancestor of a, so putting it below a would close a loop; a node is refused as
    // its own child for the same reason.
    EXPECT_TRUE(a.appendChild(root).IsNull()) << "no cycles";
    EXPECT_TRUE(a.appendChild(a).IsNull());
    // Names are checked when the element is created, so an invalid one gives a null node instead
    // of a document that could not be read back.
    EXPECT_TRUE(doc.createElement("bad name").IsNull());
    EXPECT_TRUE(doc.createElement("").IsNull());
    EXPECT_TRUE(root.appendChild(XmlNode()).IsNull());

    // A node of another document is copied in
    XmlDocument other;
    ASSERT_TRUE(other.loadXML("<Frag><P>1</P></Frag>"));
    // The copy is deep: P and its text arrive together with Frag.
    XmlNode moved = a.appendChild(other.documentElement());
    ASSERT_FALSE(moved.IsNull());
    EXPECT_EQ(doc.selectSingleNode("R/A/Frag/P").text(), "1");
    EXPECT_EQ(other.selectSingleNode("Frag/P").text(), "1") << "the other document keeps its own";

    // A fragment gives up its children
    XmlNode frag = doc.createDocumentFragment();
    frag.appendChild(doc.createElement("F1"));
    frag.appendChild(doc.createElement("F2"));
    root.appendChild(frag);
    // The children are now A, F1 and F2. The fragment itself does not appear among them, since
    // only its children are moved.
    EXPECT_EQ(root.selectNodes("*").length(), 3);
    EXPECT_FALSE(frag.hasChildNodes());

    // Replacing the root
    XmlNode newRoot = doc.createElement("N");
    // Unlike appendChild, which refuses a second root, this call replaces the present one. Only an
    // element will do, so the text node below is refused.
    ASSERT_TRUE(doc.setDocumentElement(newRoot));
    EXPECT_EQ(doc.documentElement().nodeName(), "N");
    EXPECT_FALSE(doc.setDocumentElement(doc.createTextNode("t")));
}

TEST(XmlNodes, CopiesOfADocumentShareItsContent)
{
    XmlDocument doc;
    // Copied before anything is loaded, so the load has to fill the content both share rather than
    // give doc a new one of its own.
    XmlDocument copy = doc;
    ASSERT_TRUE(doc.loadXML("<R><A>1</A></R>"));
    EXPECT_EQ(copy.selectSingleNode("R/A").text(), "1");
    // Now the other way round: an element created and added through the copy shows up in doc, next
    // to A, and in its output.
    XmlNode el = copy.createElement("B");
    copy.documentElement().appendChild(el);
    EXPECT_EQ(doc.selectNodes("R/*").length(), 2);
    EXPECT_NE(doc.toUtf8().indexOf("<B/>"), -1);
}

} // namespace
