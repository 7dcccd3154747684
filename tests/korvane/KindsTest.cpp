// The library's kind classes that hosts and the view test for: their class records, their own
// state, their records through the screen file and the refusal of a record of a later version.
#include "TestSupport.h"

#include "korvane/QZDateTimeShape.h"
#include "korvane/QZPChartShape.h"
#include "korvane/QZPNewGridShape.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZTabShape.h"
#include "korvane/QZXNewTableShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace kvtest;

namespace {
// A row drives two tests: one makes the shape with state and sends it through the screen file, the
// other makes a default object from the name alone. So name must be the exact run-time class name.
// It also serves as the object name and the label on failures.
struct Kind {
    const char* name;
    const CRuntimeClass* base;  // the library class it is a kind of
    std::function<CQZDrawShape*()> make;  // a shape of the kind with state of its own
};

// A new row also needs a branch in OwnState. A kind without one, like CQZPNewGridShape here,
// yields an empty string on both sides, so that comparison says nothing about its state and only
// the class name and the byte comparison speak for it.
const Kind kKinds[] = {
    {"CQZPChartShape", RUNTIME_CLASS(CQZCompositeShape),
     [] {
         auto* s = new CQZPChartShape;
         s->SetChartStyle(3);
         // Chart data is indexed column first: 2 columns and 3 rows make (1, 2) the last value.
         // The table below takes the row first.
         CQZPChartData t(2, 3);
         t.SetData(1, 2, 7.5);
         t.SetColText(0, "Jan");
         t.SetRowText(2, "Pump");
         t.SetMainTitle("Flow");
         s->UpdateData(&t);
         return s;
     }},
    {"CQZDateTimeShape", RUNTIME_CLASS(CQZRectShape),
     [] {
         auto* s = new CQZDateTimeShape;
         // The half day gives the value a time part, so a record keeping whole days only would be
         // noticed.
         s->SetDateTime(COleDateTime(DATE(45292.5)));
         return s;
     }},
    {"CQZTabShape", RUNTIME_CLASS(CQZRectShape),
     [] {
         auto* s = new CQZTabShape;
         s->AddTab("Pumps");
         s->AddTab("Valves");
         // The first tab becomes active by itself, so page 1 is chosen to tell a loaded value from
         // that default.
         s->SetActiveTabPage(1);
         return s;
     }},
    {"CQZPOstrelBaseShape", RUNTIME_CLASS(CQZRectShape),
     [] {
         auto* s = new CQZPOstrelBaseShape;
         // Edit text and current text differ so that swapping the two in the record shows up.
         s->SetEditText("12");
         s->SetCurrentText("13");
         s->SetChoiceList("a;b;c");
         s->SetTopBorder(FALSE);
         s->SetAllowPrintBorder(FALSE);
         return s;
     }},
    {"QZXNewTableShape", RUNTIME_CLASS(CQZRectShape),
     [] {
         auto* s = new QZXNewTableShape;
         s->init(2, 3);
         s->SetCellText(1, 2, "end");
         s->SetChoiceText(0, 0, "yes;no");
         return s;
     }},
    {"CQZPNewGridShape", RUNTIME_CLASS(CQZRectShape), [] { return new CQZPNewGridShape; }},
};

// What a shape of each kind holds of its own, as text.
std::string OwnState(const CQZDrawShape* p)
{
    std::string out;
    // The bar closes each field, so a text that slips into its neighbour changes the result even
    // if the joined letters are the same. The chart of kKinds gives "3 2x3 7.5|Jan|Pump|Flow|".
    auto add = [&out](const CString& s) { out += std::string(s.GetString()) + "|"; };
    CString n;
    // DYNAMIC_DOWNCAST gives null for an object that is not of the class, so the chain picks the
    // branch by run-time class. If one listed class ever derives from another, the derived one
    // must be asked for first.
    if (auto* c = DYNAMIC_DOWNCAST(CQZPChartShape, p)) {
        const CQZPChartData* t = c->GetChartData();
        n.Format("%d %dx%d %g", c->GetChartStyle(), t->GetColCount(), t->GetRowCount(), t->GetData(1, 2));
        add(n);
        add(t->GetColText(0));
        add(t->GetRowText(2));
        add(t->GetMainTitle());
    } else if (auto* d = DYNAMIC_DOWNCAST(CQZDateTimeShape, p)) {
        // %g prints six significant digits, just enough for 45292.5. A finer time of day would be
        // rounded away and escape the comparison.
        n.Format("%g", double(DATE(d->GetDateTime())));
        add(n);
    } else if (auto* t = DYNAMIC_DOWNCAST(CQZTabShape, p)) {
        n.Format("%d %d", t->GetTabCount(), t->GetActiveTabPage());
        add(n);
        add(t->GetTabText(0));
        add(t->GetTabText(1));
    } else if (auto* o = DYNAMIC_DOWNCAST(CQZPOstrelBaseShape, p)) {
        auto* f = const_cast<CQZPOstrelBaseShape*>(o);
        add(f->GetEditText());
        add(f->GetCurrentText());
        add(f->GetChoiceList());
        n.Format("%d%d%d%d%d", f->GetLeftBorder(), f->GetTopBorder(), f->GetRightBorder(), f->GetBottomBorder(),
                 f->GetAllowPrintBorder());
        add(n);
    } else if (auto* tb = DYNAMIC_DOWNCAST(QZXNewTableShape, p)) {
        n.Format("%dx%d", tb->GetRows(), tb->GetColumns());
        add(n);
        add(tb->GetCellText(1, 2));
        add(tb->GetChoiceText(0, 0));
    }
    return out;
}
}

TEST(KorvaneKinds, EachKindIsMadeByItsClassNameAndKeepsItsStateThroughTheScreenFile)
{
    CQZDataModel model;
    // Filled in the order of kKinds, so states[i] belongs to kKinds[i] in the second loop.
    std::vector<std::string> states;
    int y = 0;
    for (const Kind& k : kKinds) {
        CQZDrawShape* s = k.make();
        s->Create(QZPRect(10, y, 110, y + 40), k.name);
        // The loaded model is searched by this name, so it must differ from row to row.
        s->SetObjectName(k.name);
        EXPECT_TRUE(s->IsKindOf(k.base)) << k.name;
        states.push_back(OwnState(s));
        model.InsertShape(s);
        y += 50;
    }
    const std::vector<BYTE> first = SaveModel(model);
    CQZDataModel loaded;
    LoadModel(loaded, first);
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        CQZDrawShape* s = loaded.FindCompWithName(kKinds[i].name);
        ASSERT_NE(s, nullptr) << kKinds[i].name;
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, kKinds[i].name);
        EXPECT_EQ(OwnState(s), states[i]) << kKinds[i].name;
        // Copy is a second way to lose state, so it is held to the same text. The copy never
        // enters a model, hence the unique_ptr.
        std::unique_ptr<CQZDrawShape> copy(s->Copy());
        EXPECT_EQ(OwnState(copy.get()), states[i]) << kKinds[i].name << " copy";
    }
    EXPECT_EQ(Describe(model), Describe(loaded));
    // Saving the loaded model again must give the same bytes. This catches fields that neither
    // OwnState nor Describe prints.
    const std::vector<BYTE> second = SaveModel(loaded);
    // A fatal check, because memcmp reads first.size() bytes from both buffers.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size()));
}

TEST(KorvaneKinds, ARecordOfALaterVersionIsRefusedWithTheClassNamed)
{
    // The version is found by measuring, not by a fixed offset. If the base record takes 100
    // bytes, the kind's version is the int in bytes 100 to 103. The test reads it there, raises it
    // by one, and expects the load to stop at offset 100.
    for (const Kind& k : kKinds) {
        // Its own version is the int after the record of the base class; default objects of
        // both classes have base records of one length.
        std::unique_ptr<CObject> s(CRuntimeClass::CreateObject(k.name));
        std::unique_ptr<CObject> base(k.base->CreateObject());
        ASSERT_TRUE(s && base) << k.name;
        CMemFile baseMem;
        {
            CArchive ar(&baseMem, CArchive::store);
            base->Serialize(ar);
            // Closing writes out what the archive still buffers, so it has to happen before Detach
            // takes the bytes.
            ar.Close();
        }
        const size_t at = baseMem.Detach().size();
        CMemFile mem;
        {
            CArchive ar(&mem, CArchive::store);
            s->Serialize(ar);
            ar.Close();
        }
        std::vector<BYTE> bytes = mem.Detach();
        int version = 0;
        // Copied rather than read through an int pointer, since the offset need not be aligned for
        // an int.
        std::memcpy(&version, bytes.data() + at, 4);
        // The table's record is at version 2 (cell looks and merges); the others at 1
        const int current = std::strcmp(k.name, "QZXNewTableShape") == 0 ? 2 : 1;
        EXPECT_EQ(version, current) << k.name;
        version = current + 1;
        std::memcpy(bytes.data() + at, &version, 4);
        CMemFile in(bytes.data(), UINT(bytes.size()));
        CArchive ar(&in, CArchive::load);
        // A fresh object takes the load, so nothing written earlier by s can hide a failure.
        std::unique_ptr<CObject> back(s->GetRuntimeClass()->CreateObject());
        try {
            back->Serialize(ar);
            // Reached only when Serialize did not throw. It is not fatal, so the remaining kinds
            // are still tried.
            ADD_FAILURE() << k.name << ": loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema) << k.name;
            // The reported offset is where the version int starts, not the position four bytes on
            // where reading it ended.
            EXPECT_EQ(e.m_nOffset, at) << k.name;
            EXPECT_NE(e.m_strDetail.find(k.name), std::string::npos) << e.m_strDetail;
        }
    }
}

// A table stored before cells had looks and merges: its texts load, every cell plain
TEST(KorvaneKinds, AVersionOneTableLoadsItsTexts)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        CQZRectShape base;
        // A table's record begins with that of its rectangle base, so a plain rectangle supplies
        // this part.
        base.Serialize(ar);
        // Version 1, then 1 row and 2 columns.
        ar << 1 << 1 << 2;
        // Each cell gives its text, then its choices: cell (0, 0) gets "a" and "x;y", cell (0, 1)
        // gets "b" and no choices.
        ar << CString("a") << CString("x;y") << CString("b") << CString("");
        ar.Close();
    }
    std::vector<BYTE> bytes = mem.Detach();
    CMemFile in(bytes.data(), UINT(bytes.size()));
    CArchive ar(&in, CArchive::load);
    QZXNewTableShape t;
    t.Serialize(ar);
    EXPECT_EQ(t.GetRows(), 1);
    EXPECT_EQ(t.GetColumns(), 2);
    EXPECT_EQ(t.GetCellText(0, 1), "b");
    EXPECT_EQ(t.GetChoiceText(0, 0), "x;y");
    EXPECT_EQ(t.GetCellSpan(0, 0), CSize(1, 1));
    EXPECT_EQ(t.GetCell(0, 1)->crBack, RGB(255, 255, 255));
}

// Merges, inserted and deleted lines: what each leaves of the cells and their spans
TEST(KorvaneKinds, TableMergesFollowInsertedAndDeletedLines)
{
    QZXNewTableShape t;
    t.init(4, 4);
    t.SetCellText(1, 1, "m");
    t.MergeRange(2, 2, 1, 1);  // corners in either order
    // Spans read as columns, then rows, while cells are named row first.
    EXPECT_EQ(t.GetCellSpan(1, 1), CSize(2, 2));
    // The ranges share cell (2, 2), which is enough to dissolve the older merge.
    t.MergeRange(2, 2, 3, 3);  // overlaps: the first merge is undone
    EXPECT_EQ(t.GetCellSpan(1, 1), CSize(1, 1));
    EXPECT_EQ(t.GetCellSpan(2, 2), CSize(2, 2));
    t.InsertRowCol(0, 0, 1, TRUE);  // above it: it moves down
    EXPECT_EQ(t.GetRows(), 5);
    // One new row at the top turns row 2 into row 3 for the merge and row 1 into row 2 for the
    // text "m".
    EXPECT_EQ(t.GetCellSpan(3, 2), CSize(2, 2));
    EXPECT_EQ(t.GetCellText(2, 1), "m");
    t.InsertRowCol(0, 4, 1, FALSE);  // right of it: it stays
    EXPECT_EQ(t.GetCellSpan(3, 2), CSize(2, 2));
    // The merge covers columns 2 and 3, so a column put in at 3 would split it. Position 4 above
    // was just past its edge.
    t.InsertRowCol(0, 3, 1, FALSE);  // through it: undone
    EXPECT_EQ(t.GetColumns(), 6);
    EXPECT_EQ(t.GetCellSpan(3, 2), CSize(1, 1));
    EXPECT_EQ(t.GetCellSpan(3, 3), CSize(1, 1));
    t.MergeRange(0, 0, 0, 9);  // cut to the table
    // The range asked for columns 0 to 9, but the table has 6.
    EXPECT_EQ(t.GetCellSpan(0, 0), CSize(6, 1));
    t.DeleteRowCol(0, 1, 0, 1, FALSE);  // it loses a column: undone
    EXPECT_EQ(t.GetColumns(), 5);
    EXPECT_EQ(t.GetCellSpan(0, 0), CSize(1, 1));
    // The text "m" stood in column 1 and went with it; column 0 of that row was empty all along.
    EXPECT_EQ(t.GetCellText(2, 0), "");
    // Rows 7 to 9, given in reverse, lie beyond the last row, 4.
    t.DeleteRowCol(9, 0, 7, 0, TRUE);  // nothing of it in the table
    EXPECT_EQ(t.GetRows(), 5);
    t.InsertRowCol(99, 0, 2, TRUE);  // past the end: appended
    EXPECT_EQ(t.GetRows(), 7);
    t.InsertRowCol(-1, 0, 2, TRUE);
    t.InsertRowCol(0, 0, 0, TRUE);
    // A negative position and a count of zero are both ignored.
    EXPECT_EQ(t.GetRows(), 7);
}

TEST(KorvaneKinds, TabsAreAddedRemovedByTextAndActivatedWithinTheirCount)
{
    // Every case starts from the tabs A, B and C with page 0 active. Removal matches without
    // regard to case, so "a" takes out A. With page 2 active this leaves B and C, and the index
    // drops to 1 so that C stays active. Removing C itself while active moves the choice to the
    // new last tab, also index 1. With no tabs left the index is -1 and the text of tab 0 reads
    // empty.
    struct Case {
        const char* what;
        std::function<void(CQZTabShape&)> act;
        int count, active;
        const char* first;
    } cases[] = {
        {"three added, first active", [](CQZTabShape&) {}, 3, 0, "A"},
        {"activate the last", [](CQZTabShape& t) { t.SetActiveTabPage(2); }, 3, 2, "A"},
        {"a page outside stays", [](CQZTabShape& t) { t.SetActiveTabPage(3); t.SetActiveTabPage(-1); }, 3, 0, "A"},
        {"remove in front of the active one keeps the tab active",
         [](CQZTabShape& t) { t.SetActiveTabPage(2); t.RemoveTab("a"); }, 2, 1, "B"},
        {"remove the active last one", [](CQZTabShape& t) { t.SetActiveTabPage(2); t.RemoveTab("C"); }, 2, 1, "A"},
        {"remove a text no tab has", [](CQZTabShape& t) { t.RemoveTab("D"); }, 3, 0, "A"},
        {"remove the first of two equal texts",
         [](CQZTabShape& t) { t.AddTab("B"); t.RemoveTab("B"); }, 3, 0, "A"},
        {"remove all", [](CQZTabShape& t) { t.RemoveTab("A"); t.RemoveTab("B"); t.RemoveTab("C"); }, 0, -1, ""},
    };
    for (const Case& c : cases) {
        CQZTabShape t;
        EXPECT_EQ(t.GetActiveTabPage(), -1);
        t.AddTab("A");
        t.AddTab("B");
        t.AddTab("C");
        c.act(t);
        EXPECT_EQ(t.GetTabCount(), c.count) << c.what;
        EXPECT_EQ(t.GetActiveTabPage(), c.active) << c.what;
        EXPECT_EQ(t.GetTabText(0), c.first) << c.what;
    }
}

TEST(KorvaneKinds, TableCellsOutsideTheTableChangeNothingAndReadEmpty)
{
    QZXNewTableShape t;
    EXPECT_EQ(t.GetRows(), 0);
    t.init(2, 3);
    EXPECT_EQ(t.GetRows(), 2);
    EXPECT_EQ(t.GetColumns(), 3);
    // Here x is the row and y the column: one step past each end of a 2 by 3 table, and one before
    // each start.
    const POINT outside[] = {{2, 0}, {0, 3}, {-1, 0}, {0, -1}};
    for (const POINT& p : outside) {
        t.SetCellText(p.x, p.y, "x");
        t.SetChoiceText(p.x, p.y, "x");
        EXPECT_EQ(t.GetCellText(p.x, p.y), "");
        EXPECT_EQ(t.GetChoiceText(p.x, p.y), "");
    }
    t.SetCellText(1, 2, "last");
    EXPECT_EQ(t.GetCellText(1, 2), "last");
    // The same indices swapped: row 2 does not exist, so the text must not turn up here.
    EXPECT_EQ(t.GetCellText(2, 1), "");
    // A size the table cannot hold leaves it as it was; negative counts empty it.
    t.init(1 << 11, 1 << 10);
    // 2048 by 1024 is over two million cells; the refused call must not have cleared the old table
    // first.
    EXPECT_EQ(t.GetRows(), 2);
    t.init(-1, 5);
    EXPECT_EQ(t.GetRows(), 0);
    // One negative count empties both dimensions, so the 5 is not kept.
    EXPECT_EQ(t.GetColumns(), 0);
}

TEST(KorvaneKinds, TheChartTakesACopyOfTheTableItIsGiven)
{
    CQZPChartShape chart;
    // A new chart already has a table, with no columns, so a reader gets a pointer before any
    // UpdateData.
    EXPECT_NE(chart.GetChartData(), nullptr);
    EXPECT_EQ(chart.GetChartData()->GetColCount(), 0);
    auto* t = new CQZPChartData(1, 1);
    t->SetData(0, 0, 4.0);
    t->SetXAxisTitle("time");
    chart.UpdateData(t);
    // Deleted before the checks below, so a chart that kept the caller's pointer would be reading
    // freed memory.
    delete t;
    EXPECT_EQ(chart.GetChartData()->GetData(0, 0), 4.0);
    EXPECT_EQ(chart.GetChartData()->GetXAxisTitle(), "time");
    // Null is ignored and the earlier table stays.
    chart.UpdateData(nullptr);
    EXPECT_EQ(chart.GetChartData()->GetData(0, 0), 4.0);
    // The style is stored as given, without a range check.
    chart.SetChartStyle(-5);
    EXPECT_EQ(chart.GetChartStyle(), -5);
}
