// Library flows: the diagram library's pipes and links whose liquid runs while their ramp says
// so: a pipe from the feed tank to the mixer, a liquid line below it, a liquid link and an
// arrow-flow link between the tanks' ports, and an up-right link that climbs from the pump to
// the header. Each runs backwards while its second condition holds.
#include "DemoScreens.h"

#include "korvane/QZFlowShapes.h"
#include "korvane/QZRectShape.h"

namespace demo {

using namespace screen_props;

namespace {

void BindFlow(CQZDrawShape* s, const char* run, const char* back)
{
    Bind(s, run);
    s->PutPropStringValue(PID_SECOND_VALUE_EXPR, back);
}

CQZRectShape* Vessel(CExtDataModel& m, const char* key, QZPRect rc, const char* caption)
{
    auto* v = Shape<CQZRectShape>(m, key, rc, RGB(200, 214, 230), RGB(60, 70, 90));
    v->SetLineWidth(2);
    v->SetObjectCaption(caption);
    v->SetShowLabelAtFirst(TRUE);
    return v;
}

template <class T>
T* Link(CExtDataModel& m, const char* key, CQZPortShape* from, CQZPortShape* to, COLORREF cr)
{
    auto* l = new T;
    l->Create(QZPRect(0, 0, 1, 1), "");
    l->SetKeyId1(key);
    l->SetObjectName(key);
    l->SetLineColor(cr);
    l->ConnectPorts(from, to);
    m.InsertShape(l);
    return l;
}

template <class T>
T* Line(CExtDataModel& m, const char* key, std::initializer_list<POINT> pts)
{
    auto* l = new T;
    l->Create(pts.begin(), int(pts.size()));
    l->SetKeyId1(key);
    l->SetObjectName(key);
    m.InsertShape(l);
    return l;
}

}  // namespace

void BuildLibraryFlowsScreen(CExtDataModel& m)
{
    PlaceAt(m, "Library flows", 160, 120, 760, 440);
    Label(m, "title", QZPRect(20, 8, 740, 34), "Pipes and links that show their flow", 14, 700);
    CQZRectShape* feed = Vessel(m, "feed_tank", QZPRect(30, 60, 130, 170), "Feed");
    CQZRectShape* mixer = Vessel(m, "mixer_tank", QZPRect(600, 60, 720, 170), "Mixer");
    CQZRectShape* pump = Vessel(m, "pump", QZPRect(60, 330, 140, 390), "Pump");
    CQZRectShape* header = Vessel(m, "header", QZPRect(560, 230, 720, 270), "Header");

    auto* pipe = Line<CQZPNewPipeShape>(m, "feed_pipe", {{130, 90}, {360, 90}, {360, 120}, {600, 120}});
    BindFlow(pipe, "Demo.Ramp1 > 25", "Demo.Ramp1 > 85");
    auto* line = Line<CQZPLiquidLineShape>(m, "drain_line", {{130, 200}, {600, 200}});
    line->SetLineColor(RGB(120, 120, 120));
    BindFlow(line, "Demo.Ramp2 > 40", "0");

    CQZPortShape* feedOut = feed->CreateDefaultPort(1.0, 0.9);
    CQZPortShape* mixerIn = mixer->CreateDefaultPort(0.0, 0.9);
    auto* liquid = Link<CQZPLiquidLinkShape>(m, "return_link", mixerIn, feedOut, RGB(90, 90, 100));
    BindFlow(liquid, "Demo.Ramp3 > 30", "Demo.Ramp3 > 80");
    auto* arrows =
        Link<CQZArrowFlowLinkShape>(m, "signal_link", feed->CreateDefaultPort(0.5, 1.0), pump->CreateDefaultPort(0.5, 0.0),
                                    RGB(80, 80, 80));
    BindFlow(arrows, "Demo.Ramp4 > 20", "0");
    auto* riser = Link<CQZUpRightLinkShape>(m, "riser_link", pump->CreateDefaultPort(1.0, 0.5),
                                            header->CreateDefaultPort(0.0, 0.5), RGB(90, 90, 100));
    BindFlow(riser, "Demo.Ramp5 > 15", "0");
    Label(m, "legend", QZPRect(200, 400, 740, 430),
          "Each flow runs while its ramp is high; the pipe and the return link run back near the top", 8);
}

}  // namespace demo
