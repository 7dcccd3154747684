/*
 * Writes a workspace's variables to a CSV file and loads them into a second workspace, which shows
 * that ids, kinds and values survive the trip. It also fixes the exact text of a row and what
 * remains after a failed read. The files live in a temporary folder that is removed when its
 * TempDir goes out of scope.
 */
#include "app/WorkSpaceObj.h"
#include "app/YjgFileObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        char tmpl[] = "/tmp/qm-tagcsv-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    CString File(const char* name) const { return CString((path / name).string()); }
};

std::string ReadAll(const CString& path)
{
    // Binary mode keeps the \r\n pairs as they are, which the tests on line ends rely on.
    std::ifstream in(path.GetString(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

CParamObj* MakeParam(const char* name, int id, double value)
{
    auto* p = new CParamObj;
    p->strName = name;
    // The comma forces quotes around this field in the written row.
    p->strDesc = "pump, main";
    p->m_nUniqueID = id;
    p->dCurValue = value;
    p->m_varType = 101;
    p->m_nEachCycle = 5;
    p->m_bWarningHigh = 1;
    return p;
}

TEST(TagCsv, WritesOneRowPerVariableAndATrailingEmptyLine)
{
    TempDir dir;
    CWorkSpaceObj ws;
    ws.AddParam(MakeParam("O'Brien", 1000, 1.5));
    ws.AddParam(MakeParam("level", 1001, -2.25));
    const CString path = dir.File("demotag.csv");
    ASSERT_TRUE(ws.WriteTagCsv(path));

    const std::string text = ReadAll(path);
    // In this row 101 is m_varType, 1.500000 is dCurValue, 1000 is the id and the final 5 is
    // m_nEachCycle. The apostrophe in the name needs no quotes.
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "O'Brien,\"pump, main\",,101,0.000000,0.000000,100.000000,150.000000,0,0,0,1,0,"
              "1.500000,1000,0,0.000000,0.000000,100.000000,0,5");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    int lines = 0;
    // Steps over the pair just found; without p += 2 the search would find the same one forever.
    // Two rows and the empty line make three.
    for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2)
        ++lines;
    EXPECT_EQ(lines, 3);
}

TEST(TagCsv, ReadsBackIdsKindsAndValues)
{
    TempDir dir;
    CWorkSpaceObj ws;
    ws.AddParam(MakeParam("O'Brien", 1000, 1.5));
    ws.AddParam(MakeParam("level", 1001, -2.25));
    const CString path = dir.File("tag.csv");
    ASSERT_TRUE(ws.WriteTagCsv(path));

    CWorkSpaceObj back;
    ASSERT_TRUE(back.ReadTagCsv(path));
    ASSERT_EQ(back.m_objects.size(), 2u);
    const CParamObj* p = back.FindParam("level");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nUniqueID, 1001);
    EXPECT_EQ(p->m_varType, 101);
    EXPECT_EQ(p->m_nEachCycle, 5);
    // Exact comparison works because -2.25 has an exact binary form and fits into six decimals.
    EXPECT_EQ(p->dCurValue, -2.25);
    EXPECT_EQ(p->strDesc, "pump, main");
    EXPECT_EQ(p->m_bWarningHigh, 1);
    // The lookup by id and the lookup by name, which ignores case, must lead to the same object.
    EXPECT_EQ(back.FindParamByID(1000), back.FindParam("o'brien"));
}

TEST(TagCsv, AFailedReadKeepsTheVariables)
{
    TempDir dir;
    CWorkSpaceObj ws;
    ws.AddParam(MakeParam("keep", 1000, 3));

    EXPECT_FALSE(ws.ReadTagCsv(dir.File("missing.csv")));
    EXPECT_EQ(ws.m_objects.size(), 1u);

    const CString broken = dir.File("broken.csv");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. Its first row is valid and only the second is broken, so rows already read must not
    // replace the variables.
    std::ofstream(broken.GetString()) << "a,b\r\n\"unterminated\r\n";
    EXPECT_FALSE(ws.ReadTagCsv(broken));
    ASSERT_EQ(ws.m_objects.size(), 1u);
    EXPECT_EQ(ws.m_objects[0]->strName, "keep");
}

TEST(TagCsv, AnUnwritableFileIsReported)
{
    CWorkSpaceObj ws;
    EXPECT_FALSE(ws.WriteTagCsv("/nonexistent-folder/x/tag.csv"));
}

}  // namespace
