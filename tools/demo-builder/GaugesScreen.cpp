// Gauges: the pie, tank, dial meter, dial, knob and bar gauges on the demo's ramps, and a
// one-line diagram: a main bus feeding a branch bus and a junction, linked port to port.
#include "DemoScreens.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/drawn/QZVertMatherLineShape.h"
#include "shapes/gauges/QZMatherDotShape.h"
#include "shapes/gauges/QZMatherLineShape.h"

#include <string>

namespace demo {

using namespace screen_props;

namespace {

// A gauge by its type, as the designer places one, bound to a ramp, its name in the row below
CQZDrawShape* Gauge(CExtDataModel& m, UINT type, const char* key, QZPRect rc, int nameTop, const char* ramp,
                    const char* name)
{
    CQZDrawShape* s = m.AddShapeByTypeNew(type, CRect(rc.left, rc.top, rc.right, rc.bottom));
    s->SetKeyId1(key);
    s->SetObjectName(key);
    Bind(s, ramp);
    Label(m, (std::string(key) + "_name").c_str(), QZPRect(rc.left - 20, nameTop, rc.right + 20, nameTop + 20), name);
    return s;
}

template <class T>
T* Busbar(CExtDataModel& m, const char* key, QZPRect rc, const char* caption)
{
    auto* s = new T;
    s->Create(rc, caption);
    s->SetKeyId1(key);
    s->SetObjectName(key);
    s->SetObjectCaption(caption);
    m.InsertShape(s);
    return s;
}

void Link(CExtDataModel& m, CQZPortShape* from, CQZPortShape* to)
{
    auto* l = new CQZLinkShape;
    l->Create(QZPRect(0, 0, 1, 1), "");
    l->SetLineColor(RGB(0, 0, 160));
    l->SetLineWidth(2);
    l->ConnectPorts(from, to);
    m.InsertShape(l);
}

}  // namespace

void BuildGaugesScreen(CExtDataModel& m)
{
    PlaceAt(m, "Gauges", 1190, 20, 400, 720);
    Label(m, "title", QZPRect(20, 10, 380, 40), "Gauges, meters and busbars", 14, 700);
    Gauge(m, 8004, "pie", QZPRect(30, 60, 130, 160), 200, "Demo.Ramp1", "Pie: Ramp 1");
    Gauge(m, 601, "tank", QZPRect(170, 65, 230, 175), 200, "Demo.Ramp2", "Tank: Ramp 2")
        ->SetBrushType(QZP_FILL_SOLID);
    Gauge(m, 604, "bar", QZPRect(300, 50, 350, 195), 200, "Demo.Ramp6", "Bar: Ramp 6");
    Gauge(m, 803, "meter", QZPRect(15, 240, 215, 400), 410, "Demo.Ramp3", "Meter: Ramp 3");
    Gauge(m, 602, "dial", QZPRect(235, 245, 385, 395), 410, "Demo.Ramp4", "Dial: Ramp 4");
    Gauge(m, 603, "knob", QZPRect(15, 450, 185, 620), 630, "Demo.Ramp5", "Knob: Ramp 5");

    Label(m, "diagram", QZPRect(200, 445, 390, 465), "One-line diagram", 11, 700);
    auto* bus = Busbar<CQZMatherLineShape>(m, "bus", QZPRect(210, 490, 380, 510), "Main bus");
    auto* branch = Busbar<CQZVertMatherLineShape>(m, "branch", QZPRect(320, 530, 340, 670), "Branch");
    auto* dot = Busbar<CQZMatherDotShape>(m, "junction", QZPRect(250, 610, 270, 630), "");
    Link(m, bus->GetBusPort(), dot->GetCenterPort());
    Link(m, bus->GetBusPort(), branch->GetPortAt(0));
    Link(m, branch->GetPortAt(0), dot->GetCenterPort());
}

}  // namespace demo
