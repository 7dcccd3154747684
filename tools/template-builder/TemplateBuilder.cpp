// Writes the player's composite templates (resource type "CompsRes") into src/res/comps, one
// file per id, each the composite as the diagram library's archive writes one object. The
// symbol shapes load them by id and find their moving or switching parts by key, name or
// caption; the rest of each template is only its picture. Run it from the tree's top after
// changing a template, then tools/res/make_qrc.py, and commit src/res with it.
//
//   101  tank with an agitator: body, heads, sight glass, shaft; rotor named "RR"
//   131  tank picture: shell, a scale captioned "KEDU", a level mark captioned "MARK"
//   132  conveyor: a band named "BAND" and a drive named "MOTOR" that travels along it
//   133  "switch_01": plate, hexagon, terminals; lever pictures keyed "Key_On" / "Key_Off"
//   134  "NEW_SWITCH": click area "CLICK_AREA", lamps "S_ON" ("ON") / "S_OFF" ("OFF"),
//        state bar "SHOW_BAR"
//   135  "switch_2": housing, trapezoid cover, knife pictures keyed "S_ON" / "S_OFF"
//   136  contact: a terminal ellipse with a port, blade lines keyed "S_ON" / "S_OFF"
#include "korvane/QZBasicShapes.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZRectShape.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kSteel = RGB(176, 190, 204);
constexpr COLORREF kDark = RGB(64, 72, 84);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Parts of a picture carry no ports of their own: links go to the symbol's.
template <class T>
T* Shaped(T* s, COLORREF fill, COLORREF line = kDark, int width = 1)
{
    if constexpr (std::is_base_of_v<CQZDrawPortsShape, T>)
        s->RemoveAllPorts();
    s->SetBkColor(fill);
    s->SetLineColor(line);
    s->SetLineWidth(width);
    return s;
}

CQZDrawShape* Rect(int l, int t, int r, int b, COLORREF fill)
{
    auto* s = new CQZRectShape;
    s->Create(QZPRect(l, t, r, b), "");
    return Shaped(s, fill);
}

CQZDrawShape* RoundRect(int l, int t, int r, int b, COLORREF fill)
{
    auto* s = new CQZRoundRectShape;
    s->Create(QZPRect(l, t, r, b), "");
    return Shaped(s, fill);
}

CQZDrawShape* Ellipse(int l, int t, int r, int b, COLORREF fill)
{
    auto* s = new CQZEllipseShape;
    s->Create(QZPRect(l, t, r, b), "");
    return Shaped(s, fill);
}

CQZDrawShape* Polygon(std::initializer_list<POINT> pts, COLORREF fill)
{
    auto* s = new CQZPolygonShape;
    std::vector<POINT> v(pts);
    s->Create(v.data(), int(v.size()));
    s->SetClosed(TRUE);
    return Shaped(s, fill);
}

CQZDrawShape* Line(std::initializer_list<POINT> pts, COLORREF cr, int width)
{
    auto* s = new CQZLineShape;
    std::vector<POINT> v(pts);
    s->Create(v.data(), int(v.size()));
    return Shaped(s, cr, cr, width);
}

CQZDrawShape* Path(std::initializer_list<POINT> pts, COLORREF fill)
{
    auto* s = new CQZPathShape;
    for (const POINT& p : pts)
        s->AddPathPoint(p, 0);
    s->SetClosed(TRUE);
    s->UpdatePosition();
    return Shaped(s, fill);
}

CQZDrawShape* Group(std::initializer_list<CQZDrawShape*> parts)
{
    auto* g = new CQZGroupShape;
    for (CQZDrawShape* p : parts)
        g->AddShape(p);
    g->RecalcRect();
    return g;
}

CQZDrawShape* Keyed(CQZDrawShape* s, const char* key)
{
    s->SetKeyId1(key);
    return s;
}

// A part the shape finds by caption: the caption is not shown.
CQZDrawShape* Captioned(CQZDrawShape* s, const char* caption)
{
    s->SetObjectCaption(caption);
    s->SetWithLabelShow(FALSE);
    return s;
}

CQZCompositeShape* Composite(const char* name, std::initializer_list<CQZDrawShape*> parts)
{
    auto* c = new CQZCompositeShape;
    for (CQZDrawShape* p : parts)
        c->AddShape(p);
    c->RecalcRect();
    c->SetObjectName(name);
    return c;
}

CQZCompositeShape* Tank101()
{
    return Composite("tank", {
        Rect(0, 15, 120, 155, kSteel),
        Ellipse(0, 0, 120, 30, kSteel),
        Ellipse(0, 140, 120, 170, kSteel),
        Path({{8, 40}, {20, 40}, {20, 130}, {8, 130}}, RGB(120, 200, 240)),
        Line({{0, 50}, {120, 50}}, kDark, 1),
        Line({{0, 125}, {120, 125}}, kDark, 1),
        Line({{60, 0}, {60, 110}}, kDark, 3),
        Keyed(Polygon({{28, 100}, {92, 120}, {92, 100}, {28, 120}}, RGB(255, 170, 0)), "RR"),
    });
}

CQZCompositeShape* TankPicture131()
{
    std::vector<CQZDrawShape*> ticks;
    auto* c = Composite("tank_picture", {
        RoundRect(0, 0, 100, 150, kSteel),
        Captioned(Rect(70, 20, 82, 130, RGB(255, 255, 255)), "KEDU"),
        Captioned(Rect(70, 110, 82, 130, RGB(40, 120, 255)), "MARK"),
    });
    for (int y = 20; y <= 130; y += 22)
        c->AddShape(Line({{82, y}, {90, y}}, kDark, 1));
    c->RecalcRect();
    return c;
}

CQZCompositeShape* Motor132()
{
    // The drive starts where the shape's first step leaves it: its centre 4 left of the band's
    // right edge and 6 below the band's middle.
    return Composite("conveyor", {
        Rect(8, 20, 12, 40, kDark),
        Rect(148, 20, 152, 40, kDark),
        Keyed(RoundRect(0, 0, 160, 20, RGB(90, 90, 90)), "BAND"),
        Keyed(Group({Rect(142, 4, 170, 28, RGB(40, 120, 220)), Ellipse(150, 10, 162, 22, RGB(230, 230, 230))}),
              "MOTOR"),
    });
}

CQZCompositeShape* Switch133()
{
    return Composite("switch_01", {
        RoundRect(0, 0, 40, 40, RGB(210, 210, 210)),
        Polygon({{14, 8}, {26, 8}, {32, 20}, {26, 32}, {14, 32}, {8, 20}}, RGB(150, 150, 150)),
        Ellipse(17, 17, 23, 23, kDark),
        Keyed(Group({Line({{20, 20}, {20, 4}}, kRed, 3), Ellipse(16, 2, 24, 10, kRed)}), "Key_On"),
        Keyed(Group({Line({{20, 20}, {20, 36}}, RGB(0, 160, 0), 3), Ellipse(16, 30, 24, 38, RGB(0, 160, 0))}), "Key_Off"),
    });
}

// The rectangle and ellipse parts of this one keep their connection ports.
CQZDrawShape* WithPorts(CQZDrawShape* s)
{
    auto* p = static_cast<CQZDrawPortsShape*>(s);
    p->RemoveAllPorts();
    for (const auto& [fx, fy] : {std::pair{0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0}, {0.0, 0.5}})
        p->CreateDefaultPort(fx, fy);
    return s;
}

CQZCompositeShape* NewSwitch134()
{
    auto* on = Keyed(WithPorts(Ellipse(15, 15, 45, 45, RGB(255, 120, 120))), "S_ON");
    on->SetObjectCaption("ON");
    auto* off = Keyed(WithPorts(Ellipse(15, 15, 45, 45, RGB(200, 200, 200))), "S_OFF");
    off->SetObjectCaption("OFF");
    auto* click = Keyed(WithPorts(Rect(10, 10, 50, 50, RGB(240, 240, 240))), "CLICK_AREA");
    return Composite("NEW_SWITCH", {
        WithPorts(Rect(0, 0, 60, 80, RGB(200, 205, 210))),
        click,
        on,
        off,
        Keyed(WithPorts(Rect(10, 60, 50, 70, kRed)), "SHOW_BAR"),
    });
}

CQZCompositeShape* Switch135()
{
    return Composite("switch_2", {
        Rect(0, 0, 40, 60, RGB(220, 220, 220)),
        Polygon({{4, 4}, {36, 4}, {30, 14}, {10, 14}}, RGB(160, 160, 160)),
        Rect(16, 48, 24, 56, kDark),
        Line({{20, 14}, {20, 22}}, kDark, 2),
        Line({{20, 44}, {20, 48}}, kDark, 2),
        Keyed(Group({Line({{20, 44}, {20, 22}}, kRed, 3), Ellipse(16, 40, 24, 48, kRed)}), "S_ON"),
        Keyed(Group({Line({{20, 44}, {32, 26}}, RGB(0, 160, 0), 3),
                     Polygon({{30, 22}, {36, 26}, {32, 30}}, RGB(0, 160, 0))}),
              "S_OFF"),
    });
}

CQZCompositeShape* Switch136()
{
    auto* terminal = static_cast<CQZEllipseShape*>(Ellipse(14, 30, 26, 42, kDark));
    // Its one port is where a wire is drawn to.
    terminal->CreateDefaultPort(0.5, 1.0);
    return Composite("contact", {
        terminal,
        Line({{0, 0}, {20, 0}, {20, 8}}, kDark, 2),
        Keyed(Line({{20, 30}, {20, 8}}, kRed, 3), "S_ON"),
        Keyed(Line({{20, 30}, {34, 12}}, RGB(0, 160, 0), 3), "S_OFF"),
    });
}

struct Template {
    UINT id;
    std::function<CQZCompositeShape*()> make;
};

int Write(const std::filesystem::path& dir, const Template& t)
{
    CQZCompositeShape* c = t.make();
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar.WriteObject(c);
        ar.Close();
    }
    delete c;
    const std::vector<BYTE> bytes = mem.Detach();
    const std::filesystem::path file = dir / (std::to_string(t.id) + ".qzc");
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "template-builder: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes\n", file.c_str(), bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path dir = argc > 1 ? argv[1] : "src/res/comps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Template templates[] = {
        {101, Tank101},  {131, TankPicture131}, {132, Motor132}, {133, Switch133},
        {134, NewSwitch134}, {135, Switch135}, {136, Switch136},
    };
    int failed = 0;
    for (const Template& t : templates)
        failed += Write(dir, t);
    return failed ? 1 : 0;
}
