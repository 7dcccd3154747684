// The same scripts in JScript and in VBScript against the same fixture project end with the
// same variable states: bare and qualified member names in any letter case, variable
// objects, typed writes, arrays, errors caught in the script and errors that escape.
#include "Support.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

// Runs each script case twice, first as JScript and then as VBScript, each time in a newly built
// project, and requires the same event result, the same checked values and the same final state of
// the variables. The table pairs the two script texts with the expected result and a check
// function. The parameterized test runs one text, applies the check, then flattens the variable
// list into text rows; after both passes the rows are compared. The check comes before the
// snapshot, so what it changes in the project is part of the comparison.
struct Snapshot {
    std::vector<std::string> rows;
    bool operator==(const Snapshot& o) const { return rows == o.rows; }
};

// Writes one row per variable in list order, so a variable added, removed or moved in one language
// alone shows as a difference. The row holds the five value fields whatever the variable's type,
// so a write that lands in the wrong field is seen too.
Snapshot Take(CQuillmarkApp& app)
{
    Snapshot s;
    for (CParamObj* p : app.m_pWorkSpace->GetParamList()) {
        const QZ_VALUE& v = p->m_value;
        CString row;
        // %g prints six significant digits, so numbers that differ beyond that give the same row;
        // exact values are left to the checks in the table.
        row.Format("%s kind=%d type=%d b=%d s=%s i=%d f=%g d=%g cur=%g prev=%g", p->strName.GetString(), p->m_varType,
                   v.GetType(), v.m_bValue, v.m_strValue.GetString(), v.m_nValue, static_cast<double>(v.m_fValue),
                   v.m_dValue, p->dCurValue, p->dPrevValue);
        s.rows.emplace_back(row.GetString());
    }
    return s;
}

// gtest uses this operator to print a failed comparison as readable rows, one to a line.
std::ostream& operator<<(std::ostream& os, const Snapshot& s)
{
    for (const auto& r : s.rows) os << "\n  " << r;
    return os;
}

struct Case {
    const char* name;
    const char* js;
    const char* vb;
    // Both languages must give this result. A script that catches its errors still ends as
    // EventRan; one whose error escapes ends as EventRunFailed.
    CHMIScriptEngine::EventResult expected;
    std::function<void(Project&)> check;
};

const Case kCases[] = {
    {"BareAndQualifiedNamesInAnyCase",
     "SetDRTag('n1', 5); app.setdrtag('n2', 6); app.SETDRTAG('n3', 7); SETDGTAG('g1', 8);",
     "SetDRTag \"n1\", 5 : APP.setdrtag \"n2\", 6 : app.SETDRTAG \"n3\", 7 : setdgtag \"g1\", 8",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         // JScript itself tells letter case apart, so setdrtag and SETDRTAG reach the same member
         // because the host object looks names up in any case.
         EXPECT_EQ(p.Var("n1")->dCurValue, 5.0);
         EXPECT_EQ(p.Var("n2")->dCurValue, 6.0);
         EXPECT_EQ(p.Var("n3")->dCurValue, 7.0);
         EXPECT_EQ(p.Var("g1")->dCurValue, 8.0);
     }},
    {"VariableObjects",
     "t2.text = '42abc'; n1.value = t2.value + 1; n2.value = n1.VALUE * 2; n3.text = n2.text;",
     "t2.text = \"42abc\" : n1.value = t2.value + 1 : n2.value = N1.value * 2 : n3.text = n2.text",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         EXPECT_EQ(p.Var("t2")->m_value.m_strValue, "42abc");
         // The text 42abc reads as 42, and 42 + 1 is 43.
         EXPECT_EQ(p.Var("n1")->dCurValue, 43.0);
         EXPECT_EQ(p.Var("n2")->dCurValue, 86.0);
         // n2.text gives the number 86 as text, and writing that text to n3 turns it back into a
         // number.
         EXPECT_EQ(p.Var("n3")->dCurValue, 86.0);
     }},
    {"TypedWrites",
     "b1.value = 0.5; i1.text = '3.99'; f1.value = 0.1; t1.value = 12.7; SetDRTag('t2', 9.6); "
     "SetGVarValue(' GT ', 9.6); SetSRTag('n1', '2.5');",
     "b1.value = 0.5 : i1.text = \"3.99\" : f1.value = 0.1 : t1.value = 12.7 : SetDRTag \"t2\", 9.6\r\n"
     "SetGVarValue \" GT \", 9.6 : SetSRTag \"n1\", \"2.5\"",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         EXPECT_EQ(p.Var("b1")->m_value.m_bValue, 1);
         // The current value follows the stored 1, not the 0.5 that was written.
         EXPECT_EQ(p.Var("b1")->dCurValue, 1.0);
         EXPECT_EQ(p.Var("i1")->m_value.m_nValue, 3);
         // The int field takes the number cut to 3, while the current value keeps 3.99.
         EXPECT_EQ(p.Var("i1")->dCurValue, 3.99);
         EXPECT_EQ(p.Var("f1")->m_value.m_fValue, 0.1f);
         // A number written to a text variable becomes the word Text and the whole part of the
         // number. It is cut, not rounded: 12.7 gives Text12 and 9.6 gives Text9.
         EXPECT_EQ(p.Var("t1")->m_value.m_strValue, "Text12");
         EXPECT_EQ(p.Var("t2")->m_value.m_strValue, "Text9");
         // SetGVarValue formats differently from SetDRTag: the same 9.6 is stored with two
         // decimals. The blanks around the name and its letter case do not matter to the lookup.
         EXPECT_EQ(p.Var("gt")->m_value.m_strValue, "9.60");
         // a text written to a number variable keeps its number
         EXPECT_EQ(p.Var("n1")->m_value.m_dValue, 2.5);
         EXPECT_EQ(p.Var("n1")->dCurValue, 2.5);
     }},
    {"TextWithoutANumberKeepsANumberVariable",
     "SetDRTag('n1', 4); SetDRTag('i1', 6); SetSRTag('n1', 'abc'); SetSRTagExt(1005, ''); SetSRTag('n2', ' 2.5 bar');\r\n"
     "SetDGTag('g1', 3); SetSGTag('g1', 'none'); SetSGTagExt(2001, '-'); SetSRTag('t2', 'hello');",
     "SetDRTag \"n1\", 4 : SetDRTag \"i1\", 6 : SetSRTag \"n1\", \"abc\" : SetSRTagExt 1005, \"\" : SetSRTag \"n2\", \" 2.5 bar\"\r\n"
     "SetDGTag \"g1\", 3 : SetSGTag \"g1\", \"none\" : SetSGTagExt 2001, \"-\" : SetSRTag \"t2\", \"hello\"",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         EXPECT_EQ(p.Var("n1")->m_value.m_dValue, 4.0);
         EXPECT_EQ(p.Var("n1")->dCurValue, 4.0);
         // A stored write moves the old current value here, so a refused text that still went
         // through the store would leave 4.
         EXPECT_EQ(p.Var("n1")->dPrevValue, 0.0); // nothing was written after the 4
         EXPECT_EQ(p.Var("i1")->m_value.m_nValue, 6);
         EXPECT_EQ(p.Var("i1")->dCurValue, 6.0);
         EXPECT_EQ(p.Var("n2")->m_value.m_dValue, 2.5); // a text that starts with a number
         EXPECT_EQ(p.Var("g1")->dCurValue, 3.0);
         EXPECT_EQ(p.Var("t2")->m_value.m_strValue, "hello");
         EXPECT_EQ(p.Var("t2")->dCurValue, 0.0);
     }},
    {"PathEntriesInOneSeparatorStyle",
     "SetSRTag('t1', GetAppPath() + '|' + GetMediaPath() + '|' + app.GetYjgPath() + '|' + xmain.GetMainPath());",
     "SetSRTag \"t1\", GetAppPath() & \"|\" & GetMediaPath() & \"|\" & app.GetYjgPath() & \"|\" & xmain.GetMainPath()",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         // GetAppPath and GetMainPath both answer the project folder with a closing slash; the
         // other two add their subfolder to it.
         const CString root = FromQString(p.dir) + "/";
         EXPECT_EQ(p.Var("t1")->m_value.m_strValue,
                   root + "|" + root + "MediaFiles/|" + root + "YjgFiles/|" + root);
         p.Var("t1")->m_value.m_strValue = "checked"; // each run has a folder of its own
     }},
    {"Arrays",
     "var a = [1, 2, 3, 4]; var s = 0; for (var i = 0; i < a.length; i++) s += a[i] * a[i]; SetDRTag('n1', s);",
     "Dim a(3), s, i : a(0) = 1 : a(1) = 2 : a(2) = 3 : a(3) = 4 : s = 0\r\n"
     "For i = 0 To UBound(a) : s = s + a(i) * a(i) : Next\r\nSetDRTag \"n1\", s",
     CHMIScriptEngine::EventRan, [](Project& p) { EXPECT_EQ(p.Var("n1")->dCurValue, 30.0); }},
    {"EnumerationAndReads",
     "var s = 0; for (var i = 0; i < GetTagSize(); i++) { var h = GetTagAt(i); if (GetTagName(h) == 'i1') s += "
     "GetTagValue(h) + 100; } SetDRTag('n1', s + GetTagAt(GetTagSize()) + GetVarValue(' T1 ') + "
     "GetDTag('nothing'));",
     "Dim s, i, h : s = 0\r\nFor i = 0 To GetTagSize() - 1\r\nh = GetTagAt(i)\r\nIf GetTagName(h) = \"i1\" Then s = s + "
     "GetTagValue(h) + 100\r\nNext\r\nSetDRTag \"n1\", s + GetTagAt(GetTagSize()) + GetVarValue(\" T1 \") + "
     "GetDTag(\"nothing\")",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         // 112 is the 100 added in the loop plus 12 from the text 12abc. The current value of i1,
         // the handle one past the end and the unknown name each add 0.
         EXPECT_EQ(p.Var("n1")->dCurValue, 112.0);
         // reading a text variable leaves it alone
         EXPECT_EQ(p.Var("t1")->dCurValue, 0.0);
         EXPECT_EQ(p.Var("t1")->m_value.m_strValue, "12abc");
     }},
    {"ErrorsCaughtInTheScript",
     "try { app.NoSuchMember(); } catch (e) { SetDRTag('n1', 1); }\r\n"
     "try { RegisterOCX('x.ocx'); } catch (e) { SetDRTag('n2', 2); }\r\n"
     "try { SetAppTimerCount(70000); } catch (e) { SetDRTag('n3', 3); }",
     "On Error Resume Next\r\napp.NoSuchMember\r\nIf Err.Number <> 0 Then SetDRTag \"n1\", 1\r\nErr.Clear\r\n"
     "RegisterOCX \"x.ocx\"\r\nIf Err.Number <> 0 Then SetDRTag \"n2\", 2\r\nErr.Clear\r\n"
     "SetAppTimerCount 70000\r\nIf Err.Number <> 0 Then SetDRTag \"n3\", 3",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         // Each number is written from an error branch, so a variable still at 0 tells which error
         // did not reach the script. VBScript needs Err.Clear between the calls, or the first
         // error would count for the next ones.
         EXPECT_EQ(p.Var("n1")->dCurValue, 1.0);
         EXPECT_EQ(p.Var("n2")->dCurValue, 2.0);
         EXPECT_EQ(p.Var("n3")->dCurValue, 3.0); // I2 out of range is an overflow
     }},
    {"ErrorThatEscapes",
     "SetDRTag('n1', 2);\r\nxmain.RegisterOCX('x.ocx');\r\nSetDRTag('n1', 3);",
     "SetDRTag \"n1\", 2\r\nxmain.RegisterOCX \"x.ocx\"\r\nSetDRTag \"n1\", 3",
     CHMIScriptEngine::EventRunFailed,
     [](Project& p) {
         EXPECT_EQ(p.Var("n1")->dCurValue, 2.0);
         EXPECT_NE(p.view->lastError.Find("xmain.RegisterOCX: controls cannot be registered"), -1) << p.view->lastError.GetString();
         EXPECT_NE(p.view->lastError.Find("; in line 2"), -1) << p.view->lastError.GetString();
     }},
    {"XmainConversionsRecipesAndUsers",
     "SetDRTag('n1', xmain.XStrToInt('12abc') + XStrToDouble('0.5')); SetSRTag('t2', XDoubleToStr(1.5, 0) + "
     "XIntToStr(-5, 0)); LoadRecipe('r1'); SetDRTag('n3', GetUserCount() * 10 + (CheckPassword('admin', 'Adm1n') ? 1 "
     ": 0));",
     "SetDRTag \"n1\", xmain.XStrToInt(\"12abc\") + XStrToDouble(\"0.5\") : SetSRTag \"t2\", XDoubleToStr(1.5, 0) & "
     "XIntToStr(-5, 0) : LoadRecipe \"r1\"\r\nDim c : c = 0 : If CheckPassword(\"admin\", \"Adm1n\") Then c = 1\r\n"
     "SetDRTag \"n3\", GetUserCount() * 10 + c",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         EXPECT_EQ(p.Var("n1")->dCurValue, 12.5);
         EXPECT_EQ(p.Var("t2")->m_value.m_strValue, "1.50-5");
         // No statement of the script writes n2; the 77 comes from loading the recipe.
         EXPECT_EQ(p.Var("n2")->dCurValue, 77.0);
         // Two users give 20, and the accepted password adds 1.
         EXPECT_EQ(p.Var("n3")->dCurValue, 21.0);
     }},
    {"VariablesAddedAndDeletedWhileTheEngineRuns",
     "AddGTag('newg', 0, 4, 1.5); SetDGTag('newg', 9); DeleteTagWithName('n3'); SetDRTag('n1', GetTagSize());",
     "AddGTag \"newg\", 0, 4, 1.5 : SetDGTag \"newg\", 9 : DeleteTagWithName \"n3\" : SetDRTag \"n1\", GetTagSize()",
     CHMIScriptEngine::EventRan,
     [](Project& p) {
         // ASSERT leaves the check here, before a null pointer would be used below.
         ASSERT_NE(p.Var("newg"), nullptr);
         EXPECT_EQ(p.Var("newg")->dCurValue, 9.0);
         EXPECT_EQ(p.Var("newg")->m_dInit, 1.5);
         EXPECT_EQ(p.Var("n3"), nullptr);
         EXPECT_EQ(p.Var("n1")->dCurValue, 10.0);
         // One close for the added variable and one for the deleted one, both while the script is
         // running.
         EXPECT_EQ(p.view->closes, 2);
     }},
    {"VariableObjectOfADeletedVariableReadsAsUnbound",
     "DeleteTagWithName('n3'); SetDRTag('n1', n3.value + 1); n3.value = 5;",
     "DeleteTagWithName \"n3\" : SetDRTag \"n1\", n3.value + 1 : n3.value = 5",
     CHMIScriptEngine::EventRan, [](Project& p) { EXPECT_EQ(p.Var("n1")->dCurValue, 1.0); }},
};

class CrossLanguage : public ::testing::TestWithParam<Case> {};

TEST_P(CrossLanguage, SameStateInBothLanguages)
{
    const Case& c = GetParam();
    Snapshot states[2];
    for (int vb = 0; vb < 2; ++vb) {
        // A new project for each pass keeps the first language's writes away from the second.
        Project p(vb == 1);
        const auto r = p.view->Run(vb ? c.vb : c.js);
        // EXPECT lets the check and the snapshot go on after a wrong result, which shows how far
        // the script got.
        EXPECT_EQ(r, c.expected) << (vb ? "VBScript: " : "JScript: ") << p.view->lastError.GetString();
        SCOPED_TRACE(vb ? "VBScript" : "JScript");
        c.check(p);
        states[vb] = Take(p.app);
    }
    EXPECT_EQ(states[0], states[1]);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Scripts, CrossLanguage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
