// The hosts of the player's widget shapes driven by real JScript and VBScript on a real
// run-time view, whose screen (from a file) made each shape's window: one table of scripts,
// each in both languages, that must leave the widgets and the variables x, y and z in the same
// state. Every own entry of these hosts, called on a shape whose window does not exist yet or
// on a shape of another kind, answers its empty value.
#include "charts/HMIListCtrlShape.h"
#include "charts/HMINewPlotShape.h"
#include "charts/MyRealTimeChartShape.h"
#include "korvane/QZPNewGridShape.h"
#include "korvane/QZRectShape.h"
#include "lists/shape/HMIAlarmListShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/sys/Paths.h"
#include "scripthost/HMIShapeHostBase.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/ExtGridWndShape.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIListBoxEx.h"
#include "shapes/controls/HMIMediaPlayerShape.h"
#include "shapes/controls/HMIShapeTreeView.h"
#include "shapes/controls/HMISwfShape.h"
#include "shapes/controls/HMITreeCtrlShape.h"
#include "shapes/controls/MyListCtrlShape.h"

#include "HostScriptFixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>

using automation::CallByName;
using automation::DispatchPtr;
using automation::Variant;

namespace {

using hosttest::Place;

// The last argument of each Place is the key by which Key finds the shape later, and the scripts
// use the same word for the shape's host.
void BuildScreen(CExtDataModel& m)
{
    // The rectangle is 140 - 10 = 130 wide and 150 - 10 = 140 high. The first case expects exactly
    // this size from the picture of the list, so the two must be changed together.
    Place<CHMIAdvanceListBoxShape>(m, QZPRect(10, 10, 140, 150), "List", "list");
    Place<CQZRectShape>(m, QZPRect(200, 20, 280, 80), "Tank", "tank");
    // The picture case gives this shape a file name outside the media folder. The frame count
    // stays 0, but the shape keeps the name as it was given, and the case checks that too.
    Place<CHMIGifShape>(m, QZPRect(200, 85, 240, 115), "Gif", "gif");
    Place<CHMIAnimateImageBoxShape>(m, QZPRect(245, 85, 290, 115), "Box", "box");
    // One item to a line, and a leading # puts an item below the one before it, so the tree starts
    // as Pumps[Pump A],Valves. The tree cases count from these three items.
    Place<CHMITreeCtrlShape>(m, QZPRect(150, 90, 290, 190), "Tree", "tree")->SetItemsText("Pumps\r\n#Pump A\r\nValves");
}

// Looks in the view's model on each call, so a shape that a script has removed gives null. The
// cases that remove the list and the tree rely on this.
CQZDrawShape* Key(CQuillmarkView* v, const char* key) { return v->GetModel()->FindRuntimeShape(key); }

// Gives an empty list when the shape is gone, is of another kind or has no window. A case that
// expects items then fails on the comparison instead of on a null pointer.
QStringList Items(CQuillmarkView* v)
{
    QStringList out;
    auto* shape = dynamic_cast<CHMIAdvanceListBoxShape*>(Key(v, "list"));
    CHMILISTBOXEx* l = shape ? shape->GetListBox() : nullptr;
    // Testing l inside the loop condition covers the missing list box, so no separate return is
    // needed.
    for (int i = 0; l && i < l->GetCount(); ++i) {
        CString t;
        l->GetText(i, t);
        out << QString::fromLatin1(t.GetString());
    }
    return out;
}

// The tree's items as "text[children]" at every level, "-" before a collapsed parent
QString TreeText(CHMIShapeTreeView* t, HTREEITEM first)
{
    // Joins one level of siblings with commas and calls itself for children. The case that adds
    // and deletes ends as Valves[Valve 3],Drives: deleting Pumps took Pump A along, and Orphan,
    // meant to go under the deleted Pump A, was never added.
    QStringList out;
    for (HTREEITEM h = first; h; h = t->GetNextSiblingItem(h)) {
        QString item = QString::fromLatin1(t->GetItemText(h).GetString());
        // Only an item with children gets brackets or the minus sign, as a leaf has nothing to
        // collapse. With Pumps closed the text would be -Pumps[Pump A],Valves. The expanding case
        // expects no minus at all after TreeExpandAll, even though its script collapsed two
        // parents before.
        if (HTREEITEM c = t->GetChildItem(h))
            item = (t->GetItemState(h, TVIS_EXPANDED) ? "" : "-") + item + "[" + TreeText(t, c) + "]";
        out << item;
    }
    return out.join(',');
}

QString TreeText(CQuillmarkView* v)
{
    // The cast of a null pointer gives null, so a removed shape and a shape of another kind end
    // the same way here.
    auto* shape = dynamic_cast<CHMITreeCtrlShape*>(Key(v, "tree"));
    CHMIShapeTreeView* t = shape ? shape->GetTreeCtrl() : nullptr;
    // A missing tree has a text of its own, because an existing tree without items gives the empty
    // string.
    return t ? TreeText(t, t->GetRootItem()) : QString("(no tree)");
}

// Both scripts must do the same work, since one set of expected values serves them both. A change
// to one language needs the same change in the other.
struct Case {
    const char* name;
    const char* js;
    const char* vb;
    // Several checks often share one number, each with its own weight. In
    // TreeFindsAnyPartFromTheSelection y is 1 for finding Pump A from the selection, 10 for the
    // empty search text that finds nothing and 100 for both selection entries agreeing, so 111. A
    // result of 101 would point straight at the empty search. There z is 6 * 10 for the letters of
    // Valves plus 1, the item data of Pump A.
    double x, y, z;
    // Looks at what the variables cannot show, such as the order of items, and may be left empty.
    std::function<void(CQuillmarkView*)> check;
};

// In ListItemValuesMoveWithTheirItems, p2 gets 42 and p3 gets -7, while index 99 is ignored.
// Inserting an item in front moves p2 to index 2, so x is 42, and y is -1, the answer for an index
// that does not exist. Once the front item is deleted, p1 holds 0, p2 42 and p3 -7, so z is 42 *
// 1000 - 7 + 0 = 41993.
const Case kCases[] = {
    {"ListInsertsCountsAndTexts",
     "list.ListDeleteAllItems(); y.Value = list.ListGetItemCount();\n"
     "list.ListInsertItem(-1, 'a'); list.ListInsertItem(0, 'b'); list.ListInsertColumn(-1, 'c');\n"
     "list.ListInsertItem(9, 'refused'); x.Value = list.ListGetItemCount();\n"
     "z.Value = (list.ListGetItemText(0, 99) == 'b' && list.ListGetItemText(99, 0) == '') ? 1 : 0;\n"
     "list.ListSetItemText(0, 0, 'changed'); list.ListDeleteColumn(0); list.ListDeleteItem(7); list.ListUpdate(123);\n"
     "y.Value = y.Value + list.ListGetItemCount() * 10;",
     "list.ListDeleteAllItems : y.Value = list.ListGetItemCount()\n"
     "list.ListInsertItem -1, \"a\" : list.ListInsertItem 0, \"b\" : list.ListInsertColumn -1, \"c\"\n"
     "list.ListInsertItem 9, \"refused\" : x.Value = list.ListGetItemCount()\n"
     "z.Value = 0 : If list.ListGetItemText(0, 99) = \"b\" And list.ListGetItemText(99, 0) = \"\" Then z.Value = 1\n"
     "list.ListSetItemText 0, 0, \"changed\" : list.ListDeleteColumn 0 : list.ListDeleteItem 7 : list.ListUpdate 123\n"
     "y.Value = y.Value + list.ListGetItemCount() * 10",
     3, 20, 1,
     [](CQuillmarkView* v) {
         // Index -1 appends and 0 puts in front, and the column entry adds an item as well: b, a,
         // c, so x is 3, with the insert at 9 refused. Deleting column 0 removes the first item,
         // and deleting item 7 does nothing. That leaves a and c, and y is 0 + 2 * 10 = 20.
         EXPECT_EQ(Items(v), QStringList({"a", "c"}));
         auto* l = static_cast<CHMIAdvanceListBoxShape*>(Key(v, "list"))->GetListBox();
         // Asserted, not just expected, because the loop below asks for a record for each of the
         // two items.
         ASSERT_EQ(l->GetRecordCount(), 2); // the records moved with their items
         for (int i = 0; i < 2; ++i) {
             const CHMILISTBOXEx::EntryRecord* r = l->GetRecord(i);
             ASSERT_NE(r, nullptr);
             // The script sets no colours, so each record must hold the system colours for normal
             // and selected text.
             EXPECT_EQ(r->crText, GetSysColor(COLOR_WINDOWTEXT));
             EXPECT_EQ(r->crBack, GetSysColor(COLOR_WINDOW));
             EXPECT_EQ(r->crSelText, GetSysColor(COLOR_HIGHLIGHTTEXT));
             EXPECT_EQ(r->crSelBack, GetSysColor(COLOR_HIGHLIGHT));
         }
         // The list's own window shows the two items
         const QImage img = l->GetWidget()->grab().toImage();
         // The picture is written only when the variable names a folder, for looking at by eye;
         // the test's result does not depend on it.
         if (const char* keep = std::getenv("QUILLMARK_TEST_IMAGES"))
             img.save(QString(keep) + "/host_listbox.png");
         EXPECT_EQ(img.size(), QSize(130, 140));
     }},
    {"ListItemValuesMoveWithTheirItems",
     "list.ListDeleteAllItems(); list.ListInsertItem(-1, 'p1'); list.ListInsertItem(-1, 'p2'); list.ListInsertItem(-1, 'p3');\n"
     "list.ListSetItemData(1, 42); list.ListSetItemData(99, 5); list.ListSetItemData(2, -7); list.ListInsertItem(0, 'first');\n"
     "x.Value = list.ListGetItemData(2); y.Value = list.ListGetItemData(99);\n"
     "list.ListDeleteItem(0); z.Value = list.ListGetItemData(1) * 1000 + list.ListGetItemData(2) + list.ListGetItemData(0) * 100000;",
     "list.ListDeleteAllItems : list.ListInsertItem -1, \"p1\" : list.ListInsertItem -1, \"p2\" : list.ListInsertItem -1, \"p3\"\n"
     "list.ListSetItemData 1, 42 : list.ListSetItemData 99, 5 : list.ListSetItemData 2, -7 : list.ListInsertItem 0, \"first\"\n"
     "x.Value = list.ListGetItemData(2) : y.Value = list.ListGetItemData(99)\n"
     "list.ListDeleteItem 0 : z.Value = list.ListGetItemData(1) * 1000 + list.ListGetItemData(2) + list.ListGetItemData(0) * 100000",
     42, -1, 41993,
     [](CQuillmarkView* v) { EXPECT_EQ(Items(v), QStringList({"p1", "p2", "p3"})); }},
    {"ListOfARemovedShapeActsAsMissing",
     "app.RemoveShapeWithoutUndo(list.ObjType); list.ListInsertItem(-1, 'a'); list.ListDeleteAllItems();\n"
     "x.Value = list.ListGetItemCount() + list.ListGetItemData(0); y.Value = list.ListGetItemText(0, 0).length; z.Value = 5;",
     "app.RemoveShapeWithoutUndo list.ObjType : list.ListInsertItem -1, \"a\" : list.ListDeleteAllItems\n"
     "x.Value = list.ListGetItemCount() + list.ListGetItemData(0) : y.Value = Len(list.ListGetItemText(0, 0)) : z.Value = 5",
     0, 0, 5, [](CQuillmarkView* v) { EXPECT_EQ(Key(v, "list"), nullptr); }},
    // Pumps (Pump A under it) and Valves; the bound value 0 selected Pumps, the script takes the
    // selection away first
    {"TreeFindsAnyPartFromTheSelection",
     "tree.TreeSelectItem(0); x.Value = (tree.TreeFindNode('pump') == tree.TreeGetRoot()) ? 1 : 0;\n"
     "var a = tree.TreeFindNode('PUMP A'); var none = tree.TreeGetSelectItem() + tree.TreeGetSelectedItem(); tree.TreeSelectItem(a);\n"
     "y.Value = (tree.TreeFindNode('pump') == a ? 1 : 0) + (tree.TreeFindNode('') == 0 ? 10 : 0) + (tree.TreeGetSelectItem() == a && tree.TreeGetSelectedItem() == a ? 100 : 0) + none;\n"
     "z.Value = tree.TreeGetItemText(tree.TreeFindNode('alv')).length * 10 + tree.TreeGetItemData(a);",
     "tree.TreeSelectItem 0 : x.Value = 0 : If tree.TreeFindNode(\"pump\") = tree.TreeGetRoot() Then x.Value = 1\n"
     "a = tree.TreeFindNode(\"PUMP A\") : none = tree.TreeGetSelectItem() + tree.TreeGetSelectedItem() : tree.TreeSelectItem a\n"
     "y.Value = none : If tree.TreeFindNode(\"pump\") = a Then y.Value = y.Value + 1\n"
     "If tree.TreeFindNode(\"\") = 0 Then y.Value = y.Value + 10\n"
     "If tree.TreeGetSelectItem() = a And tree.TreeGetSelectedItem() = a Then y.Value = y.Value + 100\n"
     "z.Value = Len(tree.TreeGetItemText(tree.TreeFindNode(\"alv\"))) * 10 + tree.TreeGetItemData(a)",
     1, 111, 61, [](CQuillmarkView* v) { EXPECT_EQ(TreeText(v), "Pumps[Pump A],Valves"); }},
    {"TreeAddsRenamesAndDeletesOnlyLiveItems",
     "tree.TreeSelectItem(0); tree.TreeAddSubItem('valves', 'Valve 3'); tree.TreeAddSubItem('nothing', 'X'); tree.TreeInsertItem('Motors', 0);\n"
     "x.Value = tree.TreeGetCount(); var pumps = tree.TreeGetRoot(); var pa = tree.TreeFindNode('pump a');\n"
     "tree.TreeDeleteItem(tree.TreeGetSelectItem()); tree.TreeDeleteItemText('pumps'); tree.TreeDeleteItemText('nothing'); y.Value = tree.TreeGetCount();\n"
     "tree.TreeInsertItem('Orphan', pa); tree.TreeSetItemText(pumps, 'Back'); tree.TreeSetItemData(pumps, 9); tree.TreeDeleteItem(pumps); tree.TreeExpandItem(12345);\n"
     "var valves = tree.TreeGetRoot(); tree.TreeSetItemData(valves, 5); tree.TreeSetItemText(tree.TreeFindNode('motors'), 'Drives');\n"
     "z.Value = tree.TreeGetItemText(pumps).length + tree.TreeGetItemData(pumps) + (tree.TreeSelectItem(pumps) ? 100 : 0) + tree.TreeGetItemData(valves);",
     "tree.TreeSelectItem 0 : tree.TreeAddSubItem \"valves\", \"Valve 3\" : tree.TreeAddSubItem \"nothing\", \"X\" : tree.TreeInsertItem \"Motors\", 0\n"
     "x.Value = tree.TreeGetCount() : pumps = tree.TreeGetRoot() : pa = tree.TreeFindNode(\"pump a\")\n"
     "tree.TreeDeleteItem tree.TreeGetSelectItem() : tree.TreeDeleteItemText \"pumps\" : tree.TreeDeleteItemText \"nothing\" : y.Value = tree.TreeGetCount()\n"
     "tree.TreeInsertItem \"Orphan\", pa : tree.TreeSetItemText pumps, \"Back\" : tree.TreeSetItemData pumps, 9 : tree.TreeDeleteItem pumps : tree.TreeExpandItem 12345\n"
     "valves = tree.TreeGetRoot() : tree.TreeSetItemData valves, 5 : tree.TreeSetItemText tree.TreeFindNode(\"motors\"), \"Drives\"\n"
     "z.Value = Len(tree.TreeGetItemText(pumps)) + tree.TreeGetItemData(pumps) + tree.TreeGetItemData(valves)\n"
     "If tree.TreeSelectItem(pumps) Then z.Value = z.Value + 100",
     5, 3, 5, [](CQuillmarkView* v) { EXPECT_EQ(TreeText(v), "Valves[Valve 3],Drives"); }},
    {"TreeExpandsCollapsesAndHits",
     "tree.TreeAddSubItem('pump a', 'Seal'); tree.TreeCollapseItem(tree.TreeFindNode('pump a')); tree.TreeCollapseItem(tree.TreeGetRoot());\n"
     "y.Value = tree.TreeHitTest(5, 1000); x.Value = (tree.TreeHitTest(40, 2) == tree.TreeGetRoot()) ? 1 : 0;\n"
     "tree.TreeExpandAll(); z.Value = (tree.TreeHitTest(40, 5) != 0) ? 1 : 0;",
     "tree.TreeAddSubItem \"pump a\", \"Seal\" : tree.TreeCollapseItem tree.TreeFindNode(\"pump a\") : tree.TreeCollapseItem tree.TreeGetRoot()\n"
     "y.Value = tree.TreeHitTest(5, 1000) : x.Value = 0 : If tree.TreeHitTest(40, 2) = tree.TreeGetRoot() Then x.Value = 1\n"
     "tree.TreeExpandAll : z.Value = 0 : If tree.TreeHitTest(40, 5) <> 0 Then z.Value = 1",
     1, 0, 1, [](CQuillmarkView* v) { EXPECT_EQ(TreeText(v), "Pumps[Pump A[Seal]],Valves"); }},
    // A name outside the media folder loads nothing; the box has no GIF frames or file
    {"GifWithoutPictureAndImageBox",
     "gif.SetGifFile('../outside.gif'); gif.SetCurrentValue(1); x.Value = gif.GIFGetFrameCount(); gif.GIFSetCurrentFrame(5);\n"
     "gif.PlayGif(); gif.StopGif(); box.PlayGif(); box.StopGif(); y.Value = box.GIFGetFrameCount(); box.SetGifFile('a.gif'); box.GIFSetCurrentFrame(1); z.Value = 7;",
     "gif.SetGifFile \"../outside.gif\" : gif.SetCurrentValue 1 : x.Value = gif.GIFGetFrameCount() : gif.GIFSetCurrentFrame 5\n"
     "gif.PlayGif : gif.StopGif : box.PlayGif : box.StopGif : y.Value = box.GIFGetFrameCount() : box.SetGifFile \"a.gif\" : box.GIFSetCurrentFrame 1 : z.Value = 7",
     0, 0, 7, [](CQuillmarkView* v) { EXPECT_EQ(static_cast<CHMIGifShape*>(Key(v, "gif"))->m_strGifFile, "../outside.gif"); }},
    {"TreeEmptiedAndRemoved",
     "tree.TreeDeleteAllItems(); x.Value = tree.TreeGetCount() + tree.TreeGetRoot() + tree.TreeFindNode('pump');\n"
     "tree.TreeInsertItem('Only', 0); y.Value = tree.TreeGetCount(); app.RemoveShapeWithoutUndo(tree.ObjType);\n"
     "tree.TreeInsertItem('Late', 0); z.Value = tree.TreeGetCount() + tree.TreeGetRoot() + tree.TreeGetItemText(0).length;",
     "tree.TreeDeleteAllItems : x.Value = tree.TreeGetCount() + tree.TreeGetRoot() + tree.TreeFindNode(\"pump\")\n"
     "tree.TreeInsertItem \"Only\", 0 : y.Value = tree.TreeGetCount() : app.RemoveShapeWithoutUndo tree.ObjType\n"
     "tree.TreeInsertItem \"Late\", 0 : z.Value = tree.TreeGetCount() + tree.TreeGetRoot() + Len(tree.TreeGetItemText(0))",
     0, 1, 0, [](CQuillmarkView* v) { EXPECT_EQ(Key(v, "tree"), nullptr); }},
};

// GoogleTest finds this function through the type's own namespace and prints the case name with a
// failure. Without it the struct would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

using WidgetHostScripts = hosttest::HostScripts<Case>;

// A widget shape not placed on a running screen (no window), and a shape of another kind
struct Unplaced {
    const char* hostClass;
    // Makes a fresh shape on each call and hands it over: the caller owns it and has to delete it.
    std::function<CQZDrawShape*()> make;
};

// A host class appears once for each kind of shape listed for it, so the GIF, real-time chart and
// grid hosts come up more than once. Each row is run on its own, since one host may reach its
// window in a different way for each kind.
const Unplaced kUnplaced[] = {
    {"CHMIShapeListBoxHost", [] { return new CHMIAdvanceListBoxShape; }},
    {"CHMIShapeTreeCtrlHost", [] { return new CHMITreeCtrlShape; }},
    {"CHMIShapeGifHost", [] { return new CHMIGifShape; }},
    {"CHMIShapeGifHost", [] { return new CHMIAnimateImageBoxShape; }},
    {"CHMIShapeXYChartHost", [] { return new CHMINewPlotShape; }},
    {"CHMIShapeRealChartHost", [] { return new CMyRealTimeChartShape; }},
    {"CHMIShapeRealChartHost", [] { return new CMyListCtrlShape; }},
    {"CHMIShapeRealChartHost", [] { return new CHMIAlarmListShape; }},
    {"CHMIShapeSwfHost", [] { return new CHMISwfShape; }},
    {"CHMIShapeMediaPlayerHost", [] { return new CHMIMediaPlayerShape; }},
    {"CHMIShapeGridHost", [] { return new CExtGridWndShape; }},
    {"CHMIShapeGridHost", [] { return new CQZPNewGridShape; }},
    {"CHMIShapeListCtrlHost", [] { return new CHMIListCtrlShape; }},
};

Variant Sample(VARTYPE t)
{
    // Integers are 0 here, unlike in the skeleton test. An entry that takes an index is thus asked
    // for the first element, so its empty answer cannot be put down to an index far out of range.
    switch (t) {
    case VT_BSTR: return Variant::Str("x");
    case VT_BOOL: return Variant::Bool(true);
    case VT_R4: return Variant::R4(1.5f);
    case VT_R8: return Variant::R8(1.5);
    case VT_DATE: return Variant::Date(40000.5);
    case VT_I2: return Variant::I2(0);
    default: return Variant::I4(0);
    }
}

} // namespace

// The parameter is a pair: the case and a bool that runs it once in each language.
TEST_P(WidgetHostScripts, ScriptLeavesTheWidgetsInTheirState)
{
    CQuillmarkView* v = RunCase(&BuildScreen);
    const Case& c = std::get<0>(GetParam());
    // Without a view there is no model to look into, so the check is skipped when the run gave
    // none, and also when the case has no check.
    if (v && c.check)
        c.check(v);
}

// Pairs every case with both values of the bool, so a new row in kCases becomes two tests without
// any change here.
INSTANTIATE_TEST_SUITE_P(Scripts, WidgetHostScripts,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()), hosttest::CaseName());

// The entries after the common ones, on a widget shape whose window was never made and on a
// rectangle: each answers its empty value and touches nothing
TEST(WidgetHosts, OwnEntriesWithoutWindowOrOnAnotherKindAnswerTheirEmptyValue)
{
    // The names the entries take lie in a program folder that exists
    QTemporaryDir home;
    // The folder is deleted when home goes out of scope. It is declared outside the loop so that
    // it lasts until every host has been tried.
    ASSERT_TRUE(home.isValid());
    SetProgramFolder(home.path());
    for (const Unplaced& u : kUnplaced) {
        // These shapes never go into a model, so no model owns them and the test has to delete
        // them itself.
        std::unique_ptr<CQZDrawShape> widget(u.make());
        widget->Create(QZPRect(0, 0, 100, 100), "W");
        // A plain rectangle is a kind that none of these hosts has entries for, so it exercises
        // the path where the bound shape is there but of the wrong kind.
        std::unique_ptr<CQZDrawShape> rect(new CQZRectShape);
        rect->Create(QZPRect(0, 0, 100, 100), "R");
        for (CQZDrawShape* shape : {widget.get(), rect.get()}) {
            // A new host for each shape, so nothing kept from the widget can colour the answers
            // for the rectangle.
            DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass(u.hostClass);
            ASSERT_TRUE(p) << u.hostClass;
            auto* host = static_cast<CHMIShapeHostBase*>(p.get());
            host->SetShape(shape, nullptr);
            // The first table of the chain begins with the common entries, and the entries of the
            // host itself follow in the same table.
            const auto& own = host->Chain().front()->Entries();
            // Skips the common entries at index 0 to 103. The number is tied to that table: if a
            // common entry is added, this start has to move with it, or the loop would begin with
            // an entry that has a real answer on a bound shape.
            for (size_t i = 104; i < own.size(); ++i) {
                const auto& e = own[i];
                std::vector<Variant> args;
                for (VARTYPE t : e.params)
                    args.push_back(Sample(t));
                Variant r;
                const std::uint16_t flags =
                    e.kind == automation::MemberKind::Property ? DISPATCH_PROPERTYGET : DISPATCH_METHOD;
                // The call itself must succeed: a missing window is reported by an empty value and
                // not by an error code, so scripts run on. The assertion ends the test at the
                // first entry that fails, as r means nothing then.
                ASSERT_EQ(CallByName(p.get(), e.name, flags, args, &r), S_OK) << u.hostClass << " " << e.name.toStdString();
                const Variant want = hostentries::Empty(e.result);
                // The type has to match even for an empty answer, so a string entry must give an
                // empty string and not a number 0.
                EXPECT_EQ(r.vt(), want.vt()) << u.hostClass << " " << e.name.toStdString();
                if (r.vt() == VT_BSTR)
                    EXPECT_TRUE(r.strVal().isEmpty()) << e.name.toStdString();
                else if (r.vt() != VT_EMPTY && r.vt() != VT_DISPATCH)
                    EXPECT_EQ(r.ToDouble(), 0.0) << u.hostClass << " " << e.name.toStdString();
            }
            // Unbinds while the shape still exists. The host goes at the end of this pass, whereas
            // both shapes are deleted only when the outer pass ends, so no host is left holding a
            // deleted shape.
            host->SetShape(nullptr, nullptr);
        }
    }
}
