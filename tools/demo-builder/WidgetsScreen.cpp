// Widgets: a grid, a record list and a tree that the page's scripts fill through the widgets'
// own script objects: the grid with the tanks' readings (columns, rows and two-decimal values),
// the list with the pumps and their states, the tree with the plant's areas. The Refill button
// runs the same script again; Select pump 2 picks a row of the list.
#include "DemoScreens.h"
#include "charts/HMIListCtrlShape.h"
#include "korvane/QZPNewGridShape.h"
#include "shapes/controls/HMITreeCtrlShape.h"

namespace demo {

using namespace screen_props;

namespace {

// Fills the three widgets from scratch; each call leaves them in the same state
const char* const kFill =
    "grid.RemoveAllGridCol(); grid.SetGridRowCount(0);\n"
    "grid.AddNewGridColumn(2, 'Tank', 70); grid.AddNewGridColumn(2, 'Level', 70); grid.AddNewGridColumn(2, 'State', 80);\n"
    "grid.AddNewGridRows('Tank 1\\t\\tfilling\\nTank 2\\t\\tsteady\\nTank 3\\t\\tdraining');\n"
    "var levels = [412.256, 783.5, 96.04];\n"
    "for (var i = 0; i < 3; i++) grid.SetGridCellValue(1, i, levels[i]);\n"
    "grid.SetActiveGridRow(1); grid.GridUpdateAll();\n"
    "rlist.ListDeleteAllItems();\n"
    "var pumps = [['Pump 1', 'running'], ['Pump 2', 'stopped'], ['Pump 3', 'running'], ['Pump 4', 'maintenance']];\n"
    "for (var p = 0; p < pumps.length; p++) { var r = rlist.ListInsertItem(p, pumps[p][0]); rlist.ListSetItemText(r, 1, pumps[p][1]); rlist.ListSetItemData(r, p + 1); }\n"
    "tree.TreeDeleteAllItems();\n"
    "tree.TreeInsertItem('Tank farm', 0); tree.TreeInsertItem('Pump station', 0);\n"
    "tree.TreeAddSubItem('tank farm', 'Tank 1'); tree.TreeAddSubItem('tank farm', 'Tank 2'); tree.TreeAddSubItem('tank farm', 'Tank 3');\n"
    "tree.TreeAddSubItem('pump station', 'Pump 1'); tree.TreeAddSubItem('pump station', 'Pump 2');\n"
    "tree.TreeAddSubItem('pump 2', 'Seal'); tree.TreeExpandAll(); tree.TreeSelectItem(tree.TreeFindNode('tank 2'));";

void Button(CExtDataModel& m, const char* key, int left, const char* caption, const char* script)
{
    auto* b = Shape<CQZRectShape>(m, key, QZPRect(left, 380, left + 110, 410), RGB(70, 130, 200));
    b->SetObjectCaption(caption);
    b->SetWithLabelShow(TRUE);
    b->SetShowLabelAtFirst(TRUE);
    b->SetFontColor(RGB(255, 255, 255));
    b->PutPropStringValue(PID_CLICK_SCRIPT, script);
}

}  // namespace

void BuildWidgetsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Widgets", 660, 480, 640, 430);
    Label(m, "title", QZPRect(20, 10, 600, 40), "A grid, a list and a tree filled by the page's script", 14, 700);
    auto* grid = new CQZPNewGridShape;
    grid->Create(QZPRect(20, 50, 280, 150), "grid");
    grid->SetKeyId1("grid");
    m.InsertShape(grid);
    auto* list = new CHMIListCtrlShape;
    list->Create(QZPRect(20, 170, 280, 360), "rlist");
    list->SetKeyId1("rlist");
    list->SetBkColor(RGB(255, 255, 255));
    list->SetColumnsText("Pump\r\nState");
    m.InsertShape(list);
    auto* tree = new CHMITreeCtrlShape;
    tree->Create(QZPRect(300, 50, 620, 360), "tree");
    tree->SetKeyId1("tree");
    tree->SetBkColor(RGB(255, 255, 255));
    m.InsertShape(tree);
    m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, kFill);
    Button(m, "refill_button", 20, "Refill", kFill);
    Button(m, "select_button", 140, "Select pump 2", "rlist.ListSetCurSel(1); grid.SetActiveGridRow(2);");
}

}  // namespace demo
