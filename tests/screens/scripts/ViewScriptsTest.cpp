// Page and shape scripts of real screens run in the view's engines (real VBScript and JScript):
// they set variables through the variable objects, get the shape's key and handle, report
// errors with their line, never fall back on an earlier main, and the global script runs once.
#include "app/Quillmark.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDateTimeShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRectShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/sys/Paths.h"
#include "platform/win/WinDefs.h"
#include "screens/ExtDataModel.h"
#include "screens/FrameScreenHost.h"
#include "screens/PropIds.h"
#include "screens/QuillmarkDoc.h"
#include "screens/QuillmarkView.h"
#include "screens/scripts/ShapeHosts.h"
#include "screens/scripts/ViewScripts.h"
#include "ScreenScriptFixture.h"
#include "script/HMIScriptMethodHost.h"
#include "script/HMIVarHost.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace screen_props;
using screentest::RecordingHost;

namespace {

// Each row gives one language with scripts of equal effect, so a single test body can expect the
// same numbers from both. The vb flag also reaches the workspace through SetUp.
struct Lang {
    const char* name;
    BOOL vb;
    const char* openScript;    // sets x to 42 and y to 7
    const char* shapeScript;   // x = shape handle, y = 1 when the key is "box"
    const char* errorScript;   // fails at run time on its second line
};

const Lang kLanguages[] = {
    {"VBScript", TRUE, "x.Value = 40 + 2\r\ny.Value = 7",
     "x.Value = shape\r\nIf strShapeKey1 = \"box\" Then y.Value = 1",
     "y.Value = 3\r\nx.Value = nosuchthing.Value"},
    {"JScript", FALSE, "x.Value = 40 + 2;\r\ny.Value = 7;",
     "x.Value = shape;\r\nif (strShapeKey1 == \"box\") y.Value = 1;",
     "y.Value = 3;\r\nx.Value = nosuchthing.Value;"},
};

// gtest builds a new fixture for each test and language, so x and y start at 0 every time. The
// language is set in the workspace before any view exists.
class ViewScripts : public ::testing::TestWithParam<Lang>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override { SetUpScreens(GetParam().vb); }
    void TearDown() override { TearDownScreens(); }
};

} // namespace

// Nothing here calls the script. Open saves the model, opens the file as a screen and, if the
// page's opening is still pending, draws it once, so the script has run by the time Open returns.
TEST_P(ViewScripts, PageOpenScriptSetsVariablesInTheProjectLanguage)
{
    CExtDataModel m;
    m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, GetParam().openScript);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(Value(x), 42.0);
    EXPECT_DOUBLE_EQ(Value(y), 7.0);
    // gtest evaluates the streamed text only when the check fails. There is then at least one
    // message, so front() is not called on an empty vector.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    CViewScripts& s = CViewScripts::Of(v);
    ASSERT_EQ(s.EngineCount(), 1u);
    EXPECT_EQ(s.GetScriptEngine(QM_EVENT_PAGE_OPEN)->IsVBScript(), GetParam().vb);
    EXPECT_EQ(s.EngineCount(), 1u); // the engine of an event is reused
}

TEST_P(ViewScripts, ShapeScriptGetsItsKeyAndAHandleOfItsShape)
{
    CExtDataModel m;
    auto* box = new CQZRectShape;
    box->Create(QZPRect(10, 10, 60, 60), "box");
    box->SetKeyId1("box");
    m.InsertShape(box);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    // The screen is loaded from the file Open has saved, so the running shape is a different
    // object from box. Pointers and handles have to come from the view's own model.
    CQZDrawShape* shape = v->GetModel()->FindRuntimeShape("box");
    ASSERT_NE(shape, nullptr);
    v->RunShapeScript(1009, "box", shape, GetParam().shapeScript, FALSE);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(y), 1.0);
    // The script sees its shape as a plain number. It travels through x as a double, is cast back
    // to LONG and must resolve to the very pointer that was passed in.
    const LONG handle = static_cast<LONG>(Value(x));
    EXPECT_NE(handle, 0);
    EXPECT_EQ(CViewScripts::Of(v).App().ResolveShape(handle), shape);
    // Another key: the script sees it
    SetValue(y, 0);
    // The script writes only 1 and never 0, which is why y was reset first. The key comes from
    // this call's argument: the shape is still the one keyed "box", yet the comparison fails.
    v->RunShapeScript(1009, "other", shape, GetParam().shapeScript, FALSE);
    EXPECT_DOUBLE_EQ(Value(y), 0.0);
}

// A run-time error stops the body where it occurs and keeps what was done before it: y stays 3.
// The null shape shows that a script can run without one.
TEST_P(ViewScripts, RunErrorShowsItsLineAndTheViewCarriesOn)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    v->RunShapeScript(1009, "k", nullptr, GetParam().errorScript, FALSE);
    EXPECT_DOUBLE_EQ(Value(y), 3.0); // the first line ran
    ASSERT_EQ(host.messages.size(), 1u);
    const CString msg = host.messages[0];
    // Find returns the position of the text, so 0 means the message begins with it, and -1 means
    // it is not there.
    EXPECT_EQ(msg.Find("Error: "), 0) << msg.GetString();
    EXPECT_NE(msg.Find("; in line 2"), -1) << msg.GetString();
    // The mask 0xF0 keeps the icon bits of the message box type and drops the button and
    // default-button bits.
    EXPECT_EQ(host.types[0] & 0xF0u, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_STREQ(CViewScripts::Of(v).LastError().GetString(), msg.GetString());
    // The same engine runs the next script
    v->RunShapeScript(1009, "k", nullptr, GetParam().openScript, FALSE);
    EXPECT_DOUBLE_EQ(Value(x), 42.0);
    EXPECT_EQ(host.messages.size(), 1u);
}

// Each run defines a new main in the same engine. If a body that cannot be parsed left the old
// main in place and it were called, x would go from 1 to 2 without any sign.
TEST_P(ViewScripts, SyntaxErrorNeverRunsTheEarlierMain)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    const char* inc = GetParam().vb ? "x.Value = x.Value + 1" : "x.Value = x.Value + 1;";
    v->RunShapeScript(1009, "k", nullptr, inc, FALSE);
    EXPECT_DOUBLE_EQ(Value(x), 1.0);
    // The open bracket is a syntax error in both languages. The whole body is parsed before any of
    // it runs, so y stays 0 although its line is correct, unlike after a run-time error.
    v->RunShapeScript(1009, "k", nullptr, "y.Value = 5\r\nx.Value = (", FALSE);
    EXPECT_DOUBLE_EQ(Value(x), 1.0);
    EXPECT_DOUBLE_EQ(Value(y), 0.0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].Find("Error: "), 0);
    EXPECT_NE(host.messages[0].Find("; in line 2"), -1) << host.messages[0].GetString();
    // The earlier body still runs when it is given again
    v->RunShapeScript(1009, "k", nullptr, inc, FALSE);
    EXPECT_DOUBLE_EQ(Value(x), 2.0);
}

TEST_P(ViewScripts, PendingGlobalScriptRunsOnceOnTheNextRefreshWithTheSystemScript)
{
    // The system script is set before Open, so that the view's engine knows Twice when the global
    // script calls it.
    app.m_strSystemScript = GetParam().vb ? "Function Twice(n)\r\nTwice = n * 2\r\nEnd Function\r\n"
                                          : "function Twice(n) { return n * 2; }\r\n";
    CExtDataModel m;
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    // The text is set after Open, so only a refresh can run it. x proves the call to Twice (21 * 2
    // = 42), while y counts the runs: a second one would make it 2.
    app.m_strPendingGlobalScript = GetParam().vb ? "x.Value = Twice(21)\r\ny.Value = y.Value + 1"
                                                 : "x.Value = Twice(21);\r\ny.Value = y.Value + 1;";
    EXPECT_DOUBLE_EQ(Value(x), 0.0);
    v->RefreshFromData();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), 42.0);
    EXPECT_DOUBLE_EQ(Value(y), 1.0);
    EXPECT_TRUE(app.m_strPendingGlobalScript.IsEmpty());
    v->RefreshFromData();
    EXPECT_DOUBLE_EQ(Value(y), 1.0);
}

TEST_P(ViewScripts, VariableAddedByAScriptIsSeenByTheNextScript)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    CViewScripts& s = CViewScripts::Of(v);
    s.RunShapeScript(1009, "k", nullptr, GetParam().openScript);
    ASSERT_EQ(s.EngineCount(), 1u);
    // z is added from C++ while an engine made without it already exists.
    CParamObj* z = AddVar("z");
    // Closing the engines and rebuilding the script objects brings z in. The count falls from 1 to
    // 0 and stays there until the next run creates an engine, which then gets the new set of
    // objects.
    s.CloseScriptEngines();
    s.BuildScriptObjects();
    EXPECT_EQ(s.EngineCount(), 0u);
    s.RunShapeScript(1009, "k", nullptr, GetParam().vb ? "z.Value = 9" : "z.Value = 9;");
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(z), 9.0);
}

// The name generator ends each test's name with the language. gtest accepts only letters, digits
// and underscores there, and no duplicates. Instances are made when gtest starts, so ViewScripts
// tests defined further down are covered too.
INSTANTIATE_TEST_SUITE_P(Languages, ViewScripts, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// gtest treats a derived fixture as a suite of its own. It needs its own INSTANTIATE line, or its
// tests get no language and do not run.
class ViewScriptsTimers : public ViewScripts {};

TEST_P(ViewScriptsTimers, PageTimerScriptRunsOnItsEngineOnlyWhileThePageShows)
{
    CExtDataModel m;
    // The test calls OnPageTimer1 itself and counts the runs in x, so a tick of the real timer
    // would spoil the count. The long period keeps it away.
    m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 100000);
    m.PutPropStringValue(PID_PAGE_TIMER1_SCRIPT, GetParam().vb ? "x.Value = x.Value + 1" : "x.Value = x.Value + 1;");
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    v->OnPageTimer1(QM_TIMER_PAGE1);
    v->OnPageTimer1(QM_TIMER_PAGE1);
    EXPECT_DOUBLE_EQ(Value(x), 2.0);
    CViewScripts& s = CViewScripts::Of(v);
    EXPECT_EQ(s.EngineCount(), 1u);
    // A closed page is hidden: its timer and pending global scripts wait
    v->ClosePage();
    v->OnPageTimer1(QM_TIMER_PAGE1);
    app.m_strPendingGlobalScript = GetParam().openScript;
    v->RefreshFromData();
    // One check covers both scripts: a timer run would have made x 3, and the global script would
    // have made it 42. The waiting text is also kept, not dropped.
    EXPECT_DOUBLE_EQ(Value(x), 2.0);
    EXPECT_FALSE(app.m_strPendingGlobalScript.IsEmpty());
}

TEST_P(ViewScriptsTimers, PreparingThePageAgainStartsWithFreshEngines)
{
    CExtDataModel m;
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    // A global variable of the engine lives until the page is prepared again (a VBScript
    // body is a procedure, so its global is declared in the global script)
    if (GetParam().vb)
        app.m_strSystemScript = "Dim counter\r\n";
    // In JScript, assigning to an undeclared name creates a global, so no declaration is needed.
    // In VBScript the name would be local to the procedure and lost after the run.
    const char* set = GetParam().vb ? "counter = 5" : "counter = 5;";
    // JScript raises an error on reading an undeclared name, hence typeof; the VBScript variable
    // exists but is Empty. Both report a fresh engine as -1, which cannot be mistaken for the
    // initial 0 or the stored 5.
    const char* read = GetParam().vb ? "If IsEmpty(counter) Then x.Value = -1 Else x.Value = counter"
                                     : "x.Value = (typeof counter == 'undefined') ? -1 : counter;";
    v->RunShapeScript(1009, "k", nullptr, set, FALSE);
    v->RunShapeScript(1009, "k", nullptr, read, FALSE);
    EXPECT_DOUBLE_EQ(Value(x), 5.0);
    // The new engine loads the system script again, so VBScript's counter is declared anew without
    // its 5.
    v->PrepareRuntime();
    v->RunShapeScript(1009, "k", nullptr, read, FALSE);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(x), -1.0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewScriptsTimers, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

class ViewScriptsProject : public ViewScripts {};

TEST_P(ViewScriptsProject, StartUpScriptRunsOnceAndAFiringConditionsScriptOnTheNextRefresh)
{
    const bool vb = GetParam().vb;
    // The steps differ in size so that y tells which scripts ran: 10 is the start-up script once,
    // 11 adds the condition's script once, and 20 would mean a second start-up.
    app.m_pWorkSpace->m_startUpScript = vb ? "y.Value = y.Value + 10" : "y.Value = y.Value + 10;";
    auto* c = new CConditionObj;
    c->ConditionExpressionValue = "x";
    c->ConditionType = 0; // fires while the expression is 1
    c->KeyScript = vb ? "y.Value = y.Value + 1" : "y.Value = y.Value + 1;";
    app.m_pWorkSpace->AddCondition(c);
    // This comes after AddCondition because it ties the x in the condition's expression to the
    // variable.
    app.BindVariablesInAllParsers();
    CExtDataModel m;
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(Value(y), 10.0);
    EXPECT_TRUE(app.m_pWorkSpace->m_startUpScript.IsEmpty());
    // The condition does not hold: nothing waits
    EXPECT_FALSE(app.RunEventScripts());
    v->RefreshFromData();
    EXPECT_DOUBLE_EQ(Value(y), 10.0);
    SetValue(x, 1.0);
    // RunEventScripts only reports and queues the script; the refresh runs it. The second refresh
    // proves that it is taken from the queue, as y would otherwise reach 12.
    EXPECT_TRUE(app.RunEventScripts());
    v->RefreshFromData();
    v->RefreshFromData();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(y), 11.0);
    // Reactivating the page does not run the start-up script again
    v->ReactivatePage();
    EXPECT_DOUBLE_EQ(Value(y), 11.0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewScriptsProject, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

class ViewScriptsRender : public ViewScripts {};

// The open script switches on the variable that makes the lamp blink: the page drawn after the
// next refresh and blink tick shows the lamp in its blink colour.
TEST_P(ViewScriptsRender, OpenScriptDrivesWhatThePageShows)
{
    CExtDataModel m;
    auto* lamp = new CQZRectShape;
    lamp->Create(QZPRect(100, 60, 200, 140), "lamp");
    lamp->SetKeyId1("lamp");
    lamp->SetBkColor(RGB(0, 160, 0));
    lamp->SetLineColor(RGB(0, 0, 0));
    lamp->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    // The condition is the variable x itself, which is 0 until the open script sets it to 1.
    lamp->PutPropStringValue(PID_BLINK_CONDITION, "x");
    m.InsertShape(lamp);
    m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, GetParam().vb ? "x.Value = 1" : "x.Value = 1;");
    app.BindVariablesInAllParsers();
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    EXPECT_DOUBLE_EQ(Value(x), 1.0);
    // The notification comes before the tick, so that the condition has been evaluated with x = 1
    // when the tick changes the colour.
    app.NotifyObservers(QM_NOTIFY_DATA_CHANGED, nullptr);
    v->OnTimer(QM_TIMER_BLINK);
    const QImage img = v->RenderPage();
    // The width equals the canvas Open sets, so page coordinates can be used as pixel positions
    // below.
    ASSERT_EQ(img.width(), 300);
    if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
        img.save(QString(keep) + "/scripts_lamp_" + GetParam().name + ".png");
    // The point is the middle of the lamp (100 to 200 across, 60 to 140 down). QImage gives
    // 0xAARRGGBB, so the mask drops alpha and 0xFF0000 is red; an unblinking lamp would give
    // 0x00A000.
    EXPECT_EQ(img.pixel(150, 100) & 0xFFFFFFu, 0xFF0000u); // the blink colour
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewScriptsRender, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ViewScriptsProject, CloseScriptOnClosingAndExitScriptWhenTheScreensGo)
{
    const bool vb = GetParam().vb;
    app.m_pWorkSpace->m_exitScript = vb ? "y.Value = y.Value + 100" : "y.Value = y.Value + 100;";
    CExtDataModel m;
    m.PutPropStringValue(PID_PAGE_CLOSE_SCRIPT, vb ? "x.Value = x.Value + 1" : "x.Value = x.Value + 1;");
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    // Closing the page runs its close script only: y stays 0, since the exit script waits for the
    // main frame to go.
    v->ClosePage();
    EXPECT_DOUBLE_EQ(Value(x), 1.0);
    EXPECT_DOUBLE_EQ(Value(y), 0.0);
    // TearDown calls DestroyMainFrame again after this, so it has to accept a frame that is
    // already gone. The exit script's text is emptied once it has run.
    host.DestroyMainFrame();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(y), 100.0);
    EXPECT_TRUE(app.m_pWorkSpace->m_exitScript.IsEmpty());
}

TEST_P(ViewScriptsProject, ShapeRightFindsTheShapeOnAnyOpenScreen)
{
    const bool vb = GetParam().vb;
    CExtDataModel a;
    auto* box = new CQZRectShape;
    box->Create(QZPRect(10, 10, 60, 60), "box");
    box->SetKeyId1("box");
    a.InsertShape(box);
    // Both screens have to be open together, so this page must not close when the second one
    // opens.
    a.PutPropBoolValue(PID_PAGE_GIVES_WAY, FALSE);
    CQuillmarkView* va = Open(a, "a.yjg");
    ASSERT_NE(va, nullptr);
    CQZDrawShape* shape = va->GetModel()->FindRuntimeShape("box");
    ASSERT_NE(shape, nullptr);
    const LONG handle = CViewScripts::Of(va).App().ShapeHandle(shape);
    CExtDataModel b;
    CQuillmarkView* vb2 = Open(b, "b.yjg");
    ASSERT_NE(vb2, nullptr);
    ASSERT_NE(vb2, va);
    CString access;
    EXPECT_TRUE(CViewScripts::Of(va).FindShapeOnOpenScreens(shape, access));
    EXPECT_TRUE(CViewScripts::Of(vb2).FindShapeOnOpenScreens(shape, access));
    EXPECT_EQ(CViewScripts::Of(vb2).App().ResolveShape(handle), nullptr); // not of its own screen
    struct Case {
        LONG handle;
        double expected;
    } cases[] = {{handle, 1.0}, {handle + 1000, 0.0}, {0, 0.0}};
    app.m_pWorkSpace->m_bLoginAtStart = 0; // no login: the built-in user has every right
    // The scripts run on the second screen, whose own App resolves the handle to null. The 1 for
    // the first case can therefore only come from a search that reaches the other screen.
    for (const Case& c : cases) {
        // -5 is neither expected result, so a script that fails to run cannot pass for a refusal.
        SetValue(x, -5);
        const CString n = CString(std::to_string(c.handle).c_str());
        const CString body = vb ? "If xmain.ShapeRight(" + n + ") Then x.Value = 1 Else x.Value = 0"
                                : "x.Value = xmain.ShapeRight(" + n + ") ? 1 : 0;";
        vb2->RunShapeScript(1009, "k", nullptr, body, FALSE);
        EXPECT_DOUBLE_EQ(Value(x), c.expected) << c.handle;
    }
    // A project that asks for a login grants nothing while nobody is logged on
    app.m_pWorkSpace->m_bLoginAtStart = 1;
    // There is no Else branch: x is still 0 from the last case and changes only if the right is
    // granted. The message check at the end tells a refusal from a failed script.
    vb2->RunShapeScript(1009, "k", nullptr,
                        vb ? "If xmain.ShapeRight(" + CString(std::to_string(handle).c_str()) + ") Then x.Value = 1"
                           : "if (xmain.ShapeRight(" + CString(std::to_string(handle).c_str()) + ")) x.Value = 1;",
                        FALSE);
    EXPECT_DOUBLE_EQ(Value(x), 0.0);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
}

namespace {

// Stands in for a host class that joins the player later: registered under the ProgID the
// view asks for, it answers the key of the shape it was bound to.
class KeyHost : public automation::DispatchObject<KeyHost>, public IShapeScriptHost {
public:
    // The host only borrows the shape and never deletes it; the view link is not used.
    void SetShape(CQZDrawShape* pShape, CScriptViewLink*) override { m_pShape = pShape; }
    static const automation::DispatchMap<KeyHost>& Map()
    {
        static const automation::DispatchMap<KeyHost> map =
            automation::DispatchMap<KeyHost>().Property("KeyId1", VT_BSTR, &KeyHost::GetKey);
        return map;
    }
    QString GetTypeName() override { return QStringLiteral("KeyHost"); }
    // The key goes out exactly as stored, with its blanks and capitals, and an unbound host
    // answers an empty string.
    QString GetKey() { return m_pShape ? QString::fromUtf8(m_pShape->GetKeyId1().GetString()) : QString(); }

private:
    CQZDrawShape* m_pShape = nullptr;
};

// The stand-in serves the host classes that are not part of the player yet; a real one answers
// the same KeyId1
struct HostClasses {
    HostClasses()
    {
        // Only names whose registration succeeded go into mine, so the destructor leaves classes
        // registered by others alone.
        for (const char* cls : kClasses)
            if (automation::ProgIdRegistry::Global().RegisterClass(
                    {cls, QStringLiteral("Test.") + cls, QString(), QString()},
                    [] { return automation::MakeDispatch<KeyHost>(); }))
                mine.push_back(QStringLiteral("Test.") + cls);
    }
    // The registry is global to the process, so an entry left behind would reach the tests that
    // run later.
    ~HostClasses()
    {
        for (const QString& progId : mine)
            automation::ProgIdRegistry::Global().Unregister(progId);
    }
    // Rectangles carry ports, so they are served by the ports host
    static constexpr const char* kClasses[] = {"CHMIShapeCompHost", "CHMIShapePortsHost"};
    std::vector<QString> mine;
};

} // namespace

TEST(ShapeHostTable, FirstMatchingClassDecides)
{
    struct Case {
        CQZDrawShape* shape;
        const char* host;
    } cases[] = {
        {new CQZLinkShape, "CHMIShapeLinkHost"},
        {new CQZPortShape, "CHMIShapePortHost"},
        {new CQZDrawPortsShape, "CHMIShapePortsHost"},
        {new CQZRectShape, "CHMIShapePortsHost"},
        {new CQZDateTimeShape, "CHMIShapeDateHost"},
        {new CQZLineShape, "CHMIShapeNewHost"},
    };
    // These shapes are put into no model, so the loop deletes them itself. EXPECT does not leave
    // the function on a failure, and the delete is still reached.
    for (const Case& c : cases) {
        EXPECT_STREQ(ShapeHostClassName(c.shape), c.host) << c.shape->GetRuntimeClass()->m_lpszClassName;
        delete c.shape;
    }
    EXPECT_EQ(ShapeHostClassName(nullptr), nullptr);
    // The ProgID drops the leading C of the class name. Its prefix differs between the two
    // classes, so it cannot be worked out from a fixed rule.
    EXPECT_EQ(ShapeHostProgId("CHMIShapeNewHost"), QStringLiteral("Quillmark.HMIShapeNewHost"));
    EXPECT_EQ(ShapeHostProgId("CHMIShapeDateHost"), QStringLiteral("Probex.HMIShapeDateHost"));
}

TEST_P(ViewScripts, KeyedShapesAndCompositesBecomeScriptObjectsOfTheirHostClass)
{
    HostClasses registered;
    CExtDataModel m;
    // Inside the lambda x is the left edge of the shape and hides the fixture's variable of that
    // name.
    auto add = [&m](CQZDrawShape* s, const char* key, int x) {
        s->Create(QZPRect(x, 10, x + 40, 50), key);
        s->SetKeyId1(key);
        m.InsertShape(s);
        return s;
    };
    // The object's name is the key trimmed and lower-cased, "pump", while KeyId1 keeps " Pump ".
    // The first shape inserted takes the name.
    add(new CQZRectShape, " Pump ", 10);
    add(new CQZRectShape, "PUMP", 60); // the same name lower-cased: no object of its own
    add(new CQZRectShape, "x", 110);   // a variable took the name first
    auto* group = new CQZCompositeShape;
    group->Create(QZPRect(160, 10, 200, 50), "");
    auto* member = new CQZRectShape;
    member->Create(QZPRect(160, 10, 200, 50), "inner");
    member->SetKeyId1("inner");
    group->AddShape(member);
    m.InsertShape(group);
    const bool vb = GetParam().vb;
    // y becomes 1 only if the first pump owns the name, as the second would answer "PUMP". JScript
    // tells case apart in global names, hence pump, but the host finds KeyId1 in any case. x gets
    // the length of the name "x", 1.
    m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT,
                         vb ? "If PUMP.KeyId1 = \" Pump \" Then y.Value = 1\r\nx.Value = Len(x.Name)"
                            : "if (pump.keyid1 == \" Pump \") y.Value = 1;\r\nx.Value = x.Name.length;");
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(Value(y), 1.0);
    EXPECT_DOUBLE_EQ(Value(x), 1.0); // "x" is still the variable's object
    // The keyless composite holds the empty name; its members get no object
    const CString probe = vb ? "y.Value = 5\r\ninner.KeyId1" : "y.Value = 5;\r\ninner.keyid1;";
    v->RunShapeScript(1009, "", nullptr, probe, FALSE);
    EXPECT_DOUBLE_EQ(Value(y), 5.0);
    ASSERT_EQ(host.messages.size(), 1u);
}
