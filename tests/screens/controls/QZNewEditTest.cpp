/*
 * Tests an edit control whose mask puts fixed literals before and after the text the user may
 * change. The first tests use the control without a window and check how a mask is split and how
 * positions in the whole text map to indexes of the input. The later ones create it on a host
 * window and drive it with keys, clicks, the clipboard and messages, then compare text, selection,
 * beeps and notifications. Unless a test speaks of the input, positions count the literals too: in
 * "$12.00" the input runs from 1 to 3.
 */
#include "ControlsTestSupport.h"

#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Clipboard.h"
#include "screens/controls/QZNewEdit.h"

#include <QClipboard>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// --- the mask, on a control without a window -----------------------------------------------

struct MaskCase {
    const char* mask;
    BOOL ok;
    const char* prefix; // the parts afterwards (the previous mask's when refused)
    const char* suffix;
};

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, SplitsIntoPrefixAndSuffixOrKeepsThePreviousMask)
{
    const MaskCase& c = GetParam();
    CQZNewEdit edit;
    // A known mask and input come first, so that a refused mask can be told from an accepted one
    // by what is left of them.
    ASSERT_TRUE(edit.SetMask("<#>"));
    edit.InsertText("typed", 0);
    EXPECT_EQ(edit.SetMask(c.mask), c.ok);
    EXPECT_STREQ(edit.GetMask(), c.ok ? c.mask : "<#>");
    EXPECT_STREQ(edit.GetPrefixText(), c.prefix);
    EXPECT_STREQ(edit.GetSuffixText(), c.suffix);
    // An empty mask or one without "#" is refused before anything changes; any other mask
    // empties the input, even one refused for lack of a placeholder
    const bool untouched = CString(c.mask).Find('#') < 0;
    // So "abc" leaves "typed" in place, while "a##b" is refused too but leaves the input empty.
    EXPECT_STREQ(edit.GetInputText(), untouched ? "typed" : "");
}

// A doubled "#" stands for a literal one and a single "#" is the placeholder. In "##x#" the first
// pair gives the literal, "x" follows and the last "#" is the placeholder, hence the prefix "#x".
INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         ::testing::Values(MaskCase{"$#.00", TRUE, "$", ".00"}, MaskCase{"#", TRUE, "", ""},
                                           MaskCase{"##x#", TRUE, "#x", ""}, MaskCase{"x#y##", TRUE, "x", "y#"},
                                           MaskCase{"a#b#c", TRUE, "a", "bc"},  // a second placeholder is dropped
                                           MaskCase{"a##b", FALSE, "<", ">"},   // every "#" doubled
                                           MaskCase{"", FALSE, "<", ">"}, MaskCase{"abc", FALSE, "<", ">"}));

// --- positions: mask "ab#cd" with the input "xyz", so P = 2 and N = 3 ---------------------------

TEST(NewEditPositions, TableOverTheWholeText)
{
    CQZNewEdit edit;
    ASSERT_TRUE(edit.SetMask("ab#cd"));
    edit.InsertText("xyz", 0);
    struct Row {
        int pos;
        BOOL inputChar, inputPos;
        int index, next, prev;
    };
    // The whole text is "abxyzcd". Positions 2 to 4 hold input characters; 5 is the end of the
    // input, where the caret may stand but no character belongs to the input. Next and previous
    // both pull a position outside 2 to 5 to the nearer end, even for -1 and 9, which lie outside
    // the text.
    const Row rows[] = {
        {-1, FALSE, FALSE, -1, 2, 2}, {0, FALSE, FALSE, -1, 2, 2}, {1, FALSE, FALSE, -1, 2, 2},
        {2, TRUE, TRUE, 0, 2, 2},     {4, TRUE, TRUE, 2, 4, 4},    {5, FALSE, TRUE, 3, 5, 5},
        {6, FALSE, FALSE, -1, 5, 5},  {7, FALSE, FALSE, -1, 5, 5}, {9, FALSE, FALSE, -1, 5, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pos);
        EXPECT_EQ(edit.IsInputChar(r.pos), r.inputChar);
        EXPECT_EQ(edit.IsInputPosition(r.pos), r.inputPos);
        EXPECT_EQ(edit.ToInputIndex(r.pos), r.index);
        EXPECT_EQ(edit.NextInputPosition(r.pos), r.next);
        EXPECT_EQ(edit.PrevInputPosition(r.pos), r.prev);
    }
    // The way back adds the prefix length of 2. Index 3, the end of the input, is still valid and
    // gives 5; index 4 is past it and gives -1.
    const std::pair<int, int> display[] = {{-1, -1}, {0, 2}, {3, 5}, {4, -1}};
    for (auto [index, pos] : display)
        EXPECT_EQ(edit.ToDisplayPosition(index), pos) << index;
    EXPECT_STREQ(edit.GetFullText(), "abxyzcd");
}

TEST(NewEditPositions, EditingOperationsWithoutAWindow)
{
    CQZNewEdit edit;
    ASSERT_TRUE(edit.SetMask("ab#cd"));
    edit.InsertText("xyz", 0);
    EXPECT_EQ(edit.InsertCharAt(0, 'q'), 2); // a literal position takes the first input position
    EXPECT_STREQ(edit.GetInputText(), "qxyz");
    // Position 3 is input index 1, so the "x" of "qxyz" is the one replaced.
    EXPECT_EQ(edit.ReplaceCharAt(3, 'X'), 3);
    EXPECT_EQ(edit.ReplaceCharAt(6, 'Z'), -1); // the end of the input has no character to replace
    EXPECT_STREQ(edit.GetInputText(), "qXyz");
    // The text is now "abqXyzcd", so 0 to 7 spans the prefix, all four input characters and the
    // "c". Only the four are removed and counted.
    int start = 0, end = 7;
    EXPECT_EQ(edit.DeleteRange(start, end), 4); // the literals stay
    EXPECT_STREQ(edit.GetFullText(), "abcd");
    // The input is empty here, so index 1 lies past its end and the insertion is refused.
    EXPECT_FALSE(edit.InsertText("v", 1));
    edit.SetInsertMode(0);
    edit.InsertText("uvw", 0);
    // At index 2 of "uvw" the "1" replaces the "w" and the "2" is appended.
    EXPECT_TRUE(edit.InsertText("12", 2)); // overwrite grows the input past its end
    EXPECT_STREQ(edit.GetInputText(), "uv12");
}

// --- the control on a window, driven by the keyboard and the mouse --------------------------

class NewEditTest : public ::testing::Test {
protected:
    // The order matters: the limit is set first so that it already holds for the initial input,
    // and the mask goes before the input because setting a mask empties it. The recorded
    // notifications are cleared last, so a test sees only those it causes itself.
    void Make(const char* mask, const char* input = "", DWORD style = 0, int limit = 0)
    {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | style, CRect(10, 10, 410, 40), &host, 1001));
        if (limit)
            edit.LimitText(limit);
        ASSERT_TRUE(edit.SetMask(mask));
        edit.InsertText(input, 0);
        host.codes.clear();
    }
    QLineEdit* Line() { return LineOf(edit); }
    CString Text()
    {
        CString s;
        edit.GetWindowText(s);
        return s;
    }
    // Two equal numbers mean a caret without a selection, which is how the tests check the caret.
    std::pair<int, int> Sel()
    {
        int s = 0, e = 0;
        edit.GetSel(s, e);
        return {s, e};
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Line(), key, mods); }
    // Clicks where the line edit puts the caret at the position
    void ClickAt(int pos)
    {
        // Tries the pixels from the left until the line edit itself maps one to the wanted
        // position, so the tests need no character widths and do not depend on the font.
        QLineEdit* l = Line();
        for (int x = 0; x < l->width(); ++x)
            if (l->cursorPositionAt(QPoint(x, l->height() / 2)) == pos) {
                QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, QPoint(x, l->height() / 2));
                return;
            }
        ADD_FAILURE() << "no place for position " << pos;
    }

    // Members are destroyed in reverse order, so the host is still there when the edit that lives
    // on it goes.
    NotifyHost host;
    CQZNewEdit edit;
    // Counts from before Make onwards, so a beep while the control is being set up would show in
    // the totals as well.
    BeepCounter beeper;
};

struct TypeCase {
    const char* input;
    // Positions in the whole text with its literals; equal values place the caret only.
    int selStart, selEnd;
    // 1 inserts, 0 overwrites.
    int insert;
    const char* keys;
    const char* shown;
    int caret;
    int beeps;
};

class NewEditTyping : public NewEditTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(NewEditTyping, TypesIntoTheInputOnly)
{
    const TypeCase& c = GetParam();
    Make("$#.00", c.input);
    edit.SetInsertMode(c.insert);
    edit.SetSel(c.selStart, c.selEnd);
    QTest::keyClicks(Line(), c.keys);
    EXPECT_STREQ(Text(), c.shown);
    EXPECT_EQ(Sel(), std::make_pair(c.caret, c.caret));
    EXPECT_EQ(beeper.beeps, c.beeps);
}

// With a selection the typed character replaces only the input part of it: in "$12.00" the range 0
// to 2 covers "$1", so "7" gives "$72.00". Overwrite mode does not take a further character then:
// "$123.00" with 1 to 3 selected becomes "$93.00" and keeps the 3. The range 3 to 6 is just ".00",
// so nothing is typed and the caret goes to the end of the input.
INSTANTIATE_TEST_SUITE_P(
    Typing, NewEditTyping,
    ::testing::Values(TypeCase{"", 1, 1, 1, "12", "$12.00", 3, 0},     // the first example
                      TypeCase{"13", 2, 2, 1, "2", "$123.00", 3, 0},   // insert in the middle
                      TypeCase{"12", 0, 0, 1, "5", "$12.00", 1, 1},    // in the prefix: beep, caret to the input
                      TypeCase{"12", 5, 5, 1, "5", "$12.00", 3, 1},    // in the suffix: beep, caret to the input
                      TypeCase{"123", 1, 1, 0, "9", "$923.00", 2, 0},  // overwrite
                      TypeCase{"123", 4, 4, 0, "9", "$123.00", 4, 1},  // overwrite at the end is refused
                      TypeCase{"123", 1, 3, 0, "9", "$93.00", 2, 0},   // a selection is replaced, inserting
                      TypeCase{"12", 0, 2, 1, "7", "$72.00", 2, 0},    // a selection over the prefix too
                      TypeCase{"12", 3, 6, 1, "7", "$12.00", 3, 1}));  // a selection of literals only

TEST_F(NewEditTest, InsertKeyTogglesOverwriteSoThatTypingAppendsAgain)
{
    Make("$#.00", "12");
    edit.SetInsertMode(0);
    edit.SetSel(3, 3);
    QTest::keyClicks(Line(), "3");
    EXPECT_EQ(beeper.beeps, 1);
    // The refused key left the caret at the end of the input, so after the switch to insert mode
    // the same key is accepted there.
    Key(Qt::Key_Insert);
    EXPECT_EQ(edit.GetInsertMode(), 1);
    QTest::keyClicks(Line(), "3");
    EXPECT_STREQ(Text(), "$123.00");
}

TEST_F(NewEditTest, NumberStyleRefusesOtherCharacters)
{
    Make("No. #", "12", ES_NUMBER);
    edit.SetSel(6, 6);
    // The letter is dropped and the digit behind it still arrives. The letters in the prefix show
    // that the style limits the input and not the literals.
    QTest::keyClicks(Line(), "a3");
    EXPECT_STREQ(Text(), "No. 123");
    SetClipboardText("45");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_STREQ(Text(), "No. 12345");
}

TEST_F(NewEditTest, TabbingInPutsTheCaretOnTheInput)
{
    CEdit before;
    ASSERT_TRUE(before.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 50, 200, 80), &host, 1002));
    Make("$#.00", "12");
    // Qt's tab chain follows creation order: the masked edit comes after the plain one
    before.SetFocus();
    QTest::keyClick(before.GetWidget(), Qt::Key_Tab);
    ASSERT_EQ(CWnd::GetFocus(), &edit);
    // The caret stands at 1, behind the "$" and before the first input character, with nothing
    // selected.
    EXPECT_EQ(Sel(), std::make_pair(1, 1));
}

TEST_F(NewEditTest, CaretKeysKeepTheCaretInTheInput)
{
    Make("$#.00", "12");
    struct Row {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::pair<int, int> sel;
    };
    // The input of "$12.00" runs from 1 to 3, so Home stops at 1 instead of 0 and End at 3 instead
    // of 6. Only the row with Shift gets into the suffix.
    const Row rows[] = {
        {2, Qt::Key_Home, Qt::NoModifier, {1, 1}},   {1, Qt::Key_End, Qt::NoModifier, {3, 3}},
        {1, Qt::Key_Left, Qt::NoModifier, {1, 1}},   {3, Qt::Key_Right, Qt::NoModifier, {3, 3}},
        {1, Qt::Key_Right, Qt::NoModifier, {2, 2}},  {2, Qt::Key_Up, Qt::NoModifier, {2, 2}},
        {1, Qt::Key_End, Qt::ShiftModifier, {1, 6}}, // selecting is left alone
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.from << " key " << r.key);
        edit.SetSel(r.from, r.from);
        Key(r.key, r.mods);
        EXPECT_EQ(Sel(), r.sel);
    }
}

TEST_F(NewEditTest, ClicksIntoPrefixOrSuffixGoToTheStartOfTheInput)
{
    Make("$#.00", "1234");
    const std::pair<int, int> rows[] = {{0, 1}, {6, 1}, {8, 1}, {3, 3}, {5, 5}};
    for (auto [clicked, caret] : rows) {
        // No row expects the caret at 2, so a click that did nothing cannot pass for a correct
        // one.
        edit.SetSel(2, 2);
        ClickAt(clicked);
        EXPECT_EQ(Sel(), std::make_pair(caret, caret)) << clicked;
    }
}

TEST_F(NewEditTest, BackspaceAndDeleteAtTheEdges)
{
    struct Row {
        int selStart, selEnd;
        Qt::Key key;
        const char* shown;
        int caret;
    };
    // A selection of literals alone acts like a caret at the nearest input edge. Backspace on 3 to
    // 6, the ".00", works from 3 and takes the "2"; Delete on 0 to 1, the "$", works from 1 and
    // takes the "1".
    const Row rows[] = {
        {1, 1, Qt::Key_Backspace, "$12.00", 1}, // right after the prefix: nothing
        {3, 3, Qt::Key_Backspace, "$1.00", 2},
        {2, 2, Qt::Key_Backspace, "$2.00", 1},
        {0, 2, Qt::Key_Backspace, "$2.00", 1},  // the literal in the selection stays
        {3, 6, Qt::Key_Backspace, "$1.00", 2},  // literals only: slides left onto the input
        {3, 3, Qt::Key_Delete, "$12.00", 3},    // at the end of the input: nothing
        {1, 1, Qt::Key_Delete, "$2.00", 1},
        {0, 1, Qt::Key_Delete, "$2.00", 1},     // the prefix: slides right onto the input
    };
    Make("$#.00");
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.selStart << "-" << r.selEnd << " key " << r.key);
        // Text set from outside replaces the input and keeps the mask, so each row starts again
        // from "$12.00".
        edit.SetWindowText("12");
        edit.SetSel(r.selStart, r.selEnd);
        Key(r.key);
        EXPECT_STREQ(Text(), r.shown);
        EXPECT_EQ(Sel(), std::make_pair(r.caret, r.caret));
    }
}

TEST_F(NewEditTest, CarriageReturnAndLineFeedAreOneUnit)
{
    Make("#", "", ES_MULTILINE | ES_WANTRETURN);
    QTest::keyClicks(Line(), "a");
    Key(Qt::Key_Return);
    EXPECT_STREQ(edit.GetInputText(), "a\r\n");
    // The pair is one keystroke but still two characters, so the caret moves from 1 to 3.
    EXPECT_EQ(Sel(), std::make_pair(3, 3));
    Key(Qt::Key_Backspace);
    EXPECT_STREQ(edit.GetInputText(), "a");
    EXPECT_EQ(Sel(), std::make_pair(1, 1));

    // Delete before the pair, and a selection that ends inside it
    const std::pair<int, int> ranges[] = {{1, 1}, {1, 2}, {2, 3}};
    for (auto [s, e] : ranges) {
        edit.SetWindowText("a\r\nb");
        edit.SetSel(s, e);
        // The range 1 to 2 covers only the carriage return and 2 to 3 only the line feed. In both
        // cases the whole pair goes, so that no half of it stays in the input.
        Key(s == e ? Qt::Key_Delete : Qt::Key_Backspace);
        EXPECT_STREQ(edit.GetInputText(), "ab") << s << "-" << e;
    }
}

TEST_F(NewEditTest, EnterCountsAsInputOnlyInMultiLineControls)
{
    Make("#", "a", ES_MULTILINE); // without ES_WANTRETURN only Ctrl+Enter types the pair
    edit.SetSel(1, 1);
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_STREQ(edit.GetInputText(), "a\r\n");
    edit.DestroyWindow();

    CQZNewEdit single;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 80), &host, 1002));
    single.SetWindowText("a");
    single.SetSel(1, 1);
    // A single-line control ignores Enter with and without Ctrl.
    QTest::keyClick(LineOf(single), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(LineOf(single), Qt::Key_Return);
    EXPECT_STREQ(single.GetInputText(), "a");
}

TEST_F(NewEditTest, TextLimitKeepsTheLastAcceptedInput)
{
    Make("$#.00", "abc", 0, 3);
    EXPECT_STREQ(Text(), "$abc.00"); // the literals do not count
    edit.SetSel(4, 4);
    QTest::keyClicks(Line(), "d");
    EXPECT_STREQ(Text(), "$abc.00");
    EXPECT_EQ(Sel(), std::make_pair(4, 4));
    // The result is TRUE although the limit keeps the input at "abc", so it does not tell whether
    // the text was taken.
    EXPECT_TRUE(edit.InsertText("xyz", 1));
    EXPECT_STREQ(edit.GetInputText(), "abc");

    // Each control falls back to its own last input, whatever another one holds
    CQZNewEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 80), &host, 1002));
    other.SetWindowText("other text");
    edit.InsertText("q", 0);
    EXPECT_STREQ(edit.GetInputText(), "abc");
}

struct PasteCase {
    const char* mask;
    // 0 leaves the control without a limit, since Make then skips the call.
    int limit;
    const char* input;
    int selStart, selEnd;
    const char* clip;
    const char* shown;
    int caret;
};

class NewEditPaste : public NewEditTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(NewEditPaste, PastedTextBecomesInputWithinTheLimit)
{
    const PasteCase& c = GetParam();
    Make(c.mask, c.input, 0, c.limit);
    ASSERT_TRUE(SetClipboardText(c.clip));
    edit.SetSel(c.selStart, c.selEnd);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_STREQ(Text(), c.shown);
    EXPECT_EQ(Sel(), std::make_pair(c.caret, c.caret));
}

// The caret stays where the pasted text begins: "34" at 2 gives "$1342.00" with the caret still at
// 2. Unlike typing, pasting counts the literals towards the limit: of 8 characters "$" and ".00"
// use 4, so only "1234" fits. What does not fit is cut off and the rest is kept.
INSTANTIATE_TEST_SUITE_P(
    Paste, NewEditPaste,
    ::testing::Values(PasteCase{"$#.00", 0, "12", 2, 2, "34", "$1342.00", 2},
                      PasteCase{"$#.00", 0, "12", 0, 6, "7", "$7.00", 1},        // over the whole text
                      PasteCase{"$#.00", 0, "12", 1, 3, "9", "$9.00", 1},        // over the input
                      PasteCase{"$#.00", 0, "", 1, 1, "5.00", "$5.00.00", 1},    // a suffix of its own stays
                      PasteCase{"#", 5, "ab", 2, 2, "cdefgh", "abcde", 2},       // runs past the limit
                      PasteCase{"$#.00", 8, "1", 2, 2, "23456", "$1234.00", 2})); // the limit covers the literals

TEST_F(NewEditTest, CutCopyAndClear)
{
    Make("$#.00");
    struct Row {
        int selStart, selEnd;
        int action; // 0 Ctrl+X, 1 Shift+Delete, 2 Ctrl+C, 3 Ctrl+Insert, 4 WM_CLEAR
        const char* shown;
        const char* clip;
    };
    // Copying takes the selection with its literals, while removing touches the input only:
    // cutting 0 to 3 puts "$12" on the clipboard and leaves "$.00".
    const Row rows[] = {
        {0, 3, 0, "$.00", "$12"}, {1, 2, 1, "$2.00", "1"}, {1, 3, 2, "$12.00", "12"},
        {2, 6, 3, "$12.00", "2.00"}, {1, 2, 4, "$2.00", "old"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.action);
        edit.SetWindowText("12");
        // A marker that shows whether the action wrote to the clipboard; after WM_CLEAR it must
        // still be there.
        SetClipboardText("old");
        edit.SetSel(r.selStart, r.selEnd);
        switch (r.action) {
        case 0: Key(Qt::Key_X, Qt::ControlModifier); break;
        case 1: Key(Qt::Key_Delete, Qt::ShiftModifier); break;
        case 2: Key(Qt::Key_C, Qt::ControlModifier); break;
        case 3: Key(Qt::Key_Insert, Qt::ControlModifier); break;
        default: EXPECT_EQ(edit.SendMessage(WM_CLEAR), 0); break;
        }
        EXPECT_STREQ(Text(), r.shown);
        EXPECT_STREQ(GetClipboardText(), r.clip);
    }
}

TEST_F(NewEditTest, ChangeNotificationsForTypingButNotForTextFromOutside)
{
    Make("$#.00");
    edit.SetWindowText("12");
    EXPECT_STREQ(Text(), "$12.00");
    EXPECT_GT(host.Count(EN_UPDATE), 0);
    EXPECT_EQ(host.Count(EN_CHANGE), 0);
    // The update notifications account for every code received, so the host got no other kind.
    EXPECT_EQ(host.codes.size(), size_t(host.Count(EN_UPDATE)));

    host.codes.clear();
    edit.SetSel(3, 3);
    QTest::keyClicks(Line(), "3");
    EXPECT_STREQ(Text(), "$123.00");
    EXPECT_GT(host.Count(EN_CHANGE), 0);
    EXPECT_EQ(host.Count(EN_CHANGE), host.Count(EN_UPDATE)); // one of each per text the control sets
}

TEST_F(NewEditTest, SubclassedEditTakesItsTextAsInput)
{
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 200, 80), &host, 1003));
    plain.SetWindowText("42");
    CQZNewEdit masked; // as a dialog member bound to its control
    // The mask is still the plain "#" at this point, so the whole text of the existing control
    // becomes input and there are no literals.
    ASSERT_TRUE(masked.SubclassDlgItem(1003, &host));
    EXPECT_STREQ(masked.GetInputText(), "42");
    EXPECT_STREQ(masked.GetPrefixText(), "");
    ASSERT_TRUE(masked.SetMask("<#>"));
    // Setting a mask empties the input, so the "42" taken over is gone and only the literals are
    // left.
    EXPECT_STREQ(masked.GetFullText(), "<>");
    CString shown;
    masked.GetWindowText(shown);
    EXPECT_STREQ(shown, "<>");
}

TEST_F(NewEditTest, TooltipTextAndOwnFontCopy)
{
    CQZNewEdit early;
    early.SetTooltipText("lost"); // no tooltip before the window
    EXPECT_STREQ(early.GetTooltipText(), "");

    Make("#");
    edit.SetTooltipText("Setpoint");
    EXPECT_EQ(Line()->toolTip(), QString("Setpoint"));
    TOOLINFO ti;
    ASSERT_TRUE(edit.GetToolTip().GetToolInfo(ti, &edit, 1));
    // The area of the tooltip is counted from the control's own corner: 10 to 410 by 10 to 40 on
    // the host becomes 400 by 30. It must follow a later change of size.
    EXPECT_EQ(CRect(ti.rect), CRect(0, 0, 400, 30));
    edit.MoveWindow(10, 10, 300, 24);
    ASSERT_TRUE(edit.GetToolTip().GetToolInfo(ti, &edit, 1));
    EXPECT_EQ(CRect(ti.rect), CRect(0, 0, 300, 24));

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(140, "Arial"));
    edit.SetFont(&font);
    LOGFONT mine{}, theirs{};
    ASSERT_TRUE(edit.GetOwnFont().GetLogFont(&mine));
    font.GetLogFont(&theirs);
    EXPECT_EQ(mine.lfHeight, theirs.lfHeight);
    // Same height but another handle: the control holds a copy and does not share the caller's
    // font.
    EXPECT_NE(edit.GetOwnFont().GetSafeHandle(), font.GetSafeHandle());
    edit.DestroyWindow();
    EXPECT_EQ(edit.GetToolTip().GetSafeHwnd(), nullptr);
}

// --- colours --------------------------------------------------------------------------------

bool HasColourNear(const QImage& img, QColor want, int tolerance)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            // Smoothed text may hardly contain the exact colour, so the differences of the three
            // channels are added up and compared with the tolerance. For yellow and 60, (240, 240,
            // 30) just passes with 15 + 15 + 30.
            if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) <= tolerance)
                return true;
        }
    return false;
}

TEST_F(NewEditTest, PaintsWithItsOwnColours)
{
    Make("$#.00", "8888");
    edit.SetBackColor(RGB(0, 0, 160));
    edit.SetTextColor(RGB(255, 255, 0));
    const QImage img = Line()->grab().toImage();
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QM_TEST_OUTPUT_DIR "/screens_controls_newedit.png");
    // Sampled near the right edge, where the short text does not reach; the text colour is then
    // looked for in the left 120 columns.
    EXPECT_EQ(img.pixelColor(img.width() - 20, img.height() / 2), QColor(0, 0, 160));
    EXPECT_TRUE(HasColourNear(img.copy(0, 0, 120, img.height()), QColor(255, 255, 0), 60));
    EXPECT_EQ(edit.GetBackColor(), RGB(0, 0, 160));
}

} // namespace

namespace {

TEST_F(NewEditTest, MadeByNameAndRebuiltOnSettingChange)
{
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CQZNewEdit"));
    auto* byName = dynamic_cast<CQZNewEdit*>(made.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_STREQ(byName->GetMask(), "#");
    EXPECT_EQ(byName->GetInsertMode(), 1);

    Make("$#.00", "12");
    host.codes.clear();
    // The text comes out the same, so only the change notification shows that the control set its
    // input anew.
    edit.SendMessage(WM_SETTINGCHANGE);
    EXPECT_STREQ(Text(), "$12.00");
    EXPECT_GT(host.Count(EN_CHANGE), 0); // the input was set again
}

} // namespace
