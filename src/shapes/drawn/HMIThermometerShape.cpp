#include "shapes/drawn/HMIThermometerShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"
#include "shapes/drawn/DrawnShapeFrame.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

using namespace Gdiplus;

IMPLEMENT_SERIAL(CHMIThermometerShape, CQZRectShape, VERSIONABLE_SCHEMA | 1)

namespace {
int Trunc(double d) { return hmidrawn::ValueToInt(d); }

// The marks of one scale loop: from the tube's top while inside it, a step of pixels at a time.
// A step that is not a number, not positive or under a pixel draws no scale: the loop would not
// end, or would draw a solid bar.
template <class Mark>
void Walk(float top, float bottom, double step, Mark mark)
{
    if (!std::isfinite(step) || step < 1.0)
        return;
    for (float y = top; y <= bottom; y += float(step))
        if (!mark(y))
            return;
}
}  // namespace

CHMIThermometerShape::CHMIThermometerShape() : CHMIFillBodyShape(kTypeId, 11) {}

CHMIThermometerShape::CHMIThermometerShape(const CHMIThermometerShape& src) : CHMIFillBodyShape(kTypeId, 11)
{
    *this = src;
}

CHMIThermometerShape& CHMIThermometerShape::operator=(const CHMIThermometerShape& src)
{
    // The scale settings are the constructor's in every thermometer
    CHMIFillBodyShape::operator=(src);
    return *this;
}

CQZDrawShape* CHMIThermometerShape::Copy()
{
    return new CHMIThermometerShape(*this);
}

Color CHMIThermometerShape::ShiftColor(const Color& cr, int d)
{
    if (d < -255 || d > 255)
        return cr;
    const int c[3] = {cr.GetR(), cr.GetG(), cr.GetB()};
    if (d > 0) {
        int allowed = d;
        for (int v : c)
            allowed = std::min(allowed, v + d > 255 ? 255 - v : d);
        d = allowed;
    } else {
        int allowed = d;
        for (int v : c)
            allowed = std::max(allowed, v + d < 0 ? -v : d);
        d = allowed;
    }
    return Color(cr.GetA(), BYTE(c[0] + d), BYTE(c[1] + d), BYTE(c[2] + d));
}

std::vector<CHMIThermometerShape::ScaleMark> CHMIThermometerShape::FahrenheitMarks(float top, float bottom) const
{
    std::vector<ScaleMark> marks;
    const int range = std::abs(Trunc(GetMaxValue() - GetMinValue()));
    if (range == 0)
        return marks;
    const double p = (bottom - top) / range;
    int label = Trunc(GetMaxValue());
    Walk(top, bottom, m_nMajorStep * p, [&](float y) {
        marks.push_back({Trunc(y), label});
        label -= m_nMajorStep;
        return true;
    });
    Walk(top, bottom, m_nMinorStep * p, [&](float y) {
        marks.push_back({Trunc(y), INT_MIN});
        return true;
    });
    return marks;
}

std::vector<CHMIThermometerShape::ScaleMark> CHMIThermometerShape::CelsiusMarks(float top, float bottom) const
{
    std::vector<ScaleMark> marks;
    const double hot = FahrenheitToCelsius(GetMaxValue());
    const double q = (bottom - top) / (hot - FahrenheitToCelsius(GetMinValue()));
    int label = Trunc(hot);
    // The first label is the multiple of 10 at or below the top temperature; below 0 the
    // remainder is negative and would put it above the tube
    int remainder = label % 10;
    if (remainder < 0)
        remainder += 10;
    label -= remainder;
    const int offset = Trunc(remainder * q);
    Walk(top, bottom, m_nMajorStep * q, [&](float y) {
        const int yy = Trunc(y) + offset;
        if (yy > bottom)
            return false;
        marks.push_back({yy, label});
        label -= m_nMajorStep;
        return true;
    });
    Walk(top, bottom, m_nMinorStep * q, [&](float y) {
        const int yy = Trunc(y) + offset;
        if (yy > bottom)
            return false;
        marks.push_back({yy, INT_MIN});
        return true;
    });
    return marks;
}

void CHMIThermometerShape::OnDraw3d(CDC* pDC)
{
    // The panel: a shadow, a white-to-black rim and the face. The library keeps no shadow
    // colours per shape: the face runs from its shadow colour to the button face.
    QZPRect p = GetDrawRect();
    p.OffsetRect(6, 6);
    CBrush shadow(gfxData.m_crDisabledText);
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = pDC->SelectObject(&shadow);
    pDC->RoundRect(int(p.left), int(p.top), int(p.right), int(p.bottom), 8, 8);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    p.OffsetRect(-4, -4);
    YJDraw()->FillRoundRect(pDC, p, QZPPoint(8, 8), RGB(255, 255, 255), RGB(0, 0, 0), 43, nullptr);
    p.OffsetRect(-2, -2);
    YJDraw()->FillRoundRect(pDC, p, QZPPoint(8, 8), gfxData.m_crShadow, gfxData.m_crBtnFace, 58, nullptr);

    Graphics g(pDC->GetSafeHdc());
    g.SetCompositingMode(CompositingModeSourceOver);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.SetPageUnit(UnitPixel);
    DrawThermometer(pDC, g);
}

void CHMIThermometerShape::DrawTube(Graphics& g, const RectF& rc, const Brush& brush, const Color& crLine)
{
    const RectF top(rc.X, rc.Y - 5, rc.Width, 5), floor(rc.X, rc.Y + rc.Height - 5, rc.Width, 5);
    Pen pen(crLine, 1.0f);
    GraphicsPath path(FillModeAlternate);
    path.AddArc(top, 0.0f, 180.0f);
    path.AddArc(floor, 180.0f, -180.0f);
    path.CloseFigure();
    g.FillPath(&brush, &path);
    g.DrawPath(&pen, &path);
    path.Reset();
    path.AddEllipse(top);
    g.FillPath(&brush, &path);
    g.DrawPath(&pen, &path);
}

void CHMIThermometerShape::DrawThermometer(CDC*, Graphics& g)
{
    QZPRect r = GetDrawRect();
    r.InflateRect(-5, -5);
    const float L = float(r.left), T = float(r.top), B = float(r.bottom);
    const int cx = int((r.left + r.right) / 2), cy = int((r.top + r.bottom) / 2);
    (void)cy;
    const float w = float(r.Width()) / 5;

    const Color mercury = Opaque(GetPatternColor()), line = Opaque(GetLineColor()), black(255, 0, 0, 0);
    Pen linePen(line, 1.0f), blackPen(black, 1.0f);
    SolidBrush text(Opaque(GetFontColor())), empty(Opaque(GetBkColor()));
    const std::u16string family = Wide(GetFaceName());
    Font big(family.c_str(), 16.0f, FontStyleBold, UnitPoint);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);

    const RectF bulb(float(cx) - w, B - (2 * w + 25), 2 * w, 2 * w);
    LinearGradientBrush glass(bulb, ShiftColor(mercury, 55), ShiftColor(mercury, -55), LinearGradientModeHorizontal);
    g.FillEllipse(&glass, bulb);
    g.DrawEllipse(&linePen, bulb);

    const RectF tube = m_bShowScale ? RectF(float(cx) - w / 2, T + 25, w, bulb.Y - T - 20)
                                    : RectF(float(cx) - w / 2, T + 10, w, bulb.Y - T - 5);
    DrawTube(g, tube, empty, line);
    const int range = std::abs(Trunc(GetMaxValue() - GetMinValue()));
    const double v = GetCurrentValue() - Trunc(GetMinValue());
    if (v > 0 && range != 0) {
        // Held to the tube: above the maximum the column stops at its top
        const double percent = std::min(v / range * 100, 100.0);
        const float h = float(tube.Height / 100 * percent);
        DrawTube(g, RectF(tube.X, tube.Y + tube.Height - h, tube.Width, h), glass, line);
    }
    g.DrawEllipse(&linePen, RectF(tube.X, tube.Y - 5, tube.Width, 5));

    if (m_bShowScale) {
        Font small(family.c_str(), REAL(GetPointSize()), FontStyleRegular, UnitPoint);
        StringFormat far;
        far.SetAlignment(StringAlignmentFar);
        far.SetLineAlignment(StringAlignmentCenter);
        const float bottom = tube.Y + tube.Height;
        auto label = [&](int n, float x, float y) {
            CString s;
            s.Format("%d", n);
            const std::u16string t = Wide(s);
            g.DrawString(t.c_str(), INT(t.size()), &small, PointF(x, y), &far, &text);
        };
        const int right = Trunc(tube.X + tube.Width), left = Trunc(tube.X);
        for (const ScaleMark& m : FahrenheitMarks(tube.Y, bottom)) {
            g.DrawLine(&blackPen, right + 3, m.y, right + (m.label == INT_MIN ? 8 : 10), m.y);
            if (m.label != INT_MIN)
                label(m.label, tube.X + tube.Width + 35, float(m.y));
        }
        for (const ScaleMark& m : CelsiusMarks(tube.Y, bottom)) {
            g.DrawLine(&blackPen, left - (m.label == INT_MIN ? 8 : 10), m.y, left - 3, m.y);
            if (m.label != INT_MIN)
                label(m.label, tube.X - 20, float(m.y));
        }
        const std::u16string f = u"F", c = u"C";
        g.DrawString(f.c_str(), 1, &big, RectF(float(cx + 20), T, 20, 20), &centred, &text);
        g.DrawString(c.c_str(), 1, &big, RectF(float(cx - 40), T, 20, 20), &centred, &text);
    }
    CString value;
    if (m_bFahrenheit)
        value.Format("%.01f F", GetCurrentValue());
    else
        value.Format("%.01f C", FahrenheitToCelsius(GetCurrentValue()));
    const std::u16string t = Wide(value);
    const float below = bulb.Y + bulb.Height + 5;
    g.DrawString(t.c_str(), INT(t.size()), &big, RectF(L, below, float(r.Width()), B - below), &centred, &text);
}

void CHMIThermometerShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZDrawShape::SVG_GenFill(strOut, str1, str2);
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}
