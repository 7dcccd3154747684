// The on-screen keyboard through its real keys: what the keys type under the Shift state and
// the character rules, the checks of OK, Cancel, the countdown and the physical Shift key.
#include "OpDialogsTestSupport.h"
#include "screens/HMIKeyboardDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <cstring>
#include <sstream>
#include <string>

using namespace opdialogs_test;

namespace {

// Presses the keys of the on-screen keyboard and checks the text typed, the key captions and
// whether OK is accepted. KeyOf finds the control id for a character, Press turns a string of
// words into clicks, and the KeyCase rows run through both in one parameterised test. The dialog's
// fields are set first, a callback is queued, and DoModal then runs it inside the modal loop. The
// fixture resets the Shift key reader, which is static and so shared by all keyboard dialogs.
class KeyboardDialog : public ::testing::Test {
protected:
    // The Shift test installs a reader that refers to one of its local variables, so it must not
    // outlive that test.
    void TearDown() override { CHMIKeyBoardDlg::SetShiftKeyReader(nullptr); }
};

QLineEdit* Edit(CHMIKeyBoardDlg& dlg) { return static_cast<QLineEdit*>(dlg.m_edit.GetWidget()); }

// The key that types c on one of its layers (the caller presses Shift as needed)
UINT KeyOf(char c)
{
    // Both layers are indexed by key position, so a character's offset in either string leads to
    // the same key: 1 and ! both belong to control 3002.
    for (const char* layer : {CHMIKeyBoardDlg::kUnshifted, CHMIKeyBoardDlg::kShifted})
        if (const char* p = std::strchr(layer, c))
            return CHMIKeyBoardDlg::kIdFirstKey + UINT(p - layer);
    // ADD_FAILURE records the failure but does not leave the function, so a value must still be
    // returned.
    ADD_FAILURE() << "no key types " << c;
    return 0;
}

// Keys as the operator presses them: "S" Shift, "_" space, "<" backspace, "X" clear, "OK",
// "Cancel"; any other word presses the keys of its characters
void Press(CHMIKeyBoardDlg& dlg, const char* keys)
{
    // A command counts only as a whole word: X alone clears the text, while an X inside a longer
    // word is looked up as a character.
    std::istringstream in(keys);
    std::string word;
    while (in >> word) {
        // Shift stays on until it is pressed again, so "a S a 1 S 1" types aA!1.
        if (word == "S")
            Click(dlg, CHMIKeyBoardDlg::kIdShiftLeft);
        else if (word == "_")
            Click(dlg, CHMIKeyBoardDlg::kIdSpace);
        else if (word == "<")
            Click(dlg, CHMIKeyBoardDlg::kIdBackspace);
        else if (word == "X")
            Click(dlg, CHMIKeyBoardDlg::kIdClear);
        else if (word == "OK")
            Click(dlg, IDOK);
        else if (word == "Cancel")
            Click(dlg, IDCANCEL);
        else
            for (char c : word)
                Click(dlg, KeyOf(c));
    }
}

struct KeyCase {
    const char* name;
    const char* start;
    // As the rows show, 1 keeps the keys from typing specials, 2 makes OK demand a special, and 3
    // ignores special keys but makes OK demand a digit or a special.
    int rule;
    // On OK, 0 turns the text to upper case, 1 to lower case, and 2 leaves it as typed.
    int caseMode;
    // Limits the character keys but not the space key. With 4, abc followed by d, e and a space
    // shows "abcd ": the e is dropped, the space gets in, and OK then refuses the five characters.
    // 0 sets no limit for the keys.
    int maxLength;
    const char* keys;
    const char* shown; // the edit box before OK or at the end
    int result;
    const char* text; // m_strText afterwards
};

// SpaceBackspaceClear step by step: x grows to "xy z", two backspaces leave xy, X empties the box
// and q is all that OK hands back.
const KeyCase kCases[] = {
    {"StartTextThenKeys", "ab", 0, 2, 250, "c1 OK", "abc1", IDOK, "abc1"},
    {"ShiftTypesTheUpperLayer", "", 0, 2, 250, "a S a 1 S 1 OK", "aA!1", IDOK, "aA!1"},
    {"Ampersand", "", 0, 2, 250, "S 7 OK", "&", IDOK, "&"},
    {"SpaceBackspaceClear", "x", 0, 2, 250, "y _ z < < X q OK", "q", IDOK, "q"},
    {"MaxLengthStopsKeysNotSpace", "abc", 0, 2, 4, "d e _ OK", "abcd ", IDABORT, "abc"},
    {"ZeroMaxMeansNoLimitForKeys", "abc", 0, 2, 0, "d e OK", "abcde", IDOK, "abcde"},
    {"RuleOneKeysTypeNoSpecials", "", 1, 2, 250, "a - S 1 S b OK", "ab", IDOK, "ab"},
    {"RuleThreeSpecialKeysAddNothing", "", 3, 2, 250, "a - 1 OK", "a1", IDOK, "a1"},
    {"RuleThreeNeedsDigitOrSpecial", "", 3, 2, 250, "a b OK", "ab", IDABORT, ""},
    {"RuleTwoNeedsSpecial", "", 2, 2, 250, "a b OK", "ab", IDABORT, ""},
    {"RuleTwoWithSpecial", "", 2, 2, 250, "a - OK", "a-", IDOK, "a-"},
    {"UpperCaseOnOk", "Ab", 0, 0, 250, "c OK", "ABc", IDOK, "ABC"},
    {"LowerCaseOnOk", "Ab", 0, 1, 250, "S c OK", "abC", IDOK, "abc"},
    {"EmptyFailsTheLengthCheck", "", 0, 2, 250, "OK", "", IDABORT, ""},
    {"OnlySpacesRefused", "", 0, 2, 250, "_ _ OK", "  ", IDABORT, ""},
    {"CancelWritesNothing", "old", 0, 2, 250, "new Cancel", "oldnew", IDCANCEL, "old"},
};

class KeyboardKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyboardKeys, TypesAndChecks)
{
    const KeyCase& c = GetParam();
    CHMIKeyBoardDlg dlg;
    dlg.m_nCharRule = c.rule;
    dlg.m_nCase = c.caseMode;
    dlg.m_nMaxLength = c.maxLength;
    dlg.SetText(c.start);
    QString shown;
    WhenOpen(dlg, [&] {
        std::string keys = c.keys;
        // The last word is cut off so that the box can be read before OK or Cancel ends the
        // dialog: "c1 OK" becomes c1 and OK. A lone OK has no space, so nothing is pressed before
        // the read.
        const auto last = keys.rfind(' ');
        const std::string end = last == std::string::npos ? keys : keys.substr(last + 1);
        const bool closes = end == "OK" || end == "Cancel";
        // The temporary string from substr lives until the end of this statement, so its c_str
        // stays valid for the whole call of Press.
        Press(dlg, closes ? (last == std::string::npos ? "" : keys.substr(0, last).c_str()) : keys.c_str());
        shown = Edit(dlg)->text();
        if (closes)
            Press(dlg, end.c_str());
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(shown, QString(c.shown));
    // After IDABORT the text is not compared, so the last field of those rows is not checked.
    if (c.result == IDOK || c.result == IDCANCEL)
        EXPECT_EQ(dlg.m_strText, c.text);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyboardKeys, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardDialog, CaptionsFollowShiftAndTheRule)
{
    CHMIKeyBoardDlg dlg;
    WhenOpen(dlg, [&] {
        auto caption = [&](UINT id) { return static_cast<QAbstractButton*>(dlg.GetDlgItem(int(id))->GetWidget())->text(); };
        EXPECT_EQ(caption(3002), "1");
        EXPECT_EQ(caption(CHMIKeyBoardDlg::kIdShiftLeft), "SHIFT");
        Press(dlg, "S");
        EXPECT_EQ(caption(3002), "!");
        EXPECT_EQ(caption(3008), "&&"); // one ampersand on the face
        EXPECT_EQ(caption(CHMIKeyBoardDlg::kIdShiftLeft), "*SHIFT*");
        // Only the left Shift was clicked, yet both Shift keys must show the state.
        EXPECT_EQ(caption(CHMIKeyBoardDlg::kIdShiftRight), "*SHIFT*");
        SaveShot(dlg, "keyboard-140-shift.png");
        Press(dlg, "S");
        EXPECT_EQ(caption(3002), "1");
    });
    dlg.DoModal();
    CHMIKeyBoardDlg ruled;
    ruled.m_nCharRule = 1;
    // KeyCaption takes the key's position in the layer, not its control id, and works here without
    // an open window.
    EXPECT_EQ(ruled.KeyCaption(11), " "); // "-"
    EXPECT_EQ(ruled.KeyCaption(13), "q");
}

TEST_F(KeyboardDialog, LengthMessageAndMinimum)
{
    CHMIKeyBoardDlg dlg;
    dlg.m_nMinLength = 3;
    dlg.SetText("ab");
    WhenOpen(dlg, [&] {
        Press(dlg, "OK");
        // Two characters are below the minimum of three; the c pressed next makes abc, which
        // passes.
        EXPECT_FALSE(dlg.HasEnded());
        Press(dlg, "c OK");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, "abc");
}

TEST_F(KeyboardDialog, HistoryRefusesPrefixesEitherWayWithoutCase)
{
    CHMIKeyBoardDlg dlg;
    // An empty entry is a prefix of any text, so it has to be skipped or it would refuse every
    // input; the check with x below covers this.
    const std::vector<CString> history = {"", "Secret1"};
    // Here the new text is a prefix of the entry Secret1; in the next line the entry is a prefix
    // of the new text.
    EXPECT_TRUE(dlg.IsInHistory("SECRET", history));
    EXPECT_TRUE(dlg.IsInHistory("secret123", history));
    EXPECT_FALSE(dlg.IsInHistory("sacred", history));
    EXPECT_FALSE(dlg.IsInHistory("x", {""}));
    dlg.m_arrHistory = history;
    dlg.SetText("secret1x");
    WhenOpen(dlg, [&] {
        // secret1x begins with Secret1 when case is ignored, so OK leaves the dialog open.
        Press(dlg, "OK");
        EXPECT_FALSE(dlg.HasEnded());
        Press(dlg, "X new OK");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, "new");
}

TEST_F(KeyboardDialog, NoSpacesHidesTheBarAndStripsTypedSpaces)
{
    CHMIKeyBoardDlg dlg;
    dlg.SetAllowSpaces(FALSE);
    dlg.SetText("a b");
    EXPECT_EQ(dlg.m_strText, "ab");
    WhenOpen(dlg, [&] {
        EXPECT_FALSE(dlg.m_btnSpace.GetWidget()->isVisible());
        // The text box sits 6 pixels above where the space bar was, and OK stays inside
        const QRect bar = dlg.m_btnSpace.GetWidget()->geometry();
        EXPECT_EQ(dlg.GetDlgItem(CHMIKeyBoardDlg::kIdGroup)->GetWidget()->geometry().top(), bar.top() - 6);
        EXPECT_LE(dlg.GetDlgItem(IDOK)->GetWidget()->geometry().bottom(), dlg.GetWidget()->height());
        // The text is set on the edit box directly, past the keys, so the spaces must be stripped
        // when the box changes.
        Edit(dlg)->setText("c d e");
        EXPECT_EQ(Edit(dlg)->text(), "cde");
        SaveShot(dlg, "keyboard-140-nospace.png");
        Press(dlg, "OK");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, "cde");
}

TEST_F(KeyboardDialog, MaskedTextAndShowSwitch)
{
    CHMIKeyBoardDlg dlg;
    dlg.m_bShowText = FALSE;
    WhenOpen(dlg, [&] {
        EXPECT_EQ(Edit(dlg)->echoMode(), QLineEdit::Password);
        dlg.OnShowText();
        EXPECT_EQ(Edit(dlg)->echoMode(), QLineEdit::Normal);
    });
    dlg.DoModal();
}

TEST_F(KeyboardDialog, PhysicalShiftFlipsTheLayerWhileHeld)
{
    bool held = false;
    CHMIKeyBoardDlg::SetShiftKeyReader([&] { return held; });
    CHMIKeyBoardDlg dlg;
    bool shiftedWhileHeld = false, backAfterRelease = false;
    WhenOpen(dlg, [&] {
        held = true;
        // qWaitFor keeps events running, which gives the dialog time to notice the changed reader;
        // it gives up after 2 seconds.
        shiftedWhileHeld = QTest::qWaitFor([&] { return dlg.m_bShift == TRUE; }, 2000);
        held = false;
        backAfterRelease = QTest::qWaitFor([&] { return dlg.m_bShift == FALSE; }, 2000);
        Press(dlg, "Cancel");
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(shiftedWhileHeld);
    EXPECT_TRUE(backAfterRelease);
}

TEST_F(KeyboardDialog, CountdownShowsInTheTitleAndAborts)
{
    CHMIKeyBoardDlg dlg;
    dlg.m_nCloseSeconds = 1;
    dlg.SetText("typed");
    // WhenOpen is not used here: it would itself end the dialog with IDABORT and hide a countdown
    // that never fired.
    CString title;
    // Nothing ends the dialog but its own countdown
    win::OnNextModal([&](CWnd*) { dlg.GetWindowText(title); });
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    EXPECT_EQ(title, "KeyBoard - Dialog will close in 1 seconds");
}

TEST_F(KeyboardDialog, TypingOnARealKeyboardUnderRuleOneDropsSpecials)
{
    CHMIKeyBoardDlg dlg;
    dlg.m_nCharRule = 1;
    WhenOpen(dlg, [&] {
        QTest::keyClicks(Edit(dlg), "a-b");
        EXPECT_EQ(Edit(dlg)->text(), "ab");
        // Return in the edit box acts as OK, as the IDOK below shows.
        QTest::keyClick(Edit(dlg), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strText, "ab");
}

TEST_F(KeyboardDialog, SettersApplyCaseAndSpacesToTheText)
{
    CHMIKeyBoardDlg dlg;
    dlg.SetText("Tank 1");
    EXPECT_EQ(dlg.m_strText, "Tank 1");
    dlg.SetCaseMode(0);
    EXPECT_EQ(dlg.m_strText, "TANK 1");
    // The setters rework the text already held: TANK 1 becomes tank 1, and forbidding spaces then
    // leaves tank1.
    dlg.SetCaseMode(1);
    dlg.SetAllowSpaces(FALSE);
    EXPECT_EQ(dlg.m_strText, "tank1");
}

TEST_F(KeyboardDialog, Renders)
{
    CHMIKeyBoardDlg dlg;
    dlg.SetText("Pump 3");
    WhenOpen(dlg, [&] { SaveShot(dlg, "keyboard-140.png"); });
    dlg.DoModal();
}

} // namespace

TEST_F(KeyboardDialog, OpensWhereItsCallerPlacedIt)
{
    CHMIKeyBoardDlg placed;
    placed.m_nLeft = 30;
    placed.m_nTop = 40;
    CRect at;
    WhenOpen(placed, [&] { placed.GetWindowRect(&at); });
    placed.DoModal();
    EXPECT_EQ(at.left, 30);
    EXPECT_EQ(at.top, 40);
    // Without a place of its own it opens centred
    CHMIKeyBoardDlg centred;
    WhenOpen(centred, [&] { centred.GetWindowRect(&at); });
    centred.DoModal();
    // Only shows that the left edge is not the 30 of the placed dialog; the exact centre is not
    // checked.
    EXPECT_NE(at.left, 30);
}
