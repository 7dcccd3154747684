// The busbars: the horizontal bar and its junction dot (gauge shapes) and the vertical bar.
// Bar rectangles, creation, colours as drawn, the value-box switch, handles, crossings, copies
// and their records, with hand-built streams of an older format version.
#include "GaugeTestSupport.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPHandle.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/drawn/NewPort.h"
#include "shapes/drawn/QZVertMatherLineShape.h"
#include "shapes/gauges/QZMatherDotShape.h"
#include "shapes/gauges/QZMatherLineShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using gaugetest::Px;
using gaugetest::Rgb;

namespace {
// Busbars whose class declares no bar width, as a shape from a designer that lacks it.
class BareBus : public CQZMatherLineShape {
public:
    // Goes straight to the rectangle shape's properties, past those CQZMatherLineShape adds, so
    // P_ID_BUS_WIDTH is not declared. The bar then falls back to 2 on each side of its middle: the
    // "no width" row expects 23 to 27 around 25.
    void DoAddCustProp() override { CQZRectShape::DoAddCustProp(); }
};
class BareDot : public CQZMatherDotShape {
public:
    // Without the property the dot's bar also falls back to 2 on each side, 8 to 12 around 10,
    // while the dot itself falls back to radius 6.
    void DoAddCustProp() override { CQZRectShape::DoAddCustProp(); }
};
class BareVertBus : public CQZVertMatherLineShape {
public:
    void DoAddCustProp() override { CQZRectShape::DoAddCustProp(); }
};

// Counts exact matches only, so antialiased pixels are left out. The box is clipped to the image,
// so one that hangs over the edge is still valid; right and bottom are exclusive, and a box wholly
// outside counts 0.
int CountColour(const QImage& img, const QZPRect& box, QRgb rgb)
{
    int n = 0;
    for (int y = std::max(0L, long(box.top)); y < std::min(long(img.height()), long(box.bottom)); ++y)
        for (int x = std::max(0L, long(box.left)); x < std::min(long(img.width()), long(box.right)); ++x)
            if (Px(img, x, y) == rgb)
                ++n;
    return n;
}

struct Page {
    Page()
    {
        model.SetPagePosition(QZPRect(0, 0, 400, 400));
        model.SetPageBkColor(RGB(255, 255, 255));
        canvas.SetCurrentModel(&model);
    }
    // A paint also measures the label and value boxes, which have only a default size before their
    // first draw, so the tests read box rectangles after it. The image is wiped first, so nothing
    // from an earlier paint is counted.
    void Paint(const char* name)
    {
        image.fill(Qt::white);
        {
            CDC dc(&image);
            canvas.Draw(&dc);
        }
        image.save(QString::fromStdString(gaugetest::OutputDir() + "/" + name + ".png"));
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    QImage image{400, 400, QImage::Format_ARGB32};
};

// Overwrites four bytes in place, in the machine's byte order; the vector must already reach at +
// 4. memcpy avoids an unaligned write.
void PutInt(std::vector<BYTE>& v, size_t at, int n) { std::memcpy(v.data() + at, &n, 4); }
} // namespace

TEST(Busbar, BarRectanglesFollowTheCornersAndTheWidthProperty)
{
    // The bar is the middle of the corners minus and plus the width. For 20 and 31 the middle is
    // 51 / 2 = 25, so width 3 gives 22 to 28. The middle is cut towards zero: -5 and 0 give -2,
    // hence -5 to 1. The vertical bar does the same with left and right: 30 minus and plus 2.
    const struct {
        const char* what;
        std::unique_ptr<CQZDrawShape> s;
        QZPRect corners;
        QZPRect bus;
    } cases[] = {
        {"horizontal, width 3", std::make_unique<CQZMatherLineShape>(), {10, 20, 110, 31}, {10, 22, 110, 28}},
        {"horizontal, no width", std::make_unique<BareBus>(), {10, 20, 110, 31}, {10, 23, 110, 27}},
        {"horizontal above 0", std::make_unique<CQZMatherLineShape>(), {0, -5, 50, 0}, {0, -5, 50, 1}},
        {"dot, width 4", std::make_unique<CQZMatherDotShape>(), {0, 0, 20, 20}, {0, 6, 20, 14}},
        {"dot, no width", std::make_unique<BareDot>(), {0, 0, 20, 20}, {0, 8, 20, 12}},
        {"vertical, width 2", std::make_unique<CQZVertMatherLineShape>(), {0, 0, 60, 300}, {28, 0, 32, 300}},
        {"vertical, no width", std::make_unique<BareVertBus>(), {0, 0, 60, 300}, {28, 0, 32, 300}},
    };
    for (const auto& c : cases) {
        c.s->Create(c.corners, "B");
        // The rows hold plain CQZDrawShape pointers; one that is no CQZMatherLineShape must be the
        // vertical bar, which has a GetBusLineRect of its own.
        const QZPRect bus = dynamic_cast<CQZMatherLineShape*>(c.s.get())
                                ? static_cast<CQZMatherLineShape*>(c.s.get())->GetBusLineRect()
                                : static_cast<CQZVertMatherLineShape*>(c.s.get())->GetBusLineRect();
        EXPECT_EQ(bus, c.bus) << c.what;
    }
    // The horizontal bar is the busbar's snap rectangle; the vertical busbar snaps to its corners.
    EXPECT_EQ(cases[0].s->GetSnapRect(), cases[0].bus);
    EXPECT_EQ(cases[5].s->GetSnapRect(), QZPRect(0, 0, 60, 300));
    // The dot's square: the radius 4, or 6 without the property.
    EXPECT_EQ(static_cast<CQZMatherDotShape*>(cases[3].s.get())->GetDotRect(QZPRect(0, 0, 20, 20), 6),
              QZPRect(6, 6, 14, 14));
    // The 6 passed in counts only when the shape has no width property: 10 - 6 = 4 and 10 + 6 =
    // 16. The call before passes the same 6, but there the property's 4 wins.
    EXPECT_EQ(static_cast<CQZMatherDotShape*>(cases[4].s.get())->GetDotRect(QZPRect(0, 0, 20, 20), 6),
              QZPRect(4, 4, 16, 16));
    // A width from a damaged file cannot make coordinates overflow.
    cases[0].s->PutPropIntValue(P_ID_BUS_WIDTH, 2147483647);
    // The width is capped at 1000 before it is added to the middle, 25; 25 + 2147483647 would not
    // fit a 32-bit int.
    EXPECT_EQ(static_cast<CQZMatherLineShape*>(cases[0].s.get())->GetBusLineRect(),
              QZPRect(10, 25 - 1000, 110, 25 + 1000));
}

TEST(Busbar, CreationPlacesTheAnchorsAndOneBusbarPort)
{
    CQZMatherLineShape h;
    h.Create(QZPRect(10, 100, 310, 120), "Bus 1");
    EXPECT_EQ(h.GetAnchor().pt, QZPPoint(10, 100));
    EXPECT_EQ(h.GetExtAnchor().pt, QZPPoint(10, 110));
    ASSERT_EQ(h.GetPortsCount(), 1);
    EXPECT_NE(dynamic_cast<CNewPort*>(h.GetPortAt(0)), nullptr);
    EXPECT_EQ(h.GetPortAt(0)->GetPortCenter(), QZPPoint(160, 110));
    EXPECT_EQ(h.GetBusPort(), h.GetPortAt(0)) << "the one port, index 0";
    EXPECT_EQ(h.GetPointCount(), 4);

    CQZMatherDotShape d;
    d.Create(QZPRect(100, 100, 120, 120), "J");
    // The dot's anchor stands 25 to the left of its left edge, 100 - 25 = 75, at half height.
    EXPECT_EQ(d.GetAnchor().pt, QZPPoint(75, 110));
    EXPECT_EQ(d.GetExtAnchor().pt, QZPPoint(100, 110));
    ASSERT_GE(d.GetPortsCount(), 1);
    for (int i = 0; i < d.GetPortsCount(); ++i)
        EXPECT_EQ(dynamic_cast<CNewPort*>(d.GetPortAt(i)), nullptr) << "library ports only";
    EXPECT_NE(d.GetCenterPort(), nullptr);

    CQZVertMatherLineShape v;
    v.Create(QZPRect(0, 0, 60, 300), "V");
    EXPECT_EQ(v.GetLabelPoint(), QZPPoint(30, 315));
    EXPECT_EQ(v.GetExtAnchor().pt, QZPPoint(50, 300));
    ASSERT_EQ(v.GetPortsCount(), 1);
    EXPECT_NE(dynamic_cast<CNewPort*>(v.GetPortAt(0)), nullptr);
    EXPECT_EQ(v.GetPortAt(0)->GetPortCenter(), QZPPoint(30, 150));
    EXPECT_EQ(v.GetRotateAngle(), 0);

    CQZPHandleList handles;
    // The order counts here: the anchor comes first, then the ext anchor. The dot adds no handles,
    // though its anchors are set.
    h.GetPlusSpotLocation(handles);
    ASSERT_EQ(handles.GetCount(), 2);
    EXPECT_EQ(handles.GetAt(0)->GetKind(), QZP_HANDLE_ANCHOR);
    EXPECT_EQ(handles.GetAt(1)->GetKind(), QZP_HANDLE_EXT_ANCHOR);
    EXPECT_EQ(handles.GetAt(1)->GetPoint(), QZPPoint(10, 110));
    CQZPHandleList none;
    d.GetPlusSpotLocation(none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(Busbar, SelectionDisabledAndPlainColoursAsDrawn)
{
    Page p;
    auto* h = new CQZMatherLineShape;
    h->Create(QZPRect(20, 60, 380, 80), "Bus A");
    h->SetLineColor(RGB(0, 0, 0));
    h->SetPatternColor(RGB(255, 255, 200));
    p.model.InsertShape(h);
    auto* v = new CQZVertMatherLineShape;
    v->Create(QZPRect(170, 150, 230, 330), "Bus B");
    v->SetLineColor(RGB(0, 0, 0));
    v->SetPatternColor(RGB(255, 255, 200));
    p.model.InsertShape(v);
    auto* d = new CQZMatherDotShape;
    d->Create(QZPRect(40, 200, 60, 220), "");
    d->SetLineColor(RGB(0, 0, 0));
    p.model.InsertShape(d);
    // Ports sit at the shapes' centres, and (200, 70) and (50, 210), sampled below, are such
    // centres; without port marks the line colour shows there. gfxData is global, so the flag is
    // set back at the end, which is reached because the EXPECT checks do not leave the test early.
    gfxData.m_bWithPort = FALSE;
    p.Paint("busbars");
    EXPECT_EQ(Px(p.image, 200, 70), 0u) << "the bar in the line colour";
    EXPECT_EQ(Px(p.image, 200, 200), 0u);
    EXPECT_EQ(Px(p.image, 50, 210), 0u) << "the dot";
    EXPECT_EQ(Px(p.image, 45, 205), 0xFFFFFFu) << "outside the dot's radius of 4";
    // The value box hangs from its anchor: filled in the pattern colour, framed in the line
    // colour, the text in the font colour.
    const QZPRect hv = h->GetValueBoxRect();
    EXPECT_EQ(Px(p.image, hv.left + 2, hv.top + 1), Rgb(RGB(255, 255, 200)));
    EXPECT_EQ(Px(p.image, hv.left, (hv.top + hv.bottom) / 2), 0u);
    // These are COLORREF values with blue in the high byte: 0xC00000 is blue 192, the same as
    // RGB(0, 0, 192) for the vertical bar below, and 0x0000FF further down is red.
    EXPECT_GT(CountColour(p.image, hv, Rgb(0xC00000)), 10);
    EXPECT_GT(h->GetValueBoxSize().cy, 3 * 10) << "three lines of text";
    const QZPRect vv = v->GetValueBoxRect();
    EXPECT_EQ(vv.bottom, 330) << "the vertical bar's value box stands on its anchor";
    EXPECT_GT(CountColour(p.image, vv, Rgb(RGB(0, 0, 192))), 10);

    // Selected: bar and texts red, the value frame green, the label red even when disabled.
    for (CQZDrawShape* s :
         {static_cast<CQZDrawShape*>(h), static_cast<CQZDrawShape*>(v), static_cast<CQZDrawShape*>(d)}) {
        // Selecting adds to the selection, so the next paint draws all three shapes selected. Each
        // is disabled as well, to show which state wins for the label.
        p.canvas.SelectShape(s);
        s->PutPropBoolValue(P_ID_DISABLED, TRUE);
    }
    p.Paint("busbars_selected");
    EXPECT_EQ(Px(p.image, 200, 70), Rgb(0x0000FF));
    EXPECT_EQ(Px(p.image, 200, 200), Rgb(0x0000FF));
    EXPECT_EQ(Px(p.image, 50, 210), Rgb(0x00FF00)) << "a selected dot is green";
    EXPECT_EQ(Px(p.image, hv.left, (hv.top + hv.bottom) / 2), Rgb(0x00FF00));
    EXPECT_GT(CountColour(p.image, hv, Rgb(0x0000FF)), 10);
    EXPECT_GT(CountColour(p.image, h->GetLabelBoxRect(), Rgb(0x0000FF)), 10);
    EXPECT_EQ(CountColour(p.image, h->GetLabelBoxRect(), Rgb(gfxData.m_crDisabledText)), 0);

    // Disabled and not selected: the label in the disabled-text colour.
    p.canvas.RemoveAllFromSelection();
    p.Paint("busbars_disabled");
    EXPECT_GT(CountColour(p.image, h->GetLabelBoxRect(), Rgb(gfxData.m_crDisabledText)), 10);
    EXPECT_GT(CountColour(p.image, v->GetCaptionBoxRect(), Rgb(gfxData.m_crDisabledText)), 10);
    gfxData.m_bWithPort = TRUE;
}

TEST(Busbar, WithoutTheValueSwitchThereIsNoValueBoxButItStillCounts)
{
    Page p;
    auto* h = new CQZMatherLineShape;
    h->Create(QZPRect(20, 60, 380, 80), "Bus");
    h->SetPatternColor(RGB(255, 255, 200));
    p.model.InsertShape(h);
    // This first paint measures the box; the rectangle read after it is the reference for
    // everything checked once the switch is off.
    p.Paint("busbar_values");
    const QZPRect box = h->GetValueBoxRect();
    gfxData.m_bShowBusValue = FALSE;
    p.Paint("busbar_no_values");
    EXPECT_EQ(CountColour(p.image, box, Rgb(RGB(255, 255, 200))), 0);
    CQZPHandleList handles;
    h->GetPlusSpotLocation(handles);
    EXPECT_EQ(handles.GetCount(), 1);
    EXPECT_EQ(h->GetPlusSpotCount(), 1);
    EXPECT_EQ(h->GetValueBoxRect(), box) << "the box keeps its last size";
    const QZPRect bound = h->GetBoundRect();
    EXPECT_LE(bound.bottom, box.bottom + 2);
    EXPECT_GE(bound.bottom, box.bottom) << "the bounds still hold the value box";
    EXPECT_TRUE(h->HitTest(QZPPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), 0));
    // This switch is global too, so it is put back for the tests that follow.
    gfxData.m_bShowBusValue = TRUE;
}

TEST(Busbar, ASegmentCrossingTheBarOnceGivesThePointMovedIn)
{
    CQZMatherLineShape h;
    h.Create(QZPRect(10, 20, 110, 31), ""); // bar (10, 22) ... (110, 28)
    CQZMatherDotShape d;
    d.Create(QZPRect(0, 0, 20, 20), "");
    CQZVertMatherLineShape v;
    v.Create(QZPRect(0, 0, 60, 300), "");
    enum Which { kBar, kNear, kFar };
    // In the kBar rows a line that enters across the bar gives its entry point pushed 11 further
    // along its way: from above it meets the top at 22 and gives 33, from below the bottom at 28
    // and gives 17. The dot and the vertical bar count from their corners: 0 + 11 = 11 from the
    // left, and for the vertical bar 60 - 11 = 49 from the right. A line entering either bar
    // through its end is not pushed, as (10, 25) and (30, 0) show. A line that goes in and out
    // again crosses twice and gives FALSE.
    const struct {
        const char* what;
        CQZDrawShape* s;
        Which which;
        QZPLine line;
        BOOL crosses;
        QZPPoint pt;
    } cases[] = {
        {"into the bar from above", &h, kBar, {{50, 0}, {50, 25}}, TRUE, {50, 33}},
        {"into the bar from below", &h, kBar, {{50, 60}, {50, 25}}, TRUE, {50, 17}},
        {"through the bar", &h, kBar, {{50, 0}, {50, 60}}, FALSE, {}},
        {"into the bar from the left", &h, kBar, {{0, 25}, {20, 25}}, TRUE, {10, 25}},
        {"missing it", &h, kBar, {{200, 0}, {200, 60}}, FALSE, {}},
        {"near the bar", &h, kNear, {{50, 0}, {50, 20}}, TRUE, {50, 23}},
        {"far from the bar", &h, kFar, {{50, -30}, {50, 0}}, TRUE, {50, -3}},
        {"into the dot from the left", &d, kBar, {{-10, 10}, {10, 10}}, TRUE, {11, 10}},
        {"into the dot from the right", &d, kBar, {{30, 10}, {10, 10}}, TRUE, {9, 10}},
        {"into the dot from above", &d, kBar, {{10, -10}, {10, 10}}, TRUE, {10, 11}},
        {"into the vertical bar's box from the left", &v, kBar, {{-20, 100}, {30, 100}}, TRUE, {11, 100}},
        {"into it from the right", &v, kBar, {{80, 100}, {30, 100}}, TRUE, {49, 100}},
        {"into it from above, not moved", &v, kBar, {{30, -20}, {30, 100}}, TRUE, {30, 0}},
        {"across it", &v, kBar, {{-20, 100}, {80, 100}}, FALSE, {}},
    };
    for (const auto& c : cases) {
        // A value no row expects, so a call that returns FALSE but still writes the point is
        // caught.
        CPoint pt(-999, -999);
        BOOL got = FALSE;
        if (auto* bus = dynamic_cast<CQZMatherLineShape*>(c.s))
            got = c.which == kBar    ? bus->GetBarCrossPoint(c.line, pt)
                  : c.which == kNear ? bus->GetBarCrossPointNear(c.line, pt)
                                     : bus->GetBarCrossPointFar(c.line, pt);
        else
            got = static_cast<CQZVertMatherLineShape*>(c.s)->GetLineCrossPoint(c.line, pt);
        EXPECT_EQ(got, c.crosses) << c.what;
        if (c.crosses)
            EXPECT_EQ(pt, CPoint(c.pt.x, c.pt.y)) << c.what;
        else
            EXPECT_EQ(pt, CPoint(-999, -999)) << c.what << ": the point is left alone";
    }
}

TEST(Busbar, CopiesAndRecordsKeepAnchorsAndValueText)
{
    CQZMatherLineShape h;
    h.Create(QZPRect(10, 100, 310, 120), "Bus 1");
    // Sets only the exact point. The integer point is derived from it on loading, as checked
    // below: 12.25 gives 12 and 88.5 gives 89.
    h.GetAnchor().dpt = QZPFloat(12.25, 88.5); // a point placed to the fraction
    h.SetValueText("1\t\n2");
    Page p;
    auto* drawn = static_cast<CQZMatherLineShape*>(h.Copy());
    p.model.InsertShape(drawn);
    p.Paint("busbar_copy");
    // Copied from the shape already drawn, whose box sizes are measured: the sizes start over at
    // the default, while anchors and text carry across. The check that the drawn shape's size
    // differs from 60 x 40 shows the reset is real.
    std::unique_ptr<CQZDrawShape> c(drawn->Copy());
    auto* copy = static_cast<CQZMatherLineShape*>(c.get());
    EXPECT_EQ(copy->GetValueBoxSize(), CSize(60, 40)) << "a copy measures its boxes at its first draw";
    EXPECT_EQ(copy->GetLabelBoxSize(), CSize(60, 40));
    EXPECT_NE(drawn->GetValueBoxSize(), CSize(60, 40));
    EXPECT_EQ(copy->GetAnchor().dpt, QZPFloat(12.25, 88.5));
    EXPECT_EQ(copy->GetValueText(), CString("1\t\n2"));
    CQZVertMatherLineShape v;
    v.Create(QZPRect(0, 0, 60, 300), "V");
    std::unique_ptr<CQZDrawShape> vc(v.Copy());
    EXPECT_EQ(static_cast<CQZVertMatherLineShape*>(vc.get())->GetValueBoxSize(), CSize(40, 60));
    EXPECT_EQ(static_cast<CQZVertMatherLineShape*>(vc.get())->GetCaptionSize(), CSize(40, 60));

    // Version 48 stores each anchor as two doubles, to the fraction.
    const std::vector<BYTE> bytes = gaugetest::SaveObject(&h);
    std::unique_ptr<CObject> back(gaugetest::LoadObject(bytes));
    auto* hb = static_cast<CQZMatherLineShape*>(back.get());
    EXPECT_EQ(hb->GetAnchor().dpt, QZPFloat(12.25, 88.5));
    EXPECT_EQ(hb->GetAnchor().pt, QZPPoint(12, 89));
    EXPECT_EQ(hb->GetValueText(), CString("1\t\n2"));
    EXPECT_EQ(gaugetest::SaveObject(hb), bytes);
}

TEST(Busbar, OlderRecordsHoldTheAnchorsAsIntegerPoints)
{
    // (class, value text): the record ends with the anchors (32 bytes at version 48) and the
    // value text.
    CQZMatherLineShape h;
    h.Create(QZPRect(10, 100, 310, 120), "Bus 1");
    h.SetValueText("abc");
    CQZVertMatherLineShape v;
    v.Create(QZPRect(0, 0, 60, 300), "V");
    v.SetValueText("abc");
    for (CQZDrawShape* s : {static_cast<CQZDrawShape*>(&h), static_cast<CQZDrawShape*>(&v)}) {
        std::vector<BYTE> bytes = gaugetest::SaveObject(s);
        const size_t nameLen = std::strlen(s->GetRuntimeClass()->m_lpszClassName);
        // Offsets into the saved record: 6 bytes stand before the class name, and the version int
        // follows it. At the end, "abc" takes 4 bytes, one for its length and three for its
        // characters, and before it two anchors of two 8-byte doubles take 32.
        const size_t versionAt = 6 + nameLen, textAt = bytes.size() - 4, anchorsAt = textAt - 32;
        // The same record at version 47: the anchors as four ints.
        std::vector<BYTE> old(bytes.begin(), bytes.begin() + std::ptrdiff_t(anchorsAt));
        PutInt(old, versionAt, 47);
        for (int n : {7, 8, 9, 10}) {
            const BYTE* b = reinterpret_cast<const BYTE*>(&n);
            old.insert(old.end(), b, b + 4);
        }
        old.insert(old.end(), bytes.begin() + std::ptrdiff_t(textAt), bytes.end());
        std::unique_ptr<CObject> obj(gaugetest::LoadObject(old));
        auto* loaded = static_cast<CQZDrawShape*>(obj.get());
        EXPECT_EQ(loaded->GetFileVersion(), 47);
        EXPECT_EQ(loaded->GetAnchor().pt, QZPPoint(7, 8));
        EXPECT_EQ(loaded->GetAnchor().dpt, QZPFloat(7, 8));
        EXPECT_EQ(loaded->GetExtAnchor().pt, QZPPoint(9, 10));
        EXPECT_EQ(old.size() + 16, bytes.size());
        // At version 48 the same 16 bytes are too few: the record is cut.
        PutInt(old, versionAt, 48);
        // Version 48 asks for 32 anchor bytes and only 16 + 4 = 20 are left, so the read runs off
        // the end. The unique_ptr frees the object if nothing is thrown.
        EXPECT_THROW(std::unique_ptr<CObject>(gaugetest::LoadObject(old)), CArchiveException);
    }
    // The dot never stores anchors, whatever the version.
    CQZMatherDotShape d;
    d.Create(QZPRect(0, 0, 20, 20), "");
    d.SetValueText("abc");
    std::vector<BYTE> dot = gaugetest::SaveObject(&d);
    // Only the version changes and no bytes are taken out. If the dot stored anchors, the loader
    // would read them in the other width and the text would come out wrong.
    PutInt(dot, 6 + std::strlen("CQZMatherDotShape"), 47);
    std::unique_ptr<CObject> obj(gaugetest::LoadObject(dot));
    EXPECT_EQ(static_cast<CQZMatherDotShape*>(obj.get())->GetValueText(), CString("abc"));
}
