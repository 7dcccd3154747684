// The list box shape and its list: entries with colour records that move with their strings,
// the operator's choice reported to the canvas, the bound value selecting an entry.
#include "ControlsTestSupport.h"
#include "platform/gdiplus/SysColors.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIListBoxEx.h"

#include <QListWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ctltest;

namespace {
// The cast gives null when the wrapped widget is not a QListWidget, and the tests use the result
// unchecked. The shape must already have its list box.
QListWidget* ListOf(CHMIAdvanceListBoxShape* s) { return qobject_cast<QListWidget*>(s->GetListBox()->GetWidget()); }

// Reads the texts back through the list box wrapper in index order. A shape without a list box
// gives an empty list, because the loop tests the pointer before it asks for the count.
QStringList Entries(CHMIAdvanceListBoxShape* s)
{
    QStringList out;
    CHMILISTBOXEx* l = s->GetListBox();
    for (int i = 0; l && i < l->GetCount(); ++i) {
        CString t;
        l->GetText(i, t);
        out << QString::fromLatin1(t.GetString());
    }
    return out;
}

// The point is in viewport coordinates, so it belongs with l->viewport(), not with the list widget
// itself.
QPoint CentreOf(QListWidget* l, int row) { return l->visualItemRect(l->item(row)).center(); }
}  // namespace

TEST(HMIAdvanceListBoxShape, NewShapeAndItsEntries)
{
    Screen s;
    auto* shape = s.Add<CHMIAdvanceListBoxShape>(QZPRect(20, 20, 220, 160));
    ASSERT_NE(shape->GetListBox(), nullptr);
    EXPECT_EQ(shape->GetType(), 611u);
    // The mask keeps the low word, where the list box's own style bits are. The general window
    // styles in the high word may vary without failing the check.
    EXPECT_EQ(shape->GetListBox()->GetStyle() & 0xFFFF, 0x0161u) << "owner-drawn, variable height";
    EXPECT_EQ(Entries(shape), QStringList({"List item0", "List item1", "List item2", "List item3"}));
    // -1 means that no entry is selected: a new shape has four entries but no choice yet.
    EXPECT_EQ(shape->GetCurrentValue(), -1.0);
    BOOL bound = FALSE;
    EXPECT_TRUE(shape->GetPropBoolValue(bound, P_ID_VALUE_BOUND) && bound);

    // The text is split at CR LF, each piece is trimmed and blank pieces are dropped. " a \r\n\r\n
    // b" splits into " a ", "" and " b", which leaves "a" and "b". Equal entries are both kept,
    // and a lone LF does not separate, so "one\ntwo" stays one entry.
    const struct {
        const char* text;
        QStringList entries;
    } cases[] = {
        {"", {}},
        {" a \r\n\r\n b", {"a", "b"}},
        {"a\r\n\r\n  a  \r\n", {"a", "a"}},
        {"one\ntwo", {"one\ntwo"}},
    };
    for (const auto& c : cases) {
        // All cases use the same shape, so each text must replace the entries before it. The first
        // case also takes the record count from the four default entries down to zero.
        shape->PutPropStringValue(P_ID_TEXT_LINES, c.text);
        EXPECT_EQ(Entries(shape), c.entries) << c.text;
        EXPECT_EQ(shape->GetListBox()->GetRecordCount(), c.entries.size()) << c.text;
    }
    // Every entry has its record in the Windows colours and a text rectangle 2 pixels in; the
    // entry is 4 pixels higher than its text.
    shape->PutPropStringValue(P_ID_TEXT_LINES, "Pump");
    const CHMILISTBOXEx::EntryRecord* r = shape->GetListBox()->GetRecord(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->crText, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(r->crSelText, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(r->crBack, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(r->crSelBack, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(r->rcText.left, 2);
    EXPECT_EQ(r->rcText.top, 2);
    // The width depends on the font, so only a lower bound is checked.
    EXPECT_GT(r->rcText.Width(), 10);
    EXPECT_EQ(shape->GetListBox()->GetItemHeight(0), r->rcText.Height() + 4);
}

TEST(HMIAdvanceListBoxShape, RecordsMoveWithTheirEntries)
{
    Screen s;
    auto* shape = s.Add<CHMIAdvanceListBoxShape>(QZPRect(20, 20, 220, 160));
    CHMILISTBOXEx* l = shape->GetListBox();
    // Removes the default entries, so that the first AddItem returns index 0 and the returned
    // indexes match i.
    l->ResetContent();
    // A different colour for each entry shows which record stands at which index. With equal
    // colours a record left at the wrong place would go unnoticed.
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        CString t;
        t.Format("e%d", i);
        EXPECT_EQ(l->AddItem(t, 0, nullptr, colours[i], 0, "", -1, 0, 0, 0), i);
    }
    // Inserting at the front is the hardest case for the records, since all of them must shift: e0
    // with its red goes from index 0 to 1, e2 from 2 to 3.
    EXPECT_EQ(l->InsertItem(0, "first", 0, nullptr, RGB(9, 9, 9), 0, "", -1, 0, 0, 0), 0);
    const struct {
        int index;
        const char* text;
        COLORREF cr;
    } afterInsert[] = {{0, "first", RGB(9, 9, 9)}, {1, "e0", colours[0]}, {2, "e1", colours[1]}, {3, "e2", colours[2]}};
    for (const auto& c : afterInsert) {
        CString t;
        l->GetText(c.index, t);
        EXPECT_EQ(t, CString(c.text));
        ASSERT_NE(l->GetRecord(c.index), nullptr);
        EXPECT_EQ(l->GetRecord(c.index)->crText, c.cr) << c.text;
    }
    // The three entries move back to 0 to 2. If the string went without its record, index 0 would
    // still show RGB(9, 9, 9).
    l->DeleteString(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l->GetRecord(i)->crText, colours[i]);
    // Index 3 was valid before the deletion. It is now one past the end and must give null, not
    // the old last record.
    EXPECT_EQ(l->GetRecord(3), nullptr);
    EXPECT_EQ(l->InsertItem(9, "far", 0, nullptr, 0, 0, "", -1, 0, 0, 0), LB_ERR) << "refused: no record";
    EXPECT_EQ(l->GetRecordCount(), 3);
    l->DeleteString(7);  // no such entry: nothing moves
    EXPECT_EQ(l->GetRecordCount(), 3);
}

TEST(HMIAdvanceListBoxShape, OperatorChoiceReachesTheCanvas)
{
    Screen s;
    auto* shape = s.Add<CHMIAdvanceListBoxShape>(QZPRect(20, 20, 220, 160));
    QListWidget* l = ListOf(shape);
    ASSERT_TRUE(l->isEnabled()) << "enabled on a running screen";
    // Lays the entries out now, so that CentreOf has a real rectangle to take the click position
    // from.
    l->doItemsLayout();
    // One choice makes two reports, in this order: the index as the value, then the entry's text.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, CentreOf(l, 2));
    EXPECT_EQ(s.canvas.reports, (std::vector<std::string>{"value 2", "item List item2"}));
    EXPECT_EQ(shape->GetCurrentValue(), 2.0);

    s.canvas.reports.clear();
    // The key moves on from the row clicked above, 2 to 3, so this step depends on the click
    // before it.
    l->setFocus();
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(s.canvas.reports, (std::vector<std::string>{"value 3", "item List item3"}));

    // A double click reports the entry once more.
    s.canvas.reports.clear();
    // Entry 3 is already the selected one, so these reports come from the double click itself and
    // not from a change of selection.
    shape->GetListBox()->DoubleClickItem(3);
    EXPECT_EQ(s.canvas.reports, (std::vector<std::string>{"value 3", "item List item3"}));

    // An entry with an empty text reports nothing.
    s.canvas.reports.clear();
    // The empty entry goes in at index 0 and is then chosen there. Not even its index is reported.
    shape->GetListBox()->InsertSystemColorItem(0, "");
    shape->GetListBox()->ChooseItem(0);
    EXPECT_TRUE(s.canvas.reports.empty());
}

TEST(HMIAdvanceListBoxShape, BoundValueSelects)
{
    Screen s;
    auto* shape = s.Add<CHMIAdvanceListBoxShape>(QZPRect(20, 20, 220, 160));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut towards zero: 1.9 selects 1 and -0.5 selects 0. NaN and 7, which is past
    // the last index 3, clear the selection; each follows a case that selected an entry, so the
    // clearing shows. 1e300 fits no int and is expected to select the first entry.
    const struct {
        double value;
        double selected;
    } cases[] = {{1.9, 1}, {3, 3}, {-0.5, 0}, {nan, -1}, {2, 2}, {7, -1}, {1e300, 0}};
    for (const auto& c : cases) {
        shape->SetCurrentValue(c.value);
        EXPECT_EQ(shape->GetCurrentValue(), c.selected) << c.value;
    }
    EXPECT_TRUE(s.canvas.reports.empty()) << "a value from the variable is not reported back";

    // An equal value does nothing, NaN after NaN included.
    shape->SetCurrentValue(nan);
    // SetCurSel moves the selection without changing the value the shape remembers. If the second
    // NaN were acted on, the selection would fall back to -1. NaN never compares equal to itself,
    // so a plain comparison would take it for a change.
    shape->GetListBox()->SetCurSel(1);
    shape->SetCurrentValue(nan);
    EXPECT_EQ(shape->GetCurrentValue(), 1.0);
    shape->SetCurrentValue(2);
    shape->GetListBox()->SetCurSel(0);
    shape->SetCurrentValue(2);
    EXPECT_EQ(shape->GetCurrentValue(), 0.0);
    // The operator's choice is the shape's value: the variable's old value selects again.
    shape->GetListBox()->ChooseItem(3);
    // Unlike SetCurSel, ChooseItem replaces the remembered 2 with 3. Otherwise this call would
    // count as an equal value and leave entry 3 selected.
    shape->SetCurrentValue(2);
    EXPECT_EQ(shape->GetCurrentValue(), 2.0);

    s.model.SetDesignMode(TRUE);
    // This shape is never added to a screen, so it has no list to select in, and the value must be
    // accepted without effect.
    CHMIAdvanceListBoxShape loose;
    loose.SetCurrentValue(3);
    EXPECT_EQ(loose.GetCurrentValue(), -1.0) << "no window";
}

TEST(HMIAdvanceListBoxShape, BackgroundWheelAndLook)
{
    Screen s;
    auto* shape = s.Add<CHMIAdvanceListBoxShape>(QZPRect(20, 20, 220, 160));
    shape->SetBkColor(RGB(0, 128, 255));
    shape->OnPropertyChange(P_ID_BK_COLOR);
    EXPECT_EQ(shape->GetListBox()->GetBackColor(), RGB(0, 128, 255));
    // Selecting the second entry puts an unselected and a selected row into the same picture.
    shape->GetListBox()->SetCurSel(1);
    QImage img = s.Grab();
    s.Save(img, "advance_listbox.png");
    QListWidget* l = ListOf(shape);
    const QPoint origin = l->mapTo(s.parent.GetWidget(), QPoint(0, 0));
    // visualItemRect counts from the viewport, the picture from the parent window. Adding the
    // viewport's place in the list and the list's place in the parent converts one to the other.
    const QRect first = l->visualItemRect(l->item(0)).translated(origin + l->viewport()->pos());
    // The sample lies near the right edge, clear of the text, which starts at the left.
    EXPECT_EQ(img.pixelColor(first.right() - 4, first.center().y()), QColor(Qt::white)) << "entries in COLOR_WINDOW";
    EXPECT_EQ(img.pixelColor(100, 150), QColor(0, 128, 255)) << "below the entries: the shape's colour";
    const QRect second = l->visualItemRect(l->item(1)).translated(origin + l->viewport()->pos());
    const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(img.pixelColor(second.right() - 4, second.center().y()),
              QColor(GetRValue(hi), GetGValue(hi), GetBValue(hi)));

    // One wheel message scrolls one entry, whatever its distance.
    shape->PutPropStringValue(P_ID_TEXT_LINES, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\nl\r\nm\r\nn");
    // The fourteen entries must overflow the list and start at the top, or the counts below would
    // mean nothing.
    ASSERT_EQ(shape->GetListBox()->GetTopIndex(), 0);
    const QPoint at = l->viewport()->rect().center();
    // A full notch, a small part of one and three notches at once each move the list by one entry,
    // which makes 3. The upward 30 below then takes it back to 2.
    for (int delta : {-120, -15, -360}) {
        QWheelEvent down(at, l->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(l->viewport(), &down);
    }
    EXPECT_EQ(shape->GetListBox()->GetTopIndex(), 3);
    QWheelEvent up(at, l->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 30), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(l->viewport(), &up);
    EXPECT_EQ(shape->GetListBox()->GetTopIndex(), 2);

    // An empty list shows the shape's colour all over.
    shape->PutPropStringValue(P_ID_TEXT_LINES, "");
    // The rectangle of the former first row is used again, since the emptied list has no item left
    // to ask for one.
    img = s.Grab();
    EXPECT_EQ(img.pixelColor(first.center()), QColor(0, 128, 255));
}
