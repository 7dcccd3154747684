// Redraw cost of a 1920 x 1080 page of 1,000 gauges, meters and busbars (pies, tanks, dial
// meters, the three dial and bar gauges, horizontal and vertical busbars and junction dots; the
// animated ones stepping between frames), beside the library's mixed page of the same size and
// count built by bench_korvane's builder, both drawn in this run through the player's GDI+
// proxy: the full redraw and the redraw of one changed shape. Goals: full redraw <= 16 ms, one
// shape <= 0.5 ms, and each at most 1.5 times the library page's.
#include "KorvanePage.h"
#include "PageBench.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/drawn/QZVertMatherLineShape.h"
#include "shapes/gauges/ExtMeterShape.h"
#include "shapes/gauges/MyPieProgressShape.h"
#include "shapes/gauges/QZMatherDotShape.h"
#include "shapes/gauges/QZMatherLineShape.h"
#include "shapes/gauges/QZPGaugeKnobShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseBarShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseEllipseShape.h"
#include "shapes/gauges/QZPGaugeTankShape.h"

#include <QGuiApplication>

#include <memory>
#include <vector>

namespace {

void BuildGaugePage(CQZDataModel& model, std::vector<CQZDrawShape*>& animated)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < benchpage::kShapes; ++i) {
        QZPRect rc = benchpage::CellRect(i);
        CQZDrawShape* s = nullptr;
        bool animate = false;
        switch (i % 10) {
        case 0: s = new CMyPieProgressShape; animate = true; break;
        case 1: s = new CMyPieProgressShape; break;
        case 2: s = new CQZPGaugeTankShape; animate = true; break;
        case 3: s = new CExtMeterShape; animate = true; break;
        case 4: s = new CQZPGaugeMultiPhaseEllipseShape; break;
        case 5: s = new CQZPGaugeKnobShape; break;
        case 6: s = new CQZPGaugeMultiPhaseBarShape; break;
        case 7: s = new CQZMatherLineShape; rc.bottom = rc.top + 20; break;
        case 8: s = new CQZVertMatherLineShape; rc.right = rc.left + 20; break;
        case 9: s = new CQZMatherDotShape; rc.right = rc.left + 20; rc.bottom = rc.top + 20; break;
        }
        s->Create(rc, "B");
        s->SetCurrentValue(i % 100);
        if (animate) {
            s->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
            animated.push_back(s);
        }
        model.InsertShape(s);
    }
}

class GaugePage : public pagebench::Page {
public:
    GaugePage()
    {
        BuildGaugePage(model, animated);
        canvas.SetCurrentModel(&model);
    }
    void Step() override
    {
        for (CQZDrawShape* s : animated)
            s->DoAnimate();
    }

private:
    std::vector<CQZDrawShape*> animated;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    return pagebench::Run(argc, argv,
                          {"bench_gauges", "Gauges", "gauges",
                           "full redraw of 1920x1080 with 1000 gauges <= 16 ms, one changed shape <= 0.5 ms, each "
                           "<= 1.5 x the library page",
                           [] { return std::make_unique<GaugePage>(); }, {500, 99}, {500, 99}});
}
