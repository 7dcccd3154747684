// Redraw cost of a 1920 x 1080 page of 1,000 motion, level, switch and slider symbols (conveyor
// motors, tanks and tank pictures from their templates, the four switches, both sliders,
// cylinders, thermometers, clocks and rotating indicators; half of them animated, stepped
// between frames as their timers would), beside the library's mixed page of the same size and
// count built by bench_korvane's builder, both drawn in this run through the player's GDI+
// proxy: the full redraw and the redraw of one changed shape. Goals: full redraw <= 16 ms, one
// shape <= 0.5 ms, and each at most 1.5 times the library page's.
#include "KorvanePage.h"
#include "PageBench.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/win/Res.h"
#include "shapes/controls/MyHorzSliderShape.h"
#include "shapes/controls/MyNewSwitchShape.h"
#include "shapes/drawn/HMICylinderShape.h"
#include "shapes/drawn/HMIDateTimeShape.h"
#include "shapes/drawn/HMIThermometerShape.h"
#include "shapes/drawn/SliderShape.h"
#include "shapes/drawn/SwitchPictureShape.h"
#include "shapes/drawn/TankShape.h"
#include "shapes/gauges/MotorShape.h"
#include "shapes/gauges/MyNewTankShape.h"

#include <QGuiApplication>

#include <memory>
#include <vector>

namespace {

// stepped: the timer-driven half (a step as a tick makes it); valued: the value-driven half
void BuildMotionPage(CQZDataModel& model, std::vector<CQZDrawShape*>& stepped, std::vector<CQZDrawShape*>& valued)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < benchpage::kShapes; ++i) {
        const QZPRect rc = benchpage::CellRect(i);
        CQZDrawShape* s = nullptr;
        std::vector<CQZDrawShape*>* animated = nullptr;
        switch (i % 12) {
        case 0: s = new CMotorShape; animated = &stepped; break;
        case 1: s = new CTankShape; animated = &stepped; break;
        case 2: s = new CMyNewTankShape; animated = &stepped; break;
        case 3: s = new CHMICylinderShape; animated = &valued; break;
        case 4: s = new CHMIThermometerShape; animated = &valued; break;
        case 5: s = new CMyVertSliderShape; animated = &valued; break;
        case 6: s = new CMySwitchShape1; break;
        case 7: s = new CMySwitchShape2; break;
        case 8: s = new CMySwitchShape3; break;
        case 9: s = new CMyNewSwitchShape; break;
        case 10: s = new CMyHorzSliderShape; break;
        case 11: s = new CHMIDateTimeShape; break;
        }
        s->Create(rc, "");
        // Template symbols come at their template's size: fitted into the cell like the rest.
        s->PositionShape(rc);
        s->SetCurrentValue(i % 100);
        if (animated)
            animated->push_back(s);
        model.InsertShape(s);
    }
}

class MotionPage : public pagebench::Page {
public:
    MotionPage()
    {
        BuildMotionPage(model, stepped, valued);
        canvas.SetCurrentModel(&model);
    }
    void Step() override
    {
        ++tick;
        for (CQZDrawShape* s : stepped)
            s->DoAnimate();
        for (CQZDrawShape* s : valued)
            s->SetCurrentValue(tick % 100);
    }

private:
    std::vector<CQZDrawShape*> stepped, valued;
    int tick = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    QZSetCompositeResourceLoader(&res::CompositeTemplate);
    // The one changed shape: shape 497, a vertical slider on the motion page
    return pagebench::Run(argc, argv,
                          {"bench_motion", "Motion", "motion",
                           "full redraw of 1920x1080 with 1000 motion symbols <= 16 ms, one changed shape <= 0.5 ms, "
                           "each <= 1.5 x the library page",
                           [] { return std::make_unique<MotionPage>(); }, {497, 99}, {497, 99}});
}
