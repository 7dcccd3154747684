// Event scripts through the engine: error lines in the user's text, syntax errors, code that
// does not pile up, bodies that mention "function", re-entrant runs and engines closed while
// they run.
#include "Support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

using namespace scripttest;
using R = CHMIScriptEngine;

namespace {

// Drives event scripts through the view and its engines, in JScript and in VBScript, and checks
// result codes, error texts, code size and the variables the scripts wrote. The fixture builds one
// project per test; its parameter sets the project's language and, through Pick, the script text.
// Runs within a test share that project, and an engine stays in use until it is closed, so later
// runs see the variables and code left by earlier ones. The last test stands outside the fixture
// and checks how the language is chosen and how a body is wrapped.
class Engine : public ::testing::TestWithParam<bool> {
protected:
    Project p{GetParam()};
    bool vb() const { return GetParam(); }
    const char* Pick(const char* js, const char* v) const { return vb() ? v : js; }
};

TEST_P(Engine, ErrorLineCountsInTheBodyTheUserWrote)
{
    p.view->globalScript = Pick("var g1 = 1;\r\nvar g2 = 2;\r\nvar g3 = 3;", "Dim g1\r\nDim g2\r\nDim g3");
    const char* body = Pick("var a = 1;\r\nvar b = 2;\r\nnoSuchFunction(a, b);", "Dim a\r\na = 1\r\nnoSuchFunction a, 2");
    EXPECT_EQ(p.view->Run(body), R::EventRunFailed);
    const CString& e = p.view->lastError;
    EXPECT_EQ(e.Left(7), "Error: ");
    EXPECT_EQ(e.Right(11), "; in line 3") << e.GetString();
    EXPECT_NE(e.Find("noSuchFunction"), -1) << e.GetString(); // the source line is named
}

TEST_P(Engine, ErrorInTheGlobalScriptCountsThere)
{
    p.view->globalScript = Pick("var g = 1;\r\nfunction helper() {\r\n  return undefinedThing + 1;\r\n}",
                                "Dim g\r\nFunction helper()\r\n  helper = undefinedThing(1)\r\nEnd Function");
    EXPECT_EQ(p.view->Run(Pick("SetDRTag('n1', 1);\r\nhelper();", "SetDRTag \"n1\", 1\r\nhelper")), R::EventRunFailed);
    EXPECT_EQ(p.view->lastError.Right(11), "; in line 3") << p.view->lastError.GetString();
    EXPECT_EQ(p.Var("n1")->dCurValue, 1.0);
}

TEST_P(Engine, LongErrorLineIsCutTo256Bytes)
{
    CString body = Pick("var x = 1; noSuchFunction('", "Dim x : noSuchFunction \"");
    for (int i = 0; i < 400; ++i) body += 'z';
    body += Pick("');", "\"");
    EXPECT_EQ(p.view->Run(body), R::EventRunFailed);
    // The error names the source line, which is over 400 characters long here, so the message has
    // to be cut; the prefix survives and counts toward the 256.
    EXPECT_EQ(p.view->lastError.GetLength(), 256);
    EXPECT_EQ(p.view->lastError.Left(7), "Error: ");
}

TEST_P(Engine, SyntaxErrorNeverRunsThePreviousMain)
{
    EXPECT_EQ(p.view->Run(Pick("SetDRTag('n1', n1.value + 1);", "SetDRTag \"n1\", n1.value + 1")), R::EventRan);
    EXPECT_EQ(p.Var("n1")->dCurValue, 1.0);
    // The second line cannot be parsed, so not even the valid first line may run. If the main of
    // the earlier load were called instead, n1 would go to 2.
    EXPECT_EQ(p.view->Run(Pick("SetDRTag('n2', 1);\r\nif (", "SetDRTag \"n2\", 1\r\nIf Then Else Wend")), R::EventLoadFailed);
    EXPECT_EQ(p.Var("n1")->dCurValue, 1.0);
    EXPECT_EQ(p.Var("n2")->dCurValue, 0.0);
    EXPECT_NE(p.view->lastError.Find("in line 2"), -1) << p.view->lastError.GetString();
    // the same good body again runs once more
    EXPECT_EQ(p.view->Run(Pick("SetDRTag('n1', n1.value + 1);", "SetDRTag \"n1\", n1.value + 1")), R::EventRan);
    EXPECT_EQ(p.Var("n1")->dCurValue, 2.0);
}

TEST_P(Engine, BodiesMentioningFunctionOrTypedFragmentsRun)
{
    // a comment with "function", a word containing it and a "(int" fragment in a text
    const char* body = Pick("// no function here: malfunction\r\nvar s = '(int x, long y)'; SetDRTag('n1', s.length);",
                            "' no function here: malfunction\r\nDim s : s = \"(int x, long y)\" : SetDRTag \"n1\", Len(s)");
    EXPECT_EQ(p.view->Run(body), R::EventRan) << p.view->lastError.GetString();
    // The text (int x, long y) is 15 characters long; a body with that fragment rewritten would
    // give another length.
    EXPECT_EQ(p.Var("n1")->dCurValue, 15.0);
}

TEST_P(Engine, GlobalScriptRunsOnceAndCodeDoesNotPileUp)
{
    p.view->globalScript = Pick("var runs = 0; SetDRTag('n2', n2.value + 1);", "Dim runs : SetDRTag \"n2\", n2.value + 1");
    const char* body = Pick("runs = runs + 1; SetDRTag('n1', runs);", "runs = runs + 1 : SetDRTag \"n1\", runs");
    CHMIScriptEngine* e = p.view->GetScriptEngine(1001);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(p.view->Run(body), R::EventRan) << p.view->lastError.GetString();
    // The size is taken after 50 runs, and 50 more of the same body must add nothing to it.
    const size_t size = e->GetLoadedCodeSize();
    for (int i = 0; i < 50; ++i) ASSERT_EQ(p.view->Run(body), R::EventRan);
    EXPECT_EQ(e->GetLoadedCodeSize(), size);
    EXPECT_EQ(p.Var("n2")->dCurValue, 1.0); // the global statements ran once
    // runs belongs to the global script and keeps its count between runs: 50 + 50 = 100. A
    // restarted engine would have begun again at 0.
    EXPECT_EQ(p.Var("n1")->dCurValue, 100.0);
    // The one procedure is main; loading the same body again does not add a second.
    EXPECT_EQ(e->Object().GetProcedureCount(), 1);
}

TEST_P(Engine, AlternatingBodiesStayWithinTheCodeBound)
{
    CHMIScriptEngine* e = p.view->GetScriptEngine(1001);
    // A small limit is reached within the 400 runs below, which makes the engine restart.
    e->SetCodeLimit(4096);
    const char* a = Pick("SetDRTag('n1', n1.value + 1);", "SetDRTag \"n1\", n1.value + 1");
    const char* b = Pick("SetDRTag('n2', n2.value + 1);", "SetDRTag \"n2\", n2.value + 1");
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(p.view->Run(i % 2 ? b : a), R::EventRan) << p.view->lastError.GetString();
        // The size may pass the limit a little, but it must not grow with the number of runs.
        ASSERT_LE(e->GetLoadedCodeSize(), 4096u + 200u);
    }
    EXPECT_GT(e->GetRestartCount(), 0);
    // Each body has half of the 400 runs. The counts live in the project's variables, so a restart
    // neither loses nor repeats one.
    EXPECT_EQ(p.Var("n1")->dCurValue, 200.0);
    EXPECT_EQ(p.Var("n2")->dCurValue, 200.0);
}

TEST_P(Engine, TimerScriptWhileAMessageBoxWaits)
{
    // the message box runs the timer's script (another engine) and the same event's engine
    int inner = 0;
    p.host.onMessage = [&](const CString&) {
        // The first message alone starts the inner scripts; a further one returns at once, so the
        // nesting ends.
        if (inner++) return;
        EXPECT_EQ(p.view->Run(Pick("SetDRTag('n2', 5);", "SetDRTag \"n2\", 5"), 1013), R::EventRan);
        // Has the outer run's number, so a new body is loaded and run while the outer main is
        // still waiting in its message box.
        EXPECT_EQ(p.view->Run(Pick("SetDRTag('n3', 6);", "SetDRTag \"n3\", 6"), 1001), R::EventRan);
    };
    EXPECT_EQ(p.view->Run(Pick("MsgBox('wait', 0); SetDRTag('n1', n2.value + n3.value);",
                                "MsgBox \"wait\", 0 : SetDRTag \"n1\", n2.value + n3.value")),
              R::EventRan)
        << p.view->lastError.GetString();
    // 5 + 6 = 11: the outer script goes on after the box and reads what both inner runs wrote.
    EXPECT_EQ(p.Var("n1")->dCurValue, 11.0);
    ASSERT_FALSE(p.host.messages.empty());
    EXPECT_EQ(p.host.messages[0], "wait");
    // The mask 0xF0 keeps the icon part of the message box type.
    EXPECT_EQ(p.host.types[0] & 0xF0u, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_P(Engine, EngineClosedWhileItRunsFinishesItsRun)
{
    // AddGTag and DeleteTag make the view close every engine under the running script
    EXPECT_EQ(p.view->Run(Pick("AddRTag('x1', 0, 4, 0); DeleteTagWithId(1003); SetDRTag('x1', 4); SetDRTag('n1', 1);",
                                "AddRTag \"x1\", 0, 4, 0 : DeleteTagWithId 1003 : SetDRTag \"x1\", 4 : SetDRTag \"n1\", 1")),
              R::EventRan)
        << p.view->lastError.GetString();
    // The engines were closed under the running script, yet the checks below show that its later
    // statements still took effect. The engine therefore has to live until its run returns.
    EXPECT_EQ(p.view->EngineCount(), 0u);
    EXPECT_EQ(p.Var("n1")->dCurValue, 1.0);
    EXPECT_EQ(p.Var("x1")->dCurValue, 4.0);
    // the next run builds a fresh engine that sees the new variable's object
    p.Var("x1")->AsScriptObj = TRUE;
    // The flag must be set by now for x1 to become an object that scripts can name.
    p.view->BuildScriptObjects();
    EXPECT_EQ(p.view->Run(Pick("x1.value = 8;", "x1.value = 8")), R::EventRan) << p.view->lastError.GetString();
    EXPECT_EQ(p.Var("x1")->dCurValue, 8.0);
}

TEST_P(Engine, TimeOutErrorNamesTheStatementItStoppedInOrNoStatement)
{
    CHMIScriptEngine* e = p.view->GetScriptEngine(1001);
    // Set on the engine that Run uses; it ends the endless loop in the body.
    e->Object().SetTimeout(150);
    const char* body = Pick("var i = 0;\r\nwhile (true) {\r\n  i++;\r\n}", "Dim i\r\nDo\r\n  i = i + 1\r\nLoop");
    EXPECT_EQ(p.view->Run(body), R::EventRunFailed);
    const std::string error = p.view->lastError.GetString();
    // VBScript knows the statement it was in; a JScript run is stopped from outside, so its
    // error names none rather than a wrong one
    if (vb()) {
        const QRegularExpressionMatch m =
            QRegularExpression("^Error: Script timed out, (.+); in line (\\d+)$").match(QString::fromStdString(error));
        ASSERT_TRUE(m.hasMatch()) << error;
        const QStringList lines = QString::fromLatin1(body).split("\r\n");
        const int line = m.captured(2).toInt();
        ASSERT_TRUE(line >= 2 && line <= 4) << error; // inside the loop
        // The statement named must be the text of the line named. Lines count from 1 in the error
        // and from 0 in the list.
        EXPECT_EQ(m.captured(1), lines[line - 1].trimmed()) << error;
    } else {
        EXPECT_EQ(error, "Error: Script timed out");
    }
}

TEST_P(Engine, BlankScriptDoesNothing)
{
    // Blanks, tabs and line ends alone count as an empty script, which is a result of its own and
    // not an error.
    EXPECT_EQ(p.view->Run(" \r\n\t "), R::EventEmpty);
    EXPECT_TRUE(p.view->lastError.IsEmpty());
}

TEST_P(Engine, ShapeArgumentsReachMain)
{
    EXPECT_EQ(p.view->Run(Pick("SetDRTag('n1', shape); SetSRTag('t2', strShapeKey1);",
                                "SetDRTag \"n1\", shape : SetSRTag \"t2\", strShapeKey1"),
                          1001, 4242),
              R::EventRan);
    // The body uses both names without declaring them, since they are the parameters of the main
    // that is wrapped around it.
    EXPECT_EQ(p.Var("n1")->dCurValue, 4242.0);
    EXPECT_EQ(p.Var("t2")->m_value.m_strValue, "key1");
}

INSTANTIATE_TEST_SUITE_P(Languages, Engine, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "VBScript" : "JScript"; });

} // namespace

namespace {

TEST(EngineLanguage, ProjectSettingChoosesTheLanguage)
{
    CWorkSpaceObj ws;
    EXPECT_TRUE(CHMIScriptEngine::ProjectUsesVBScript(&ws)); // a new project writes VBScript
    ws.m_bWithBasic = 0;
    EXPECT_FALSE(CHMIScriptEngine::ProjectUsesVBScript(&ws));
    // Without a workspace the answer is JScript, although a new workspace answers VBScript.
    EXPECT_FALSE(CHMIScriptEngine::ProjectUsesVBScript(nullptr));
    // The body is trimmed and starts on the third line, after a blank one; in JScript the brace
    // takes that second line, so both languages have the same offset for error lines.
    EXPECT_EQ(CHMIScriptEngine::WrapEventBody(" x = 1 ", TRUE), "Function main(strShapeKey1, shape)\r\n\r\nx = 1\r\nEnd Function\r\n");
    EXPECT_EQ(CHMIScriptEngine::WrapEventBody("x = 1;", FALSE), "function main(strShapeKey1, shape)\r\n{\r\nx = 1;\r\n}\r\n");
    CHMIScriptEngine vb(TRUE), js(FALSE);
    EXPECT_EQ(vb.Object().GetLanguage(), "VBScript");
    EXPECT_EQ(js.Object().GetLanguage(), "JScript");
}

} // namespace
