/*
 * Builds the model that several tests share and turns a model into text, so that two models can be
 * compared as strings. BuildEveryKind sets the page up, then makes shapes and hands them to the
 * model in a fixed order, with the links after the shapes whose ports they join. Describe writes
 * the page, the shapes in model order and then the background, going down into composites, so a
 * change in order, nesting or a listed value gives a different text. OutputDir stands apart from
 * both and picks and creates the folder for files that tests write.
 */
#include "TestSupport.h"

#include "korvane/QZBackShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZImageShape.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZWndControlShape.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sstream>

namespace kvtest {

// The SVG test counts the elements this model exports and looks for some of its coordinates, so
// adding, removing or moving a shape here means adjusting the numbers there.
void BuildEveryKind(CQZDataModel& model)
{
    // Of these page settings, Describe prints the rectangle and the background colour.
    model.SetPagePosition(QZPRect(0, 0, 640, 480));
    model.SetCanvasSize(CSize(640, 480));
    model.SetPageBkColor(RGB(250, 250, 240));
    model.PutPropIntValue(2123, 500);
    model.PutPropStringValue(2124, "x = 1");
    model.PutPropBoolValue(2144, FALSE);

    auto* rect = new CQZRectShape;
    rect->Create(QZPRect(20, 20, 120, 80), "Tank");
    rect->SetObjectName("RR");
    rect->SetKeyId3("Level;Flow");
    rect->SetBkColor(RGB(0, 128, 255));
    rect->SetLineWidth(2);
    // Angles are in tenths of a degree: 300 comes out in the SVG as rotate(30 70 50), 30 degrees
    // about the centre of the rectangle (20, 20, 120, 80).
    rect->SetRotateAngle(300);
    rect->SetCorner(QZPPoint(10, 10));
    rect->PutPropBoolValue(1543, TRUE);
    rect->PutPropStringValue(1544, "Level");
    rect->PutPropDoubleValue(1105, -5.5);
    rect->PutPropColorValue(1542, RGB(255, 0, 0));
    rect->SetEventType(7);
    rect->SetEventString("Main.yjg");
    model.InsertShape(rect);

    auto* ell = new CQZEllipseShape2;
    ell->Create(QZPRect(200, 40, 280, 100), "Lamp");
    ell->SetObjectName("LAMP");
    // Because of this fill the SVG test counts the ellipse among the images, not among the ellipse
    // elements.
    ell->SetBrushType(45);
    ell->SetPatternColor(RGB(255, 255, 0));
    ell->SetCurrentValue(1.0);
    model.InsertShape(ell);

    auto* line = new CQZLineShape;
    line->Create(QZPRect(20, 200, 200, 260), "");
    line->SetObjectName("PIPE");
    // Create gives the line two points, and this adds the third, which the SVG test expects in one
    // polyline.
    line->AddPoint(QZPPoint(260, 200));
    line->SetEndArrowType(1);
    line->SetLineColor(RGB(0, 160, 0));
    model.InsertShape(line);

    auto* path = new CQZPathShape;
    // The order of the flags makes the curve: a start, two control points, then a point not
    // flagged as one. That gives M300,200 C330,160 370,160 400,200, and the last point adds a
    // straight step to 350,240.
    path->AddPathPoint(QZPPoint(300, 200), QZP_PT_MOVE);
    path->AddPathPoint(QZPPoint(330, 160), QZP_PT_BEZIER);
    path->AddPathPoint(QZPPoint(370, 160), QZP_PT_BEZIER);
    path->AddPathPoint(QZPPoint(400, 200), QZP_PT_LINE);
    path->AddPathPoint(QZPPoint(350, 240), QZP_PT_LINE);
    path->SetClosed(TRUE);
    path->SetObjectName("BLOB");
    path->SetBkColor(RGB(200, 100, 50));
    model.InsertShape(path);

    auto* label = new CQZPSimpleLabelShape;
    label->Create(QZPRect(20, 300, 220, 330), "Pressure");
    label->SetObjectName("TXT");
    label->SetCurrentTextValue("12.5 bar");
    label->SetFontColor(RGB(0, 0, 128));
    label->SetPointSize(12);
    model.InsertShape(label);

    auto* image = new CQZImageShape;
    image->Create(QZPRect(460, 20, 520, 80), "");
    image->SetObjectName("PIC");
    image->LoadImageA("pump.png");
    image->SetImageTransparent(TRUE);
    model.InsertShape(image);

    auto* ports = new CQZDrawPortsShape;
    ports->Create(QZPRect(460, 200, 540, 260), "Valve");
    ports->SetObjectName("VALVE");
    ports->CreateDefaultPort(0.5, 0.5);
    model.InsertShape(ports);

    auto* comp = new CQZCompositeShape;
    comp->Create(QZPRect(300, 300, 420, 420), "Group");
    comp->SetObjectName("GROUP");
    // The group is built before it goes into the model, and its children use page coordinates, not
    // offsets from its corner: BAND starts at (300, 300) like the group itself.
    auto* inner = new CQZRectShape;
    inner->Create(QZPRect(300, 300, 360, 360), "");
    inner->SetObjectName("BAND");
    comp->AddShape(inner);
    auto* nested = new CQZCompositeShape;
    nested->Create(QZPRect(360, 360, 420, 420), "");
    nested->SetObjectName("NEST");
    auto* deep = new CQZEllipseShape2;
    deep->Create(QZPRect(360, 360, 420, 420), "");
    deep->SetObjectName("S_ON");
    deep->PutPropIntValue(1548, 2);
    nested->AddShape(deep);
    comp->AddShape(nested);
    model.InsertShape(comp);

    auto* link1 = new CQZLinkShape;
    link1->Create(QZPRect(0, 0, 1, 1), "");
    link1->SetObjectName("L1");
    // Both shapes must already have their ports at this point, which is why the links are made
    // after them. The 1 x 1 rectangle given to Create is a placeholder, since a link runs between
    // its ports.
    link1->ConnectPorts(rect->GetPortAt(1), ports->GetPortAt(3));
    link1->SetEndArrowType(1);
    model.InsertShape(link1);

    auto* link2 = new CQZLinkShape;
    link2->Create(QZPRect(0, 0, 1, 1), "");
    link2->SetObjectName("L2");
    link2->ConnectPorts(ports->GetCenterPort(), comp->GetPortAt(0));
    model.InsertShape(link2);

    auto* wnd = new CQZWndControlShape;
    wnd->Create(QZPRect(560, 300, 620, 340), "");
    wnd->SetObjectName("LIST");
    wnd->PutPropStringValue(1100, "a\r\nb");
    model.InsertShape(wnd);

    auto* back = new CQZBackShape;
    back->Create(QZPRect(0, 0, 640, 480), "");
    back->SetBkColor(RGB(240, 240, 255));
    back->SetImageMode(2);
    // The background is set on its own and not through InsertShape; Describe reads it back with
    // GetBackDrawComp.
    model.SetBackDrawComp(back);
}

namespace {
// Writes one line per shape, indented by two spaces per level, and calls itself for a composite's
// children. S_ON, inside NEST inside GROUP, is at depth 2 and gets four spaces.
void DescribeShape(std::ostringstream& os, const CQZDrawShape* s, int depth)
{
    os << std::string(size_t(depth) * 2, ' ') << s->GetRuntimeClass()->m_lpszClassName << " type=" << s->GetType()
       << " key1=" << s->GetKeyId1().GetString() << " cap=" << s->GetObjectCaption().GetString()
       << " key3=" << s->GetKeyId3().GetString() << " rc=" << s->GetDrawRect().left << ',' << s->GetDrawRect().top
       << ',' << s->GetDrawRect().right << ',' << s->GetDrawRect().bottom << " rot=" << s->GetRotateAngle()
       << " line=" << s->GetLineColor() << " fill=" << s->GetBkColor() << " brush=" << s->GetBrushType()
       << " value=" << s->GetCurrentValue() << " text=" << s->GetCurrentTextValue().GetString()
       << " event=" << s->GetEventType() << ':' << s->GetEventString().GetString() << " pts=";
    for (int i = 0; i < s->GetPointCount(); ++i)
        os << s->GetPointAt(i).x << '/' << s->GetPointAt(i).y << ' ';
    os << "props=";
    for (auto& [id, v] : s->GetPropertyBag().Items())
        os << id << ':' << v.GetType() << '=' << v.ToText().GetString() << ' ';
    if (auto* l = dynamic_cast<const CQZLinkShape*>(s)) {
        // A port is named by its owner's key and its index, such as RR#1, and not by its address,
        // which would differ between a model and its reloaded copy. An end without a port reads
        // "-".
        auto portName = [](CQZPortShape* p) {
            if (!p)
                return std::string("-");
            return std::string(p->GetParentComp()->GetKeyId1().GetString()) + "#" + std::to_string(p->GetPortIndex());
        };
        os << " from=" << portName(l->GetFromPort()) << " to=" << portName(l->GetToPort());
    }
    if (auto* ps = dynamic_cast<const CQZDrawPortsShape*>(s)) {
        os << " ports=";
        for (int i = 0; i < ps->GetPortsCount(); ++i)
            os << ps->GetPortAt(i)->GetFracX() << ',' << ps->GetPortAt(i)->GetFracY() << "["
               << ps->GetPortAt(i)->GetLinkCount() << "] ";
    }
    // The line is ended before the children are written, so each child starts on a line of its own
    // below its parent.
    os << '\n';
    if (auto* c = dynamic_cast<const CQZCompositeShape*>(s))
        for (CQZDrawShape* child : c->GetChildren())
            DescribeShape(os, child, depth + 1);
}
}

std::string Describe(const CQZDataModel& model)
{
    std::ostringstream os;
    const QZPRect& pg = model.GetPagePosition();
    os << "page " << pg.left << ',' << pg.top << ',' << pg.right << ',' << pg.bottom << " colour "
       << model.GetPageBkColor() << '\n';
    for (CQZDrawShape* s : model.GetShapes())
        DescribeShape(os, s, 0);
    if (model.GetBackDrawComp())
        DescribeShape(os, model.GetBackDrawComp(), 0);
    return os.str();
}

std::string OutputDir()
{
    const char* env = std::getenv("QM_TEST_OUTPUT_DIR");
    // An unset or empty environment variable falls back to the macro of the same name, which is
    // fixed when the tests are built.
    std::string dir = env && *env ? env : QM_TEST_OUTPUT_DIR;
    dir += "/korvane";
    // mkpath also creates missing parent folders and accepts a folder that already exists, so
    // tests may call this repeatedly.
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

}  // namespace kvtest
