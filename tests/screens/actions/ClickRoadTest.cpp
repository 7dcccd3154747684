// A click on a running screen: rights, signature, the click assignment list and script in the
// project's script language, then the shape's action.
#include "ActionsTestSupport.h"

#include "platform/sys/Shell.h"
#include "platform/win/CMenu.h"
#include "platform/win/Res.h"
#include "screens/HMICalculatorDlg.h"
#include "screens/HMIChildDlg.h"
#include "screens/HMIKeyboardDlg.h"
#include "screens/HMIListSelectDlg.h"
#include "screens/YJVView.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <map>

using namespace actions_test;

namespace {

// The typed value and the current number of a variable, as one text
CString State(CParamObj* p)
{
    // Both halves are compared because a variable keeps its typed value and dCurValue side by
    // side, and a write may touch one without the other: an assigned text reads "text 'Hello
    // World' / 0", while action 10 on a text gives "text '1' / 1".
    CString s;
    const QZ_VALUE& v = p->m_value;
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL: s.Format("bool %d", v.m_bValue); break;
    case QZ_VALUE::QZ_VT_STRING: s.Format("text '%s'", v.m_strValue.GetString()); break;
    case QZ_VALUE::QZ_VT_INT: s.Format("int %d", v.m_nValue); break;
    case QZ_VALUE::QZ_VT_FLOAT: s.Format("float %g", double(v.m_fValue)); break;
    case QZ_VALUE::QZ_VT_DOUBLE: s.Format("double %g", v.m_dValue); break;
    default: s.Format("type %d", v.GetType()); break;
    }
    s.AppendFormat(" / %g", p->dCurValue);
    return s;
}

// One run of the parameterised test. Both click scripts compute the same results, so the expected
// numbers do not depend on the language.
struct Lang {
    const char* name;
    BOOL vb;
    const char* clickScript; // y = a + 1 (+10 when the key is btn), z = flag
};

// GoogleTest finds this overload by argument lookup and prints the language name in place of the
// raw bytes of the struct.
void PrintTo(const Lang& l, std::ostream* os) { *os << l.name; }

const Lang kLanguages[] = {
    {"JScript", FALSE,
     "y.Value = a.Value + 1;\r\nz.Value = flag.Value;\r\nif (strShapeKey1 == \"btn\") y.Value = y.Value + 10;"},
    {"VBScript", TRUE,
     "y.Value = a.Value + 1\r\nz.Value = flag.Value\r\nIf strShapeKey1 = \"btn\" Then y.Value = y.Value + 10"},
};

class ClickRoad : public ActionsFixture, public ::testing::WithParamInterface<Lang> {};

} // namespace

// Assignment list first (the script sees a = 1), then the script (it sees the flag before the
// action set it), then action 10; the text value keeps its case.
TEST_P(ClickRoad, AssignmentsThenScriptThenAction)
{
    // Chooses the language the click script is read in; it has to match the syntax of clickScript.
    app.m_pWorkSpace->m_bWithBasic = GetParam().vb;
    CParamObj* a = AddVar("a", QZ_VALUE(0.0));
    CParamObj* t = AddVar("t", QZ_VALUE("x"));
    CParamObj* flag = AddVar("flag", QZ_VALUE(false));
    CParamObj* y = AddVar("y", QZ_VALUE(0.0));
    // Starts at -1 so that the 0 expected later can only come from the script copying flag, and
    // from a moment when flag was still false.
    CParamObj* z = AddVar("z", QZ_VALUE(-1.0));
    OpenMain();
    // "#" separates the assignments and the names ignore case, so "A" writes a and "T" writes t.
    btn->PutPropStringValue(PID_CLICK_ASSIGN, "A,1#T,\"Hello World\"");
    btn->PutPropStringValue(PID_CLICK_SCRIPT, GetParam().clickScript);
    SetAction(10, " flag ");
    Click();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_EQ(State(a), "double 1 / 1");
    EXPECT_EQ(State(t), "text 'Hello World' / 0");
    // With a already 1 the script gives 1 + 1 = 2, and the key "btn" adds 10, making 12. Had the
    // script run before the list, a would be 0 and the result 11.
    EXPECT_DOUBLE_EQ(y->dCurValue, 12.0);
    EXPECT_DOUBLE_EQ(z->dCurValue, 0.0);
    EXPECT_EQ(State(flag), "bool 1 / 1");
    EXPECT_NE(CViewScripts::Of(view).GetScriptEngine(QM_EVENT_SHAPE_CLICK), nullptr);
    // A click beside every shape does nothing
    Click(QPoint(250, 150));
    // Action 10 switches a bool over, so a second run would show here as "bool 0 / 0".
    EXPECT_EQ(State(flag), "bool 1 / 1");
}

// The suffix function names the runs after the language; GoogleTest accepts only letters, digits
// and underscores in such names.
INSTANTIATE_TEST_SUITE_P(Languages, ClickRoad, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives each stage of a click its own trace: the assignment list counts in a, the script counts in
// y and the action switches flag. A test can therefore tell which stages ran. Call OpenMain before
// ArmButton, since btn is null until the main screen is open.
class Actions : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        a = AddVar("a", QZ_VALUE(0.0));
        y = AddVar("y", QZ_VALUE(0.0));
        flag = AddVar("flag", QZ_VALUE(false));
    }
    // Arms the button with an assignment list, a script and action 10
    void ArmButton()
    {
        btn->PutPropStringValue(PID_CLICK_ASSIGN, "a,a+1");
        btn->PutPropStringValue(PID_CLICK_SCRIPT, "y.Value = y.Value + 1;");
        SetAction(10, "flag");
    }
    // How many of assignment list, script and action ran since the values were zero
    void ExpectRan(bool ran)
    {
        // The values must match exactly, so a stage that ran twice fails as well: a and y would be
        // 2 and flag would be back at 0.
        const double n = ran ? 1.0 : 0.0;
        EXPECT_DOUBLE_EQ(a->dCurValue, n);
        EXPECT_DOUBLE_EQ(y->dCurValue, n);
        EXPECT_DOUBLE_EQ(flag->dCurValue, n);
    }
    // Needed before each armed click: the list and the script add to what is there, and action 10
    // would turn a flag that is still TRUE off again.
    void Zero()
    {
        for (CParamObj* p : {a, y})
            p->m_value.m_dValue = p->dCurValue = 0.0;
        flag->m_value.m_bValue = FALSE;
        flag->dCurValue = 0.0;
    }
    CParamObj* a = nullptr;
    CParamObj* y = nullptr;
    CParamObj* flag = nullptr;
};

TEST_F(Actions, OnlyAUserWithTheShapesAreaTriggersAnything)
{
    OpenMain();
    ArmButton();
    // From here on the areas count. Other tests click without a current user and a button without
    // areas still works there.
    app.SetCurrentUser(AddUser("anna", "pw-anna", {1, 4}));
    // One common area is enough: "3, 4" passes through the 4, blank and all. With a user set, a
    // button that names no area is refused just like one with foreign areas.
    const struct {
        const char* areas;
        bool runs;
    } cases[] = {{"", false}, {"2", false}, {"2,3", false}, {"1", true}, {"3, 4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areas);
        Zero();
        btn->PutPropStringValue(PID_ACCESS_AREAS, c.areas);
        Click();
        ExpectRan(c.runs);
    }
}

TEST_F(Actions, SignatureGatesEverything)
{
    OpenMain();
    ArmButton();
    AddUser("anna", "pw-anna", {1});
    btn->PutPropBoolValue(PID_NEEDS_SIGNATURE, TRUE);
    const struct {
        const char* user;
        const char* password;
        bool runs;
    } cases[] = {{nullptr, nullptr, false}, {"anna", "pw-anna", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user ? c.user : "cancelled");
        Zero();
        // The answer is armed before the click because the dialog runs its own loop inside it;
        // Click returns only when the dialog has ended.
        AnswerSignature(c.user, c.password);
        Click();
        ExpectRan(c.runs);
    }
    bool signedEvent = false;
    // Signing also leaves an entry in the event list. The whole copy is searched, as other entries
    // may stand before or after it.
    const CHMIEventArray events = app.GetEventsCopy();
    for (int i = 0; i < events.GetSize(); ++i)
        signedEvent |= events.ElementAt(i).m_strDescription == "Electronic Signature withanna";
    EXPECT_TRUE(signedEvent);
}

TEST_F(Actions, SetAndResetOnEveryType)
{
    OpenMain();
    // Exists so that the "ID3" row has a near namesake; the check after the loop shows whether
    // that row touched it.
    AddVar("id3", QZ_VALUE(false));
    // Action 10 switches a bool over but writes 1 to the other types, whatever they held: 5
    // becomes 1 and "abc" becomes '1'. Action 11 writes 0, FALSE or the empty text. Each row
    // checks v, even where the action names something else.
    const struct {
        int action;
        const char* name;
        QZ_VALUE start;
        const char* after;
    } cases[] = {
        {10, "v", QZ_VALUE(false), "bool 1 / 1"},
        {10, "v", QZ_VALUE(true), "bool 0 / 0"},
        {11, "v", QZ_VALUE(true), "bool 0 / 0"},
        {11, "v", QZ_VALUE(false), "bool 0 / 0"},  // a reset never switches on
        {10, "v", QZ_VALUE("abc"), "text '1' / 1"},
        {11, "v", QZ_VALUE("abc"), "text '' / 0"},
        {10, "v", QZ_VALUE(5), "int 1 / 1"},
        {11, "v", QZ_VALUE(5), "int 0 / 0"},
        {10, "v", QZ_VALUE(2.5f), "float 1 / 1"},
        {11, "v", QZ_VALUE(2.5), "double 0 / 0"},
        {10, "V", QZ_VALUE(false), "bool 1 / 1"},
        {10, "ID3", QZ_VALUE(false), "bool 0 / 0"},
        {10, "unknown", QZ_VALUE(false), "bool 0 / 0"},
    };
    CParamObj* v = AddVar("v", QZ_VALUE(false));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.name << " -> " << c.after);
        v->m_value = c.start;
        v->dCurValue = CParamObj::ValueToDouble(c.start);
        // A mark that no row's start value equals. A write moves the old number into dPrevValue,
        // so starting from 5 leaves 5 there, while a surviving -7 proves that v was not written at
        // all.
        v->dPrevValue = -7;
        const double before = v->dCurValue;
        SetAction(c.action, c.name);
        Click();
        EXPECT_EQ(State(v), c.after);
        const bool written = std::strcmp(c.name, "v") == 0 || std::strcmp(c.name, "V") == 0;
        EXPECT_DOUBLE_EQ(v->dPrevValue, written ? before : -7.0);
    }
    // The lower-case name is an ordinary variable name
    SetAction(10, "id3");
    Click();
    // Also shows that the "ID3" row left this variable alone: had it been switched on there, this
    // click would have switched it off.
    EXPECT_EQ(State(app.FindParam("id3")), "bool 1 / 1");
    // A hot key has no shape: nothing is set
    v->m_value = QZ_VALUE(false);
    v->dCurValue = 0;
    // The null shape is what marks the call as a hot key. With a shape, action 10 would have
    // turned v to 1.
    view->DoEventAtAllGeometryUp(nullptr, 10, "v");
    EXPECT_EQ(State(v), "bool 0 / 0");
}

// Mail, addresses and documents leave through the desktop
TEST_F(Actions, MailAddressAndFileActionsOpenThroughTheDesktop)
{
    OpenMain();
    RecordingShellSink sink;
    // The sink is a local object, so it must be taken out again before the test returns.
    SetShellSink(&sink);
    const QString doc = dir.filePath("manual.txt");
    {
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pump manual\n");
    }
    const std::string docText = FromNativePath(doc).GetString();
    // For opened, null means that nothing may be launched, while an empty text means that one
    // launch is expected but its address is not compared. The mail row also shows the blanks
    // trimmed and "mailto:" put in front.
    const struct {
        int action;
        std::string text;
        const char* opened;  // null: nothing leaves
    } cases[] = {
        {1, " ops@plant.example ", "mailto:ops@plant.example"},
        {2, "https://plant.example/help", "https://plant.example/help"},
        {3, docText, ""},
        {4, docText, ""},
        {3, docText + ".missing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t before = sink.Launches().size();
        SetAction(c.action, c.text.c_str());
        Click();
        const auto launches = sink.Launches();
        // Counted from the launches before the click, so each row adds exactly one or none. It is
        // an ASSERT because back() below needs a launch to look at.
        ASSERT_EQ(launches.size(), before + (c.opened ? 1 : 0));
        if (c.opened && *c.opened) {
            EXPECT_EQ(launches.back().url.toString().toStdString(), c.opened);
        }
    }
    SetShellSink(nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Actions, HideAndShowAShapeByName)
{
    OpenMain();
    lamp->SetBkColor(RGB(0, 160, 0));
    // The steps build on each other: the first hides the lamp, the second shows it again through a
    // name with blanks and other case, and the last two must leave it shown because they name no
    // shape.
    const struct {
        int action;
        const char* text;
        bool visible;
    } steps[] = {{12, "lamp", false}, {13, " LAMP ", true}, {12, "", true}, {12, "nothing", true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        SetAction(s.action, s.text);
        Click();
        EXPECT_EQ(lamp->IsVisible(), s.visible ? TRUE : FALSE);
        // What the page shows where the lamp stands
        const QImage page = view->RenderPage();
        QDir().mkpath(QM_TEST_OUTPUT_DIR);
        // The distance from the start of the array is the step number, so each step keeps its own
        // picture.
        page.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/actions_lamp_%1.png").arg(&s - steps));
        // The point (175,45) is the middle of the lamp's rectangle. The mask drops the alpha byte;
        // a shown lamp gives its green 0x00A000 and a hidden one the white page.
        EXPECT_EQ(page.pixel(175, 45) & 0xFFFFFFu, s.visible ? 0x00A000u : 0xFFFFFFu);
    }
}

TEST_F(Actions, ReportActionsOpenTheirDialogsAndExitAnsweredNoStays)
{
    OpenMain();
    // The report actions run their dialogs modally: each is seen, then closed
    const struct {
        int action;
        const char* dialog;
    } reportsCases[] = {{6, "Warning Report"}, {22, "History Report"}};
    for (const auto& c : reportsCases) {
        SCOPED_TRACE(c.action);
        CString caption;
        // Runs inside the dialog's loop, while Click is still waiting, so the reference to caption
        // is valid. It must end the dialog, or Click would not return.
        win::OnNextModal([&](CWnd* w) {
            w->GetWindowText(caption);
            static_cast<CDialog*>(w)->EndDialog(IDOK);
        });
        SetAction(c.action, "");
        Click();
        EXPECT_EQ(caption, c.dialog);
        EXPECT_TRUE(boxes.empty());
    }
    win::ClearModalCallbacks();
    const struct {
        int action;
        int answer;
        CString text;
        UINT type;
    } cases[] = {
        {7, IDNO, res::String(57665), MB_YESNO | MB_ICONINFORMATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // SetMessageBoxRecorder's callback reads this at the moment the box comes up, so it has to
        // be set before the click.
        boxAnswer = c.answer;
        SetAction(c.action, "");
        Click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].type, c.type);
        boxes.clear();
    }
    EXPECT_EQ(res::String(57665), "Are you sure you want to exit the application?");
    // The exit command is carried out only after the click, from the event loop. Without this pass
    // a wrongly started exit would go unnoticed by the checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.IsQuitRequested());
    EXPECT_NE(AfxGetMainWnd(), nullptr);
    EXPECT_TRUE(view->IsPageVisible());
}

// Yes leads to the application's exit command, once the click has been handled (here the
// command asks its own question, answered No, so that the suite runs on)
TEST_F(Actions, ExitAnsweredYesGoesToTheExitCommandOnceTheClickIsDone)
{
    OpenMain();
    app.SetCurrentUser(AddUser("anna", "pw-anna", {1}));
    // With a current user set, the button needs an area in common with that user, or the click
    // would be refused before action 7.
    btn->PutPropStringValue(PID_ACCESS_AREAS, "1");
    boxAnswer = IDYES;
    SetAction(7, "");
    // The bare mouse event instead of Click(): Click() also processes the waiting events, and the
    // exit command would have run before the check that it has not.
    QTest::mouseClick(view->GetWidget(), Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(TakeBoxes(), std::vector<CString>{res::String(57665)});
    EXPECT_TRUE(host.messages.empty()) << "the page is still handling the click";
    QCoreApplication::processEvents();
    // This question reaches RecordingHost, which notes it and returns IDOK; no quit is requested
    // on that answer.
    EXPECT_EQ(host.messages, std::vector<CString>{"Are you sure you want to exit this application now?"});
    EXPECT_FALSE(app.IsQuitRequested());
}

TEST_F(Actions, RunScriptActionAndNumbersOutsideTheSwitch)
{
    OpenMain();
    btn->PutPropStringValue(PID_CLICK_ASSIGN, "a,a+1");
    // For action 9 the event text is itself the script. It gets the same shape key as the click
    // script, so 5 shows that it was told which shape was clicked and -5 that it was not.
    SetAction(9, "  y.Value = (strShapeKey1 == \"btn\") ? 5 : -5;  ");
    Click();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
    EXPECT_DOUBLE_EQ(y->dCurValue, 5.0);
    EXPECT_NE(CViewScripts::Of(view).GetScriptEngine(QM_EVENT_ACTION_SCRIPT), nullptr);
    // 0 does nothing, 23 goes to the library: only the assignment list ran for each
    for (int n : {0, 23, -1}) {
        SetAction(n, "flag");
        Click();
    }
    // One click with action 9 and three in the loop, each running the list once: 4.
    EXPECT_DOUBLE_EQ(a->dCurValue, 4.0);
    EXPECT_DOUBLE_EQ(flag->dCurValue, 0.0);
}

namespace {
// Turns the letters of a key string into the calculator's control ids, so "42O" presses 4, 2 and
// OK. A character missing here makes at() throw.
const std::map<char, UINT>& CalcButtons()
{
    static const std::map<char, UINT> ids = {{'0', 1032}, {'1', 1023}, {'2', 1024}, {'3', 1025}, {'4', 1026},
                                             {'5', 1027}, {'6', 1028}, {'7', 1029}, {'8', 1030}, {'9', 1031},
                                             {'.', 1033}, {'O', IDOK},  {'C', IDCANCEL}};
    return ids;
}
UINT KeyboardKey(char c)
{
    // The keys have consecutive ids in the order of kUnshifted, so a character's position in that
    // string is its distance from the first id.
    const char* p = std::strchr(CHMIKeyBoardDlg::kUnshifted, c);
    EXPECT_NE(p, nullptr) << c;
    return p ? CHMIKeyBoardDlg::kIdFirstKey + UINT(p - CHMIKeyBoardDlg::kUnshifted) : 0;
}
} // namespace

TEST_F(Actions, EnterANumberThroughTheCalculator)
{
    OpenMain();
    CParamObj* n = AddVar("n", QZ_VALUE(7));
    const struct {
        const char* name;
        bool hotKey;
        const char* keys; // calculator buttons, O for OK, C for Cancel
        const char* after;
    } cases[] = {
        {"OkWrites", false, "42O", "int 42 / 42"},
        {"CancelKeeps", false, "9C", "int 7 / 7"},
        {"HotKeyShowsButWritesNothing", true, "5O", "int 7 / 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        n->m_value = QZ_VALUE(7);
        n->dCurValue = 7;
        double shown = -1;
        // The value shown is read before any key is pressed and must be the variable's 7. The keys
        // then replace it: "42" gives 42, not 742. If no dialog comes up, shown stays -1.
        AnswerNext<CHMICalcDlg>([&](CHMICalcDlg& dlg) {
            shown = dlg.m_dValue;
            for (const char* k = c.keys; *k; ++k)
                ClickControl(dlg, CalcButtons().at(*k));
        });
        // The hot key road passes no shape: the calculator opens with the current value, but its
        // OK writes nothing.
        if (c.hotKey)
            view->DoEventAtAllGeometryUp(nullptr, 14, " N ");
        else {
            SetAction(14, " N ");
            Click();
        }
        EXPECT_DOUBLE_EQ(shown, 7.0);
        EXPECT_EQ(State(n), c.after);
    }
}

TEST_F(Actions, EnterATextThroughTheKeyboard)
{
    OpenMain();
    CParamObj* s = AddVar("s", QZ_VALUE("Pump"));
    QString shown;
    AnswerNext<CHMIKeyBoardDlg>([&](CHMIKeyBoardDlg& dlg) {
        shown = static_cast<QLineEdit*>(dlg.m_edit.GetWidget())->text();
        ClickControl(dlg, CHMIKeyBoardDlg::kIdSpace);
        ClickControl(dlg, KeyboardKey('b'));
        ClickControl(dlg, KeyboardKey('2'));
        ClickControl(dlg, IDOK);
    });
    SetAction(15, "S");
    Click();
    EXPECT_EQ(shown, "Pump");
    // The keys are added behind the text already there, unlike in the calculator: "Pump" + " " +
    // "b2". The number of a text variable stays 0.
    EXPECT_EQ(State(s), "text 'Pump b2' / 0");
}

TEST_F(Actions, ChooseFromAList)
{
    OpenMain();
    CParamObj* level = AddVar("level", QZ_VALUE(0.6));
    CParamObj* mode = AddVar("mode", QZ_VALUE("Auto"));
    // Before "@" stands the variable, after it one choice per line. A number variable holds the
    // row: 0.6 selects row 1, and choosing "Low" writes 0. A text variable holds the choice
    // itself. The third row relies on the second having left "Manual" in mode.
    const struct {
        const char* text;
        int preselected;
        int choose;
        CParamObj* var;
        const char* after;
    } cases[] = {
        {"level@Low\r\nHigh", 1, 0, level, "double 0 / 0"},
        {"Mode @Manual\r\nAuto", 1, 0, mode, "text 'Manual' / 0"},
        {"mode@Manual\r\nAuto", 0, 1, mode, "text 'Auto' / 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A list without a selection reports -1, so -2 remains only if the dialog did not open.
        int pre = -2;
        AnswerNext<CHMIListSelectDlg>([&](CHMIListSelectDlg& dlg) {
            auto* list = static_cast<QListWidget*>(dlg.m_list.GetWidget());
            pre = list->currentRow();
            // The click goes to the viewport, because that is the widget in which a Qt list
            // receives the mouse, and visualItemRect is given in its coordinates.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(c.choose)).center());
            ClickControl(dlg, IDOK);
        });
        SetAction(19, c.text);
        Click();
        EXPECT_EQ(pre, c.preselected);
        EXPECT_EQ(State(c.var), c.after);
    }
    // Three parts: no dialog, nothing written
    bool opened = false;
    AnswerNext<CHMIListSelectDlg>([&](CHMIListSelectDlg&) { opened = true; });
    SetAction(19, "level@Low@High");
    Click();
    // The answer was not used up, as no dialog opened. Left armed, it would catch the next modal
    // dialog and refer to a local variable.
    win::ClearModalCallbacks();
    EXPECT_FALSE(opened);
    EXPECT_EQ(State(level), "double 0 / 0");
}

TEST_F(Actions, ChooseAFileThroughTheFileDialog)
{
    OpenMain();
    CParamObj* path = AddVar("path", QZ_VALUE(""));
    const QString file = dir.filePath("recipe.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The file dialog itself, not its default answer
    const CString saved = std::getenv("QUILLMARK_ANSWER");
    unsetenv("QUILLMARK_ANSWER");
    QString filter;
    win::OnNextModal([&](CWnd*) {
        // The window passed in is not used; the dialog is looked for among the visible top-level
        // widgets of Qt.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
                filter = fd->nameFilters().join(";;");
                fd->selectFile(file);
                // Called by name because accept() is protected in QFileDialog.
                QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
                return;
            }
        ADD_FAILURE() << "no file dialog";
    });
    SetAction(21, "Path");
    Click();
    // The setting belongs to the whole process, so it is put back for the tests that follow.
    setenv("QUILLMARK_ANSWER", saved.GetString(), 1);
    EXPECT_EQ(filter, "All Files (*.*) (*.*)");
    EXPECT_EQ(path->m_value.m_strValue, FromNativePath(file));
}

// The opened screens replace those that give way, in the order named; the button's own screen
// goes, and the click still finishes safely.
TEST_F(Actions, OpenAndCloseScreensByName)
{
    // Screen a does not give way, so it stays when b opens after it. The main screen does give way
    // and is gone at the end of the click.
    WriteScreen("a.yjg", FALSE, true);
    WriteScreen("b.yjg", TRUE);
    OpenMain(TRUE);
    // "&" separates the names and blanks around them are dropped. A file that does not exist and
    // one that is no screen are passed over without stopping the others.
    SetAction(5, " a.yjg & b.yjg &missing.yjg&notes.txt");
    Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenNames(), (std::vector<CString>{"a.yjg", "b.yjg"}));
    // On screen a: close b, and main (closed already) is passed over
    view = nullptr;
    // The main screen has closed, so view and btn must be pointed at screen a before the next
    // Click or SetAction.
    for (CQuillmarkDoc* d : Docs())
        if (d->GetPathName().Right(5) == "a.yjg")
            view = d->GetRuntimeView();
    ASSERT_NE(view, nullptr);
    btn = view->GetModel()->FindCompWithName("btn");
    ASSERT_NE(btn, nullptr);
    SetAction(18, "b.yjg&main.yjg");
    Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenNames(), std::vector<CString>{"a.yjg"});
    // A single name without "&"; a name that is no screen file opens nothing
    SetAction(5, "notes.txt");
    Click();
    QCoreApplication::processEvents();
    SetAction(5, "b.yjg");
    Click();
    QCoreApplication::processEvents();
    // The text file opened nothing, and b came in beside a because a does not give way.
    EXPECT_EQ(OpenNames(), (std::vector<CString>{"a.yjg", "b.yjg"}));
}

// Without kept screens the clicked screen's document goes, view and all, once the click is done
TEST_F(Actions, OpeningAScreenThatReplacesTheClickedOneClosesItsDocument)
{
    app.m_pWorkSpace->m_bReuseOpenScreen = 0;
    WriteScreen("b.yjg", TRUE);
    OpenMain(TRUE);
    SetAction(5, "b.yjg");
    Click();
    QCoreApplication::processEvents();
    // From here on view, btn and lamp belong to a closed document and must not be used; the test
    // looks only at a fresh list.
    auto docs = Docs();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetPathName().Right(5), "b.yjg");
}

// The same from the click script: the script and the rest of the click finish on a live view,
// then the screen goes
TEST_F(Actions, ClickScriptThatClosesItsOwnScreenFinishesFirst)
{
    app.m_pWorkSpace->m_bReuseOpenScreen = 0;
    WriteScreen("b.yjg", TRUE);
    OpenMain(TRUE);
    CParamObj* after = AddVar("after", QZ_VALUE(0.0));
    // left names the screen that remains, null meaning none. The second row shows the order: the
    // script writes 2, then action 10 writes 1 over it. With the order turned round, 2 would
    // remain.
    struct Case {
        const char* script;
        const char* left;
    } cases[] = {
        {"app.ShowYjgWindow(\"b.yjg\"); after.Value = 1;", "b.yjg"},
        {"app.CloseYjgWindow(\"main.yjg\"); after.Value = 2;", nullptr},
    };
    for (const Case& c : cases) {
        // The first row leaves b.yjg open, so the second needs the main screen opened again, which
        // also renews view and btn.
        if (Docs().empty() || Docs()[0]->GetPathName().Right(8) != "main.yjg") {
            // Closing takes the document off the host's list, so the list is fetched anew each
            // time and its first entry closed until none is left.
            while (!Docs().empty())
                Docs()[0]->OnCloseDocument();
            OpenMain(TRUE);
        }
        btn->PutPropStringValue(PID_CLICK_SCRIPT, c.script);
        SetAction(10, "after");
        Click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(host.messages.empty()) << host.messages.front().GetString();
        // The action ran after the script, on the still-open page (set makes 1)
        EXPECT_DOUBLE_EQ(after->dCurValue, 1.0) << c.script;
        auto docs = Docs();
        if (c.left) {
            ASSERT_EQ(docs.size(), 1u);
            EXPECT_EQ(docs[0]->GetPathName().Right(5), c.left);
        } else {
            EXPECT_TRUE(docs.empty());
        }
    }
}

// A popup screen's page takes clicks too: there, opening screens opens nothing and "close this
// window" ends the popup
TEST_F(Actions, PopupScreenAndItsOwnClicks)
{
    WriteScreen("pop.yjg", TRUE, true);
    WriteScreen("b.yjg", TRUE);
    OpenMain();
    // Not a screen file: no popup
    bool popped = false;
    win::OnNextModal([&](CWnd*) { popped = true; });
    SetAction(8, "pop.txt");
    Click();
    win::ClearModalCallbacks();
    EXPECT_FALSE(popped);

    bool fellBack = false, inModal = true;
    std::vector<CString> namesInPopup;
    // The context object of the timer below. It is declared after the flags and so destroyed
    // before them; once it is gone, Qt drops a timer that has not fired, and the callback cannot
    // reach dead locals.
    QObject guard;
    win::OnNextModal([&](CWnd* w) {
        auto* dlg = dynamic_cast<CHMIChildDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        popped = true;
        // Should the popup stay open, it is closed so that the test ends
        QTimer::singleShot(3000, &guard, [&, dlg] {
            // The dialog pointer is good only while the popup runs; inModal is cleared as soon as
            // Click returns, so a late timer leaves it alone.
            if (inModal) {
                fellBack = true;
                dlg->ClosePopup();
            }
        });
        ASSERT_NE(dlg->m_pView, nullptr);
        CQZDrawShape* inner = dlg->m_pView->GetModel()->FindCompWithName("btn");
        ASSERT_NE(inner, nullptr);
        EXPECT_TRUE(dlg->m_pView->IsInPopupDialog());
        inner->SetEventType(5);
        inner->SetEventString("b.yjg");
        QTest::mouseClick(dlg->m_pView->GetWidget(), Qt::LeftButton, {}, QPoint(50, 40));
        QCoreApplication::processEvents();
        // Read while the popup is still up: b.yjg was not opened, and the popup itself does not
        // count among the open screens.
        namesInPopup = OpenNames();
        // The same button now gets "close this window". This click has to end the popup's loop, or
        // the Click that opened it would go on waiting.
        inner->SetEventType(17);
        QTest::mouseClick(dlg->m_pView->GetWidget(), Qt::LeftButton, {}, QPoint(50, 40));
    });
    SetAction(8, "pop.yjg");
    Click();
    inModal = false;
    EXPECT_TRUE(popped);
    EXPECT_FALSE(fellBack) << "close this window left the popup open";
    EXPECT_EQ(namesInPopup, std::vector<CString>{"main.yjg"});
    EXPECT_EQ(OpenNames(), std::vector<CString>{"main.yjg"});
}

TEST_F(Actions, CloseThisWindowClosesTheScreenAfterTheClick)
{
    OpenMain();
    SetAction(17, "");
    Click();
    QCoreApplication::processEvents();
    // Only the names are asked for, since view and btn went with the screen.
    EXPECT_TRUE(OpenNames().empty());
}

TEST(ShapeMenu, ItemsOfTheDefinition)
{
    using Items = std::vector<std::pair<CString, CString>>;
    // "@" separates the items and the first "$" splits title from command, so "A$b$c" keeps "b$c"
    // as its command. An empty title is replaced by the command, a trailing "@" adds an empty
    // item, and an empty definition gives none.
    const struct {
        const char* definition;
        Items items;
    } cases[] = {
        {"Start$3#go.yjg@Stop$1#", {{"Start", "3#go.yjg"}, {"Stop", "1#"}}},
        {"$11#flag@12#lamp", {{"11#flag", "11#flag"}, {"12#lamp", "12#lamp"}}},
        {"Only$10#flag", {{"Only", "10#flag"}}},
        {"A$b$c@", {{"A", "b$c"}, {"", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        // The old entry must be gone afterwards, even for the empty definition: the parser
        // replaces the contents and does not append to them.
        Items items{{"stale", "x"}};
        CQuillmarkView::ParseMenuItems(c.definition, items);
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(Actions, ShapeMenuShowsItsItemsAndAnItemRunsOnlyTheAction)
{
    OpenMain();
    btn->PutPropStringValue(PID_POPUP_MENU, "Start$11#flag@Stop$1#");
    std::vector<std::pair<CString, UINT>> shown;
    // The chooser stands in for the operator: it notes the items and returns 0, which chooses
    // none, so no action runs yet.
    SetPopupMenuChooser([&](CMenu& menu) {
        for (const CMenu::Item& it : menu.Items())
            shown.emplace_back(it.text, it.id);
        return UINT(0);
    });
    view->ShowShapePopupMenu(btn, CPoint(50, 40), &view->GetCanvas());
    // The chooser holds a reference to a local variable and must not outlive the test.
    SetPopupMenuChooser(nullptr);
    // The command ids follow the order of the items, starting at 32050, so the second item has
    // 32051.
    EXPECT_EQ(shown, (std::vector<std::pair<CString, UINT>>{{"Start", 32050}, {"Stop", 32051}}));
    // A menu item: rights and signature, then the action; no assignment list or script
    btn->PutPropStringValue(PID_CLICK_ASSIGN, "a,1");
    btn->PutPropStringValue(PID_CLICK_SCRIPT, "y.Value = 1;");
    view->DoEventAtRightClickUpMenu(btn, 10, " flag ");
    EXPECT_DOUBLE_EQ(flag->dCurValue, 1.0);
    // Numbers 0 and 23 must leave the flag at 1; if either were treated as action 10, it would go
    // back to 0.
    view->DoEventAtRightClickUpMenu(btn, 0, "flag");
    view->DoEventAtRightClickUpMenu(btn, 23, "flag");
    EXPECT_DOUBLE_EQ(flag->dCurValue, 1.0);
    EXPECT_DOUBLE_EQ(a->dCurValue, 0.0);
    EXPECT_DOUBLE_EQ(y->dCurValue, 0.0);
    btn->PutPropBoolValue(PID_NEEDS_SIGNATURE, TRUE);
    // The signature is cancelled, so action 10 does not run; had it run, it would have switched
    // the flag off.
    AnswerSignature(nullptr, nullptr);
    view->DoEventAtRightClickUpMenu(btn, 10, "flag");
    EXPECT_DOUBLE_EQ(flag->dCurValue, 1.0);
}
