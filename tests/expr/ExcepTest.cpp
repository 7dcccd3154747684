// The error chain, the message table and the message builder.
#include "ExprTestUtil.h"

#include <set>

namespace {

// Checks error records built by hand and one raised by the parser, without compiling any
// expression. The small helper builds a record that may carry the `itemName` parameter, and the
// tests pass such records to the message builder or stack them into an exception. A chain is read
// in two directions: the getters count from the newest record, the description array from the
// oldest. The chain and the parameter list both have a limit of four.
HMIExcepData Data(const char* id, const char* item = nullptr)
{
    HMIExcepData d(id);
    if (item)
        d.AddParam("itemName", item);
    return d;
}

TEST(ExprExcep, DefinitionErrorIsOneRecord)
{
    HMICalcParser p;
    double v;
    p.DefineVar("x", &v);
    // Placeholder that `ErrorIdOf` overwrites, and only when the lambda throws. The id assertion
    // that follows therefore has to come before the checks on `e`.
    HMICalcException e(0, "", 0, HMIExcepData(), "");
    ASSERT_EQ(ErrorIdOf([&] { p.DefineVar("x", &v); }, &e), "HMIDEFEXCEP_VarAlreadyDefined");
    EXPECT_EQ(e.GetCount(), 1);
    EXPECT_EQ(e.GetData(0).GetParam("itemName"), "x");
    EXPECT_EQ(e.GetCode(0), 0);
    EXPECT_EQ(e.m_nCount, 1);
    EXPECT_EQ(e.m_strDescription, e.GetDescription(0));
}

TEST(ExprExcep, MessagesFillPlaceholders)
{
    struct {
        HMIExcepData data;
        const char* message;
    } cases[] = {
        {Data("HMIDEFEXCEP_OpAlreadyDefined", "+"), "Operator already defined: '+'"},
        {Data("HMIDEFEXCEP_ItemNotFound", "7"), "Cannot find the specified item: id = 7"},
        {Data("HMIPARSINGEXCEP_UnexpectedOp"), "Unexpected operator"},
        {Data("HMIDEFEXCEP_SyntaxArgDecConflict"), "Unknown exception: HMIDEFEXCEP_SyntaxArgDecConflict"},
        {Data("HMIDEFEXCEP_VarAlreadyDefined"), "Variable already defined: '%itemName'"},
    };
    // A row without `itemName` keeps the literal `%itemName` in its text, and an id that has no
    // text yields the unknown-exception message with the id appended.
    for (auto& c : cases)
        EXPECT_EQ(BuildMessage(c.data), c.message) << c.data.GetId().GetString();
    // Parameter names match placeholders whatever their case, so `ITEMNAME` fills the same slot as
    // `itemName`.
    HMIExcepData d("HMIDEFEXCEP_FuncNameOpConflict");
    d.AddParam("ITEMNAME", "f+");
    d.AddParam("conflictitemname", "+");
    EXPECT_EQ(BuildMessage(d), "Function name 'f+' conflicts with the operator '+'");
}

TEST(ExprExcep, ReplaceIsCaseBlindForEveryOccurrence)
{
    CString s("%ITEMNAME and %itemName and %ItemName");
    ReplaceTextNoCase(s, "%itemname", "v");
    EXPECT_EQ(s, "v and v and v");
    // The replacement contains the search text. Scanning must resume after the inserted text, so
    // three matches give six letters instead of an endless loop.
    CString t("aaa");
    ReplaceTextNoCase(t, "a", "aa");
    EXPECT_EQ(t, "aaaaaa");
}

TEST(ExprExcep, ChainKeepsFirstFourRecordsNewestFirst)
{
    HMICalcException e(1, "f", 0, Data("id1"), "d1");
    e.Add(2, "f", 0, Data("id2"), "d2");
    e.Add(3, "f", 0, Data("id3"), "d3");
    e.Add(4, "f", 0, Data("id4"), "d4");
    // The chain is already full, so this record is dropped and the summary fields stay with `id4`.
    e.Add(5, "f", 0, Data("id5"), "d5");
    ASSERT_EQ(e.GetCount(), 4);
    EXPECT_EQ(e.GetData(0).GetId(), "id4");
    EXPECT_EQ(e.GetData(3).GetId(), "id1");
    EXPECT_EQ(e.m_nLine, 4);
    EXPECT_EQ(e.m_strDescription, "d4");
    // Storage runs oldest first: `GetData(3)` and slot 0 both belong to `id1`.
    EXPECT_EQ(e.m_strDescriptions[0], "d1");
    EXPECT_EQ(e.m_strDescriptions[3], "d4");
}

TEST(ExprExcep, CopyKeepsRecordsAndSummary)
{
    HMICalcException e(1, "a.cpp", 0, Data("id1"), "d1");
    e.Add(2, "b.cpp", 0, Data("id2"), "d2");
    e.Add(3, "c.cpp", 0, Data("id3"), "d3");
    const HMICalcException c(e);
    ASSERT_EQ(c.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.GetData(i).GetId(), e.GetData(i).GetId());
        EXPECT_EQ(c.GetFile(i), e.GetFile(i));
        EXPECT_EQ(c.GetLine(i), e.GetLine(i));
    }
    EXPECT_EQ(c.m_strFile, "c.cpp");
    EXPECT_EQ(c.m_strDescription, "d3");
}

TEST(ExprExcep, FifthParameterIsDropped)
{
    HMIExcepData d("x");
    // Names 0 to 3 fill the list; 4 and 5 are ignored without an error.
    for (int i = 0; i < 6; ++i)
        d.AddParam(CString(std::to_string(i)), "v");
    EXPECT_EQ(d.GetParamCount(), 4);
    EXPECT_FALSE(d.HasParam("4"));
}

TEST(ExprExcep, TableHoldsFiftyOneUniqueIds)
{
    EXPECT_EQ(HMICalcMessageTable::GetCount(), 51);
    // A set swallows repeats, so its size equals the table's count only if no id occurs twice.
    std::set<std::string> ids;
    for (int i = 0; i < HMICalcMessageTable::GetCount(); ++i)
        ids.insert(HMICalcMessageTable::GetId(i));
    EXPECT_EQ(ids.size(), 51u);
    EXPECT_STREQ(HMICalcMessageTable::GetId(0), "HMIDEFEXCEP_OpAlreadyDefined");
    EXPECT_STREQ(HMICalcMessageTable::GetId(50), "HMIEXCEP_OutOfMemory");
    EXPECT_STREQ(HMICalcMessageTable::Find("HMILOCEXCEP_HMICalcParserInfoObjectNotFound"),
                 "The HMICalcParserInfo COM object cannot be instanciated.\tMake sure it is registered.");
    EXPECT_EQ(HMICalcMessageTable::Find("hmidefexcep_opnamenull"), nullptr) << "ids are compared exactly";
}

} // namespace
