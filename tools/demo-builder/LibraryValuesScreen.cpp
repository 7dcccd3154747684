// Library values: the diagram library's shapes that show a value and a second one, on the
// demo's ramps and set points: a level bar with its set point marked, a two-axis slider that
// the operator drags (it writes two set points), scrolling text that runs faster as its ramp
// climbs, a rectangle and an ellipse that turn while their ramps are high (the rectangle
// backwards near the top), and a striped bar that runs while its ramp is past a third.
#include "DemoScreens.h"

#include "korvane/QZFlowShapes.h"
#include "korvane/QZHighShape.h"
#include "korvane/QZMarqueeShape.h"
#include "korvane/QZP2DSliderShape.h"
#include "korvane/QZRotateShapes.h"

namespace demo {

using namespace screen_props;

namespace {

// Both values bound: the second through its own expression, both names in the third key
void BindTwo(CQZDrawShape* s, const char* first, const char* second)
{
    Bind(s, first);
    s->PutPropStringValue(PID_SECOND_VALUE_EXPR, second);
    s->SetKeyId3(CString(first) + ";" + second);
}

}  // namespace

void BuildLibraryValuesScreen(CExtDataModel& m)
{
    PlaceAt(m, "Library values", 120, 90, 760, 420);
    Label(m, "title", QZPRect(20, 8, 740, 34), "Level, slider, marquee, turning and striped shapes", 14, 700);

    auto* level = Shape<CQZHighShape>(m, "level_bar", QZPRect(30, 60, 90, 330), RGB(255, 255, 255));
    level->SetMinValue(0);
    level->SetMaxValue(100);
    level->SetPointSize(10);
    BindTwo(level, "Demo.Ramp1", "Setpoint5");
    Label(m, "level_caption", QZPRect(10, 340, 110, 360), "Ramp 1, set point 5", 8);

    auto* slider = Shape<CQZP2DSliderShape>(m, "xy_slider", QZPRect(140, 60, 330, 250), RGB(248, 248, 248));
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    slider->SetSecondRange(0, 100);
    BindTwo(slider, "Setpoint6", "Setpoint7");
    Label(m, "slider_caption", QZPRect(140, 256, 330, 276), "Drag: set points 6 (across) and 7 (up)", 8);

    auto* marquee = Shape<CQZMarqueeShape>(m, "marquee", QZPRect(140, 300, 730, 336), RGB(20, 30, 50));
    marquee->SetText("Line 1 running  -  feed flow within limits  -  next batch at shift change");
    marquee->SetFontColor(RGB(255, 220, 80));
    marquee->SetPointSize(12);
    BindTwo(marquee, "Demo.Ramp4 >= 0", "1 + Demo.Ramp4 / 20");

    auto* rect = Shape<CQZRotateRectShape>(m, "turning_rect", QZPRect(400, 110, 500, 150), RGB(60, 140, 220));
    BindTwo(rect, "Demo.Ramp5 > 20", "Demo.Ramp5 > 70");
    Label(m, "rect_caption", QZPRect(370, 230, 530, 250), "Ramp 5 above 20", 8);
    auto* ellipse = Shape<CQZRotateEllipseShape>(m, "turning_ellipse", QZPRect(570, 80, 690, 200), RGB(240, 190, 60));
    ellipse->SetLineWidth(3);
    BindTwo(ellipse, "Demo.Ramp6 > 10", "0");
    Label(m, "ellipse_caption", QZPRect(550, 230, 710, 250), "Ramp 6 above 10", 8);

    auto* stripes = Shape<CQZDeferentShape>(m, "striped_bar", QZPRect(140, 356, 730, 386), RGB(235, 238, 242));
    BindTwo(stripes, "Demo.Ramp7 > 30", "Demo.Ramp7 > 70");
}

}  // namespace demo
