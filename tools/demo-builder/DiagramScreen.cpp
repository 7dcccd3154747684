// Diagram: a small process drawn with the diagram library, which its buttons' scripts build on
// and rearrange through app: a tank added and linked at each press, the mixer turned and the
// store moved, the last tank removed with its link, undo and redo of the removals and links,
// and two list shapes whose fields are linked, one of which a button gives more fields. Two more
// buttons drive shapes through their own script objects: the feed line turned round, and the
// pump skid (a composite) recoloured as a group.
#include "DemoScreens.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZListCtrlShape.h"
#include "korvane/QZRectShape.h"

#include <initializer_list>
#include <tuple>

namespace demo {

using namespace screen_props;

namespace {

CQZLinkShape* LinkPorts(CExtDataModel& m, CQZPortShape* from, CQZPortShape* to)
{
    auto* l = new CQZLinkShape;
    l->Create(QZPRect(0, 0, 1, 1), "");
    l->SetLineColor(RGB(0, 0, 160));
    l->SetLineWidth(2);
    l->SetEndArrowType(1);
    l->ConnectPorts(from, to);
    m.InsertShape(l);
    return l;
}

CQZLinkShape* Link(CExtDataModel& m, const char* from, const char* to)
{
    auto port = [&m](const char* key) {
        auto* s = static_cast<CQZDrawPortsShape*>(m.FindShapeWithKey(key));
        return s->GetCenterPort() ? s->GetCenterPort() : s->CreateDefaultPort(0.5, 0.5);
    };
    return LinkPorts(m, port(from), port(to));
}

CQZListCtrlShape* List(CExtDataModel& m, const char* key, int left, const char* caption,
                       std::initializer_list<const char*> fields)
{
    auto* l = new CQZListCtrlShape;
    l->Create(QZPRect(left, 270, left + 150, 292), caption);
    l->SetKeyId1(key);
    l->SetObjectName(key);
    bool first = true;
    for (const char* f : fields) {
        l->AddField(-1, first, first, f);
        first = false;
    }
    m.InsertShape(l);
    return l;
}

void Button(CExtDataModel& m, const char* key, int left, const char* caption, const char* script, int top = 430)
{
    auto* b = Shape<CQZRectShape>(m, key, QZPRect(left, top, left + 92, top + 32), RGB(70, 130, 200));
    b->SetObjectCaption(caption);
    b->SetWithLabelShow(TRUE);
    b->SetShowLabelAtFirst(TRUE);
    b->SetFontColor(RGB(255, 255, 255));
    b->PutPropStringValue(PID_CLICK_SCRIPT, script);
}

}  // namespace

void BuildDiagramScreen(CExtDataModel& m)
{
    PlaceAt(m, "Diagram", 660, 470, 620, 480);
    Label(m, "title", QZPRect(20, 10, 500, 40), "A diagram the scripts edit", 14, 700);
    for (auto [key, caption, left] : {std::tuple{"feed", "Feed", 30}, {"mixer", "Mixer", 200}, {"store", "Store", 370}}) {
        auto* s = Shape<CQZRectShape>(m, key, QZPRect(left, 70, left + 120, 130), RGB(250, 236, 200));
        s->SetObjectCaption(caption);
        s->SetWithLabelShow(TRUE);
        s->SetShowLabelAtFirst(TRUE);
    }
    Link(m, "feed", "mixer")->SetKeyId1("feedline");
    Link(m, "mixer", "store");
    // A recipe names its mixer; each batch names its recipe
    CQZListCtrlShape* recipe = List(m, "recipe", 30, "Recipe", {"id", "name", "mixer"});
    CQZListCtrlShape* batch = List(m, "batch", 320, "Batch", {"id", "recipe", "amount"});
    LinkPorts(m, recipe->FindPortFromIndex(0, TRUE), batch->FindPortFromIndex(1, FALSE));
    Label(m, "hint", QZPRect(20, 404, 600, 426),
          "Tanks hang off the store; Undo takes back a removal or a link. Add field grows the batch list.");

    // Tanks go in a row under the diagram, one per press, each linked from the store
    Button(m, "add_button", 20, "Add tank",
           "var n = app.GetShapeFromLinksCount(app.FindShapeWithKey1('store'));\n"
           "var x = 30 + 90 * (n % 5);\n"
           "var t = app.AddEllipseShape(x, 190, x + 70, 250, 'Tank');\n"
           "app.SetShapeShowLabelAtFirst(t, true);\n"
           "app.InitLinkTypeAndArrow(0, 1);\n"
           "app.ConnectTwoShapes(app.FindShapeWithKey1('store'), t);");
    Button(m, "turn_button", 120, "Rearrange",
           "var mixer = app.FindShapeWithKey1('mixer');\n"
           "app.RotateFromCenter(mixer, 15);\n"
           "app.MoveShape(app.FindShapeWithKey1('store'), 0, app.GetSnapYPos(app.FindShapeWithKey1('store')) < 100 ? 30 : -30);");
    Button(m, "remove_button", 220, "Remove tank",
           "var store = app.FindShapeWithKey1('store'), n = app.GetShapeFromLinksCount(store);\n"
           "if (n > 0) app.RemoveShape(app.GetLinkToShape(app.GetShapeFromLinksAtIndex(store, n - 1)));");
    Button(m, "undo_button", 320, "Undo", "app.Undo();");
    Button(m, "redo_button", 420, "Redo", "app.Redo();");
    Button(m, "field_button", 520, "Add field",
           "var b = app.FindShapeWithKey1('batch'), n = app.GetFieldCountOfListCtrl(b);\n"
           "if (n < 5) app.AddListField(b, -1, false, n == 3, n == 3 ? 'started' : 'note ' + (n - 3));");

    // A pump skid: a composite of the pump and its valve, its colours set as a group
    auto* skid = new CQZCompositeShape;
    skid->Create(QZPRect(500, 140, 600, 178), "Skid");
    skid->SetKeyId1("skid");
    for (auto [key, left] : {std::tuple{"skid_pump", 500}, {"skid_valve", 555}}) {
        auto* part = new CQZRectShape;
        part->Create(QZPRect(left, 140, left + 45, 178), key);
        part->SetKeyId1(key);
        part->SetBkColor(RGB(200, 200, 200));
        skid->AddShape(part);
    }
    skid->SetBkColor(RGB(200, 200, 200));
    m.InsertShape(skid);
    // The feed line and the skid through their own objects (named by their keys)
    Button(m, "reverse_button", 20, "Turn feed",
           "feedline.ReverseLink();\n"
           "feedline.LineColor = feedline.FromNode() == app.FindShapeWithKey1('mixer') ? 255 : 10485760;\n"
           "feedline.UpdateControl();",
           350);
    Button(m, "skid_button", 120, "Skid hot",
           "var hot = skid.BackColor != 255;\n"
           "skid.SetGroupBkColor(hot ? 255 : 13158600);\n"
           "skid.SetGroupShadow(hot);\n"
           "var valve = skid.FindShapeWithKey1InAllDepth('skid_valve');\n"
           "if (valve != 0 && skid.IsShapeWithin(valve)) skid.UpdateControl();",
           350);
}

}  // namespace demo
