// The calculator through its real buttons: key sequences, what the display shows and what OK
// hands back.
#include "OpDialogsTestSupport.h"
#include "screens/HMICalculatorDlg.h"

#include <QApplication>
#include <QLineEdit>

#include "platform/win/CFrameWnd.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>

using namespace opdialogs_test;

namespace {

// Clicks the calculator's real buttons and compares the display, the result of DoModal and the
// value left in the dialog. The parameterised test splits a row's key string at spaces and finds
// each button's control id in the map. DoModal blocks until the dialog ends, so the clicks are
// queued with WhenOpen first and run inside the modal loop. Separate tests cover typed text that
// is no number, Escape over an owner that swallows it, and a saved picture.
const std::map<std::string, UINT>& Buttons()
{
    // A name missing here makes the at lookup throw, so a button needs its entry before a key
    // sequence can use it.
    static const std::map<std::string, UINT> ids = {
        {"0", 1032}, {"1", 1023}, {"2", 1024}, {"3", 1025}, {"4", 1026}, {"5", 1027}, {"6", 1028}, {"7", 1029},
        {"8", 1030}, {"9", 1031}, {".", 1033}, {"+/-", 1034}, {"+", 1002}, {"-", 1003}, {"*", 1054}, {"/", 1013},
        {"=", 1001}, {"C", 1035}, {"AC", 1047}, {"<", 1014}, {"OK", IDOK}, {"Cancel", IDCANCEL}};
    return ids;
}

// SubtractThenMultiply expects 10 because operators apply in the order pressed: 8 - 3 is 5, then 5
// * 2. DivideDropsPending expects 1.5 because / loses the waiting 8 - and leaves 3 / 2.
struct CalcCase {
    const char* name;
    double start;
    const char* keys; // button names separated by spaces
    const char* shown; // the display after the keys
    int result;        // of DoModal (IDABORT: the dialog stayed open)
    double value;      // m_dValue afterwards
};

// 5 + 3 then OK: OK does not apply what is pending; division drops a pending subtraction
const CalcCase kCases[] = {
    {"StartValueShown", 12.5, "OK", "12.5", IDOK, 12.5},
    {"FirstDigitReplaces", 12.5, "7", "7", IDABORT, 12.5},
    {"NextDigitAppends", 12.5, "7 7 OK", "77", IDOK, 77},
    {"ZeroIsReplaced", 0, "0 0 5 OK", "5", IDOK, 5},
    {"SubtractChain", 0, "8 - 3 - 2 =", "3", IDABORT, 3},
    {"SubtractThenMultiply", 0, "8 - 3 * 2 =", "10", IDABORT, 10},
    {"DivideDropsPending", 0, "8 - 3 / 2 =", "1.5", IDABORT, 1.5},
    {"OkIgnoresPending", 0, "5 + 3 OK", "3", IDOK, 3},
    {"EqualsThenOk", 0, "5 + 3 = OK", "8", IDOK, 8},
    {"EqualsResultChains", 0, "2 * 3 = + 4 = OK", "10", IDOK, 10},
    {"LeadingPoint", 0, ". 5 OK", ".5", IDOK, 0.5},
    {"SecondPointIgnored", 0, "1 . 5 . 2 OK", "1.52", IDOK, 1.52},
    {"EqualsWithNothingPending", 4, "= OK", "0", IDOK, 0},
    {"Negate", 12.5, "+/- OK", "-12.5", IDOK, -12.5},
    {"DigitAfterNegateStartsAfresh", 12.5, "+/- 3 OK", "3", IDOK, 3},
    {"ClearKeepsPending", 0, "9 + 4 C 1 = OK", "10", IDOK, 10},
    {"AllClearDropsPending", 0, "5 + 3 AC = OK", "0", IDOK, 0},
    {"BackspaceRemovesLast", 0, "1 2 3 < OK", "12", IDOK, 12},
    {"BackspaceOnEmptyDoesNothing", 0, "C < < OK", "", IDABORT, 0},
    {"DivideByZero", 0, "9 / 0 =", "inf", IDABORT, INFINITY},
    {"CancelHandsBackTheStart", 12.5, "5 + 3 = Cancel", "8", IDCANCEL, 12.5},
};

class CalculatorKeys : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalculatorKeys, ShowsAndReturns)
{
    const CalcCase& c = GetParam();
    CHMICalcDlg dlg;
    dlg.m_dValue = c.start;
    CString shown;
    WhenOpen(dlg, [&] {
        std::istringstream keys(c.keys);
        std::string key;
        while (keys >> key) {
            // The display is read before the click, since the read after the loop is skipped once
            // the dialog has ended. If OK is refused, as in C < < OK, that later read replaces
            // this one.
            if (key == "OK" || key == "Cancel")
                dlg.m_edit.GetWindowText(shown);
            Click(dlg, Buttons().at(key));
        }
        if (!dlg.HasEnded())
            dlg.m_edit.GetWindowText(shown);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(shown, c.shown);
    // isinf accepts either sign; the sign for 9 / 0 is fixed by the shown text, inf and not -inf.
    if (std::isinf(c.value))
        EXPECT_TRUE(std::isinf(dlg.m_dValue));
    else
        EXPECT_DOUBLE_EQ(dlg.m_dValue, c.value);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, CalculatorKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalculatorDialog, TypedTextThatIsNoNumberKeepsTheDialogOpenAndTheValue)
{
    CHMICalcDlg dlg;
    dlg.m_dValue = 2;
    WhenOpen(dlg, [&] {
        auto* edit = static_cast<QLineEdit*>(dlg.m_edit.GetWidget());
        edit->setText("abc");
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        // An operator continues with the last good number
        Click(dlg, Buttons().at("+/-"));
        EXPECT_EQ(edit->text(), "-2");
    });
    // IDABORT comes from WhenOpen, which ends a dialog that its callback left open.
    EXPECT_EQ(dlg.DoModal(), IDABORT);
}

TEST(CalculatorDialog, EscapeCancelsItAlthoughItsOwnerSwallowsEscape)
{
    // The main frame swallows Escape for every user; a dialog over it keeps its own key
    struct EscapeEater : CFrameWnd {
        int eaten = 0;
        BOOL PreTranslateMessage(MSG* pMsg) override
        {
            // Counts the key and returns TRUE, which marks the message as handled.
            if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
                return ++eaten, TRUE;
            return CFrameWnd::PreTranslateMessage(pMsg);
        }
    };
    auto* owner = new EscapeEater; // deletes itself with its window
    ASSERT_TRUE(owner->Create(nullptr, "main"));
    owner->ShowWindow(SW_SHOW);
    CHMICalcDlg dlg(owner);
    dlg.m_dValue = 3;
    WhenOpen(dlg, [&] {
        Click(dlg, Buttons().at("7"));
        // Without a focused widget the key goes to the dialog itself.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : dlg.GetWidget();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(dlg.HasEnded());
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The 7 reached the display only; Escape leaves the start value.
    EXPECT_EQ(dlg.m_dValue, 3);
    EXPECT_EQ(owner->eaten, 0);
    // The owner itself still swallows it
    QTest::keyClick(owner->GetWidget(), Qt::Key_Escape);
    // Shows that the counter works, so the 0 above really means the owner never saw the dialog's
    // key.
    EXPECT_EQ(owner->eaten, 1);
    owner->DestroyWindow();
}

TEST(CalculatorDialog, RendersItsButtons)
{
    CHMICalcDlg dlg;
    dlg.m_dValue = 12.5;
    WhenOpen(dlg, [&] {
        EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWidget()->isVisible(), true);
        SaveShot(dlg, "calculator-139.png");
    });
    dlg.DoModal();
}

} // namespace
