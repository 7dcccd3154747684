// The tree shape and its tree: items and numbers from the text lines, the operator's selection
// by mouse and keys reported to the canvas, the bound value selecting quietly, the text search.
#include "ControlsTestSupport.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/controls/HMIShapeTreeView.h"
#include "shapes/controls/HMITreeCtrlShape.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ctltest;

namespace {
// "text(number)" for each item, children in brackets: "Plant(0)[Pumps(1)[P1(2)]]".
std::string Dump(CTreeCtrl* tree, HTREEITEM first)
{
    // Goes through the siblings from `first` and calls itself for the children of each. A null
    // `first` gives an empty string, which is how an empty tree compares equal to "".
    std::string out;
    for (HTREEITEM h = first; h; h = tree->GetNextSiblingItem(h)) {
        if (!out.empty())
            out += ",";
        out += std::string(tree->GetItemText(h).GetString()) + "(" + std::to_string(tree->GetItemData(h)) + ")";
        if (HTREEITEM c = tree->GetChildItem(h))
            out += "[" + Dump(tree, c) + "]";
    }
    return out;
}

HTREEITEM ItemNamed(CHMIShapeTreeView* tree, const char* text)
{
    // Visits parents before their children and returns the first item with exactly this text, so
    // the texts a test looks up should be unique in its tree. Null means there is no such item.
    for (HTREEITEM h = tree->GetRootItem(); h; h = tree->GetNextTreeItem(h))
        if (tree->GetItemText(h) == text)
            return h;
    return nullptr;
}

QPoint CentreOf(CHMIShapeTreeView* tree, HTREEITEM h)
{
    CRect rc;
    // TRUE asks for the rectangle of the text alone. A click in its centre therefore hits the
    // label and not the button or the indent beside it.
    tree->GetItemRect(h, &rc, TRUE);
    return QPoint(rc.CenterPoint().x, rc.CenterPoint().y);
}
}  // namespace

TEST(HMITreeCtrlShape, BuildTreeNumbersItems)
{
    Screen s;
    auto* shape = s.Add<CHMITreeCtrlShape>(QZPRect(20, 20, 260, 300));
    ASSERT_NE(shape->GetTreeCtrl(), nullptr);
    EXPECT_EQ(shape->GetType(), 635u);
    // A new shape already has four items, before any text lines are set.
    EXPECT_EQ(Dump(shape->GetTreeCtrl(), shape->GetTreeCtrl()->GetRootItem()),
              "List item0(0),List item1(1),List item2(2),List item3(3)");
    // An item's number is the count of non-empty lines before it: in the third-last row Site is 2
    // and Tanks 3. Parts after an @ go one level deeper and are numbered 100 * (line number + 1) +
    // position. In "a@@b" the empty part makes no item but keeps its position, so b is 100 * 1 + 2
    // = 102. The blank line after x is not counted, so a is 1 and b is 100 * 2 + 1 = 201.
    const struct {
        // Lines end at \r\n only; a lone \n stays inside the item's text. Spaces around a part are
        // dropped.
        const char* text;
        // The # marks give the level, but an item goes at most one level below what exists. The
        // first line keeps its #, and ##x under r becomes a child named "#x", which then holds y.
        // A line with only empty parts uses up number 1 without making an item, and the z after it
        // lands at the top level.
        const char* tree;
    } cases[] = {
        {"Plant\r\n#Pumps\r\n##P1\r\n##P2\r\n#Valves", "Plant(0)[Pumps(1)[P1(2),P2(3)],Valves(4)]"},
        {"#A\r\nB", "#A(0),B(1)"},
        {"a@@b", "a(0)[b(102)]"},
        {"x\r\n\r\n a@b@c ", "x(0),a(1)[b(201)[c(202)]]"},
        {"r\r\n##x\r\n##y", "r(0)[#x(1)[y(2)]]"},
        {"r\r\n@ @\r\n#z", "r(0),z(2)"},
        {"r\r\n#@\r\n##z", "r(0),z(2)"},
        {"Plant\r\n#Pumps\r\nSite\r\n#Tanks", "Plant(0)[Pumps(1)],Site(2)[Tanks(3)]"},
        {"one\ntwo\r\n#three", "one\ntwo(0)[three(1)]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        shape->PutPropStringValue(P_ID_TEXT_LINES, c.text);
        EXPECT_EQ(Dump(shape->GetTreeCtrl(), shape->GetTreeCtrl()->GetRootItem()), c.tree) << c.text;
    }
    // Every item starts expanded, shows a button and the image of P_ID_TREE_IMAGE.
    shape->PutPropIntValue(P_ID_TREE_IMAGE, 3);
    // The image was set just before, and the items built from these lines carry it.
    shape->PutPropStringValue(P_ID_TEXT_LINES, "Plant\r\n#Pumps");
    CHMIShapeTreeView* tree = shape->GetTreeCtrl();
    HTREEITEM plant = tree->GetRootItem();
    EXPECT_EQ(tree->GetItemState(plant, TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    HTREEITEM pumps = tree->GetChildItem(plant);
    // Pumps is a leaf here and has the flag all the same, so an item shows a button even with
    // nothing below it.
    EXPECT_TRUE(tree->ItemHasChildren(pumps)) << "the has-children flag";
    int image = 0, selected = 0;
    tree->GetItemImage(pumps, image, selected);
    EXPECT_EQ(image, 3);
    EXPECT_EQ(selected, 3);
}

TEST(HMITreeCtrlShape, OperatorSelectionReachesTheCanvas)
{
    Screen s;
    auto* shape = s.Add<CHMITreeCtrlShape>(QZPRect(20, 20, 260, 300));
    shape->PutPropStringValue(P_ID_TEXT_LINES, "Plant\r\n#Pumps\r\n##P1\r\n##P2\r\n#Valves");
    CHMIShapeTreeView* tree = shape->GetTreeCtrl();
    QWidget* w = tree->GetWidget();
    ASSERT_TRUE(shape->GetWnd()->IsWindowEnabled()) << "operators choose items on a running screen";
    // The shape is 240 x 280; 2 pixels off each side leave 236 x 276.
    EXPECT_EQ(w->geometry().size(), QSize(236, 276)) << "2 pixels inside the shape";
    EXPECT_EQ(shape->GetCurrentValue(), 0.0);

    QTest::mouseClick(w, Qt::LeftButton, {}, CentreOf(tree, ItemNamed(tree, "P1")));
    EXPECT_EQ(s.canvas.reports, std::vector<std::string>{"item P1"});
    // The shape's value is the number of the selected item: Plant 0, Pumps 1, P1 2.
    EXPECT_EQ(shape->GetCurrentValue(), 2.0);
    s.canvas.reports.clear();
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Left);  // collapses Valves, which shows a button
    QTest::keyClick(w, Qt::Key_Left);
    // Four keys give three reports. The first Left only collapses Valves and leaves the selection
    // alone; the second moves to the parent, Plant, whose number is 0.
    EXPECT_EQ(s.canvas.reports, (std::vector<std::string>{"item P2", "item Valves", "item Plant"}));
    EXPECT_EQ(shape->GetCurrentValue(), 0.0);

    // A click on a button collapses the item without selecting it.
    s.canvas.reports.clear();
    HTREEITEM pumps = ItemNamed(tree, "Pumps");
    CRect row;
    tree->GetItemRect(pumps, &row, FALSE);
    CRect text;
    tree->GetItemRect(pumps, &text, TRUE);
    UINT flags = 0;
    // The button's place depends on the indent, so the row is searched from the left edge up to
    // the text until the hit test names the button. If none is found, nothing is clicked and the
    // check for the collapsed state fails.
    for (int x = 0; x < text.left; ++x)
        if (tree->HitTest(CPoint(x, row.CenterPoint().y), &flags) == pumps && (flags & TVHT_ONITEMBUTTON)) {
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, row.CenterPoint().y));
            break;
        }
    EXPECT_EQ(tree->GetItemState(pumps, TVIS_EXPANDED), 0u);
    EXPECT_TRUE(s.canvas.reports.empty());
    // P1 and P2 are hidden under the collapsed Pumps, so the next visible item is its sibling.
    EXPECT_EQ(tree->GetNextVisibleItem(pumps), ItemNamed(tree, "Valves"));
}

TEST(HMITreeCtrlShape, BoundValueSelectsQuietly)
{
    Screen s;
    auto* shape = s.Add<CHMITreeCtrlShape>(QZPRect(20, 20, 260, 300));
    CHMIShapeTreeView* tree = shape->GetTreeCtrl();
    // The rows depend on their order. The items are numbered 0 to 3, so 4 matches none and leaves
    // List item2 selected from the row before. 1.5 must not be cut down to List item1.
    const struct {
        double value;
        const char* selected;
    } cases[] = {{2, "List item2"}, {4, "List item2"}, {1.5, "List item2"}, {0, "List item0"}, {3, "List item3"}};
    for (const auto& c : cases) {
        shape->SetCurrentValue(c.value);
        ASSERT_NE(tree->GetSelectedItem(), nullptr);
        EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), CString(c.selected)) << c.value;
    }
    EXPECT_TRUE(s.canvas.reports.empty()) << "a selection that follows the variable is not reported";
    shape->PutPropStringValue(P_ID_TEXT_LINES, "a@@b");
    // The number of an @ part works as a value too: b in "a@@b" is 102.
    shape->SetCurrentValue(102);
    EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), CString("b"));
    EXPECT_EQ(shape->GetCurrentValue(), 102.0);

    // This shape was never put on a screen. Setting 1 has no effect and the value reads 0.
    CHMITreeCtrlShape loose;
    loose.SetCurrentValue(1);
    EXPECT_EQ(loose.GetCurrentValue(), 0.0);
}

TEST(HMIShapeTreeView, FindItem)
{
    Screen s;
    auto* shape = s.Add<CHMITreeCtrlShape>(QZPRect(20, 20, 260, 300));
    shape->PutPropStringValue(P_ID_TEXT_LINES, "Root\r\n#val_1\r\n#aval\r\n##Deep\r\n#val x\r\nOther\r\n#Last");
    CHMIShapeTreeView* tree = shape->GetTreeCtrl();
    HTREEITEM root = tree->GetRootItem();
    // Going down, the order is Root, val_1, aval, Deep, val x, Other, Last. As a whole word "val"
    // passes over val_1, where the underscore counts as part of the word, and over aval, and stops
    // at "val x". A search goes round past the end of the tree once and returns null if nothing
    // matches; an empty text matches nothing.
    const struct {
        const char* text;
        BOOL caseSensitive, down, wholeWord;
        const char* start;
        const char* found;
    } cases[] = {
        {"val", FALSE, TRUE, TRUE, "Root", "val x"},
        {"val", FALSE, TRUE, FALSE, "Root", "val_1"},
        {"VAL", TRUE, TRUE, FALSE, "Root", nullptr},
        {"VAL", FALSE, TRUE, FALSE, "aval", "aval"},       // the start item first
        {"root", FALSE, TRUE, FALSE, "Last", "Root"},      // wraps to the root
        {"deep", FALSE, FALSE, FALSE, "Root", "Deep"},     // upward wraps to the deepest last item
        {"last", FALSE, FALSE, FALSE, "Root", "Last"},
        {"", FALSE, TRUE, FALSE, "Root", nullptr},
        {"nowhere", FALSE, TRUE, FALSE, "Other", nullptr},
    };
    for (const auto& c : cases) {
        HTREEITEM found = tree->FindItem(c.text, c.caseSensitive, c.down, c.wholeWord, ItemNamed(tree, c.start));
        // "-" stands for no item, so a null result can be compared as text without asking the tree
        // for the text of a null item.
        EXPECT_EQ(found ? std::string(tree->GetItemText(found).GetString()) : std::string("-"),
                  c.found ? std::string(c.found) : std::string("-"))
            << c.text << " from " << c.start;
    }
    EXPECT_EQ(tree->GetLastTreeItem(nullptr), ItemNamed(tree, "Last"));
    // The item before "val x" is not its sibling aval but the last one below aval.
    EXPECT_EQ(tree->GetPrevTreeItem(ItemNamed(tree, "val x")), ItemNamed(tree, "Deep"));
    EXPECT_EQ(tree->FindInSubtree("deep", FALSE, FALSE, root), ItemNamed(tree, "Deep"));
    // Without a start the selected item is where the search begins.
    tree->CTreeCtrl::SelectItem(ItemNamed(tree, "Other"));
    // Starting from Other gives Last. From the root the search would have met val_1 first, which
    // also contains an l.
    EXPECT_EQ(tree->FindItem("l", FALSE, TRUE, FALSE, nullptr), ItemNamed(tree, "Last"));
}

TEST(HMITreeCtrlShape, LookAndSvg)
{
    Screen s;
    auto* shape = s.Add<CHMITreeCtrlShape>(QZPRect(20, 20, 260, 300));
    shape->SetBkColor(RGB(255, 255, 224));
    shape->SetFontColor(RGB(0, 0, 128));
    {
        // Drawing the shape hands its colours to the tree.
        QImage page(300, 340, QImage::Format_ARGB32);
        // The device context is declared after the image, so it is destroyed before the image it
        // draws on.
        CDC dc(&page);
        shape->OnDraw3d(&dc);
    }
    shape->PutPropStringValue(P_ID_TEXT_LINES, "Plant\r\n#Pumps\r\n##P1\r\n##P2\r\n#Valves\r\nSite");
    CHMIShapeTreeView* tree = shape->GetTreeCtrl();
    EXPECT_EQ(tree->GetBkColor(), RGB(255, 255, 224));
    EXPECT_EQ(tree->GetLineColor(), COLORREF(0xDEDEDE));
    tree->CTreeCtrl::SelectItem(ItemNamed(tree, "P1"));
    const QImage img = tree->GetWidget()->grab().toImage();
    s.Save(s.Grab(), "tree_shape.png");
    int lines = 0, back = 0, text = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The mask removes the alpha byte. Pixels hold red in the high byte while a COLORREF
            // holds it in the low one, so RGB(0, 0, 128) is counted as 0x000080 below.
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            lines += p == 0xDEDEDE;
            back += p == 0xFFFFE0;
            text += p == 0x000080;
        }
    // Only exact colours are counted, so blended pixels at the edges of letters and lines are left
    // out. The limits are low for that reason.
    EXPECT_GT(lines, 40) << "dotted lines in 0xDEDEDE";
    EXPECT_GT(back, img.width() * img.height() / 2);
    EXPECT_GT(text, 20) << "item texts in the shape's font colour";

    CString svg;
    shape->ExportToSVG(svg);
    EXPECT_NE(svg.Find("<rect"), -1);
}
