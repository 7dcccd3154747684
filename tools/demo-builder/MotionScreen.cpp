// Motion: a crate travelling along a path and a level bar, both on the simulated ramps.
#include "DemoScreens.h"
#include "korvane/QZRectShape.h"
#include "screens/MotionShapes.h"

namespace demo {

using namespace screen_props;

void BuildMotionScreen(CExtDataModel& m)
{
    PlaceAt(m, "Motion", 660, 20, 520, 440);
    Label(m, "title", QZPRect(20, 10, 500, 40), "Conveyor and level", 14, 700);
    // The path a crate travels, driven by ramp 7
    auto* path = new CQZPMovePathShape;
    path->Create(QZPRect(40, 120, 480, 300), "path");
    path->SetKeyId1("path");
    path->AllocMemory(0);
    const POINT pts[] = {{40, 120}, {300, 120}, {300, 300}, {480, 300}};
    for (const POINT& p : pts)
        path->AddPoint(p);
    path->UpdateRectFromPoints();
    path->SetLineColor(RGB(120, 120, 120));
    path->SetLineWidth(6);
    path->SetLinkPathShape("crate");
    path->SetMinValue(0);
    path->SetMaxValue(100);
    Bind(path, "Demo.Ramp7");
    m.InsertShape(path);
    Shape<CQZRectShape>(m, "crate", QZPRect(25, 105, 55, 135), RGB(190, 130, 60));
    Label(m, "path_name", QZPRect(40, 320, 300, 340), "The crate follows Ramp 7");

    // A horizontal level bar driven by ramp 8, anchored at the left
    Shape<CQZRectShape>(m, "bar_frame", QZPRect(40, 370, 480, 400), RGB(255, 255, 255));
    Shape<CQZRectShape>(m, "bar", QZPRect(42, 372, 100, 398), RGB(60, 170, 90), RGB(60, 170, 90));
    auto* scale = Shape<CQZPScaleRefShape>(m, "bar_scale", QZPRect(42, 372, 478, 398), RGB(255, 255, 255));
    scale->SetNullPen(TRUE);
    scale->SetBrushType(0);
    scale->SetLinkPathShape("bar");
    scale->SetMinValue(0);
    scale->SetMaxValue(100);
    scale->PutPropIntValue(PID_SCALE_DIRECTION, 1);
    scale->PutPropIntValue(PID_SCALE_ANCHOR, 0);
    Bind(scale, "Demo.Ramp8");
    Label(m, "bar_name", QZPRect(40, 405, 300, 425), "Level of Ramp 8");
}


}  // namespace demo
