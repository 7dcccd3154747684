// Records: a grid shape whose columns name the tanks' values (its rows come from scripts
// through the grid's host).
#include "DemoScreens.h"
#include "shapes/controls/ExtGridWndShape.h"

namespace demo {

using namespace screen_props;

void BuildRecordsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Records", 660, 20, 520, 300);
    Label(m, "title", QZPRect(20, 10, 500, 40), "Tank records", 14, 700);
    auto* grid = new CExtGridWndShape;
    grid->Create(QZPRect(20, 50, 500, 285), "records");
    grid->SetKeyId1("records");
    grid->SetBkColor(RGB(255, 255, 255));
    grid->SetFontColor(RGB(20, 20, 20));
    grid->SetCtrlID(1501);
    grid->PutPropStringValue(P_ID_TEXT_LINES, "Tank\r\nLevel\r\nState");
    m.InsertShape(grid);
}

}  // namespace demo
