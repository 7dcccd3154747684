/*
 * Turns a short text into rows of filled segment polygons. A value or text ends up in
 * m_strLedText, PaddedText widens it, SegmentsOf maps a character to a bit set, and OnDraw3d fills
 * one cell per character with the colours those bits select. The polygons describe a single cell
 * and are shared by all cells, so BuildSegmentPolygons runs only when m_bSegmentsValid is false or
 * the cell size has changed. Code that changes the aspect, bevel, thickness or gap ratio has to
 * clear that flag, because the size test alone would not notice it.
 */
#include "shapes/gauges/HMILabelLedShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/Gdiplus.h"

#include <cmath>
#include <cstdlib>

using namespace Gdiplus;

IMPLEMENT_SERIAL(CHMILabelLedShape, CQZDrawPortsShape, 0)

namespace {
Color Opaque(COLORREF cr)
{
    return Color(255, GetRValue(cr), GetGValue(cr), GetBValue(cr));
}
}  // namespace

CHMILabelLedShape::CHMILabelLedShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    SetRotateProtect(TRUE);
    SetWithLabelShow(FALSE);
}

CHMILabelLedShape::CHMILabelLedShape(const CHMILabelLedShape& src) : CQZDrawPortsShape()
{
    SetType(kTypeId);
    *this = src;
}

CHMILabelLedShape& CHMILabelLedShape::operator=(const CHMILabelLedShape& src)
{
    CQZDrawPortsShape::operator=(src);
    m_fCellAspect = src.m_fCellAspect;
    m_nBorderWidth = src.m_nBorderWidth;
    m_nCellCount = src.m_nCellCount;
    m_fBevel = src.m_fBevel;
    m_fThicknessRatio = src.m_fThicknessRatio;
    m_fGapRatio = src.m_fGapRatio;
    m_strLedText = src.m_strLedText;
    // The polygons are not copied, and the bevel and ratios they depend on may just have changed
    // at an unchanged size, so the next paint must rebuild them.
    m_bSegmentsValid = false;
    return *this;
}

void CHMILabelLedShape::Serialize(CArchive& ar)
{
    CQZDrawPortsShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strLedText;
    else {
        ar >> m_strLedText;
        m_bSegmentsValid = false;
    }
}

BOOL CHMILabelLedShape::Create(const QZPRect& rc, CString strCaption)
{
    const BOOL r = CQZDrawPortsShape::Create(rc, strCaption);
    // This is the text GenEditingLabel returns in design mode; the drawn text stays m_strLedText.
    PutPropStringValue(P_ID_TEXT_LINES, "####.##");
    return r;
}

void CHMILabelLedShape::GeometryUpdated(CQZArea* pArea)
{
    m_bSegmentsValid = false;
    CQZDrawPortsShape::GeometryUpdated(pArea);
}

void CHMILabelLedShape::DoAddCustProp()
{
    CQZDrawPortsShape::DoAddCustProp();
    m_custProps.push_back({P_ID_LED_BLANK_CELLS, QZMakeBoolValue(FALSE), CString()});
}

CString CHMILabelLedShape::GenEditingLabel()
{
    if (GetModel() && GetModel()->IsDesignMode()) {
        CString s;
        GetPropStringValue(s, P_ID_TEXT_LINES);
        return s;
    }
    return m_strLedText;
}

void CHMILabelLedShape::SetCurrentValue(const double& d)
{
    // Repeating the current value neither reformats the text nor notifies.
    if (d == GetCurrentValue())
        return;
    m_strLedText.Format("%.2f", d);
    m_dCurrentValue = d;
    NotifyValueChange(d);
}

void CHMILabelLedShape::SetCurrentTextValue(const CString& s)
{
    CQZDrawPortsShape::SetCurrentTextValue(s);
    m_strLedText = s;
}

double CHMILabelLedShape::GetLedValue() const
{
    return std::atof(m_strLedText.GetString());
}

CString CHMILabelLedShape::PaddedText() const
{
    CString text = m_strLedText;
    if (m_nZeroPadDigits > 0 && text.GetLength() < m_nZeroPadDigits) {
        // The zeros go after a sign: "-1" shows as "-01"
        const int sign = text.GetLength() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        CString zeros;
        // The length counts the sign and the point as well: "5" becomes "005", "-1" has two
        // characters and gets one zero, an empty text becomes "000", and "0.00" is long enough to
        // stay as it is.
        for (int i = text.GetLength(); i < m_nZeroPadDigits; ++i)
            zeros += "0";
        text = text.Left(sign) + zeros + text.Mid(sign);
    }
    return text;
}

unsigned CHMILabelLedShape::SegmentsOf(char ch)
{
    // Letters 'a' to 'g' become bits 0 to 6, so "bc" gives 2 + 4 = 6. This relies on the order of
    // the Segment enum, whose values OnDraw3d uses as shift counts.
    auto bits = [](const char* segs) {
        unsigned b = 0;
        for (const char* p = segs; *p; ++p)
            b |= 1u << (*p - 'a');
        return b;
    };
    // Only capitals are listed. A lower-case letter, a space or another character not in the table
    // returns 0 and is drawn as a cell with its seven bars unlit.
    static const struct {
        char ch;
        const char* segs;
    } table[] = {{'(', "adef"},  {')', "abcd"},  {'-', "g"},      {'0', "abcdef"}, {'1', "bc"},     {'2', "abdeg"},
                 {'3', "abcdg"}, {'4', "bcfg"},  {'5', "acdfg"},  {'6', "acdefg"}, {'7', "abc"},    {'8', "abcdefg"},
                 {'9', "abcdfg"}, {'A', "abcefg"}, {'B', "abcdefg"}, {'C', "adef"}, {'D', "abcdef"}, {'E', "adefg"},
                 {'F', "aefg"},  {'G', "acdef"}, {'H', "bcefg"},  {'I', "bc"},     {'J', "bcd"},    {'L', "def"},
                 {'N', "abcef"}, {'O', "abcdef"}, {'P', "abefg"}, {'R', "abcefg"}, {'S', "acdfg"},  {'T', "aef"},
                 {'U', "bcdef"}, {'V', "bcdef"}, {'Y', "bcdfg"},  {'Z', "abdeg"},  {'_', "d"}};
    // The point is a character with a cell of its own; it is not merged into the digit before it.
    if (ch == '.')
        return 1u << DP;
    for (const auto& r : table)
        if (r.ch == ch)
            return bits(r.segs);
    return 0;
}

// Coordinates are relative to the cell's top left corner, with y growing downwards; q is the
// bevel, s half the bar thickness and m the middle line. For W = 40, H = 90, t = 10 and g = 2.5, q
// is 2.5, and bar A runs from (5,2) over (7,0), (32,0), (35,2) and (27,10) to (12,10) after
// truncation.
void CHMILabelLedShape::BuildSegmentPolygons(int W, int H, float tf, float gf)
{
    const double t = tf, g = gf, q = t * m_fBevel, s = t * 0.5;
    const LONG m = H >> 1;
    auto P = [](double x, double y) { return POINT{LONG(std::trunc(x)), LONG(std::trunc(y))}; };
    m_aSegments[A] = {P(q + g, q), P(2 * q + g, 0), P(W - g - 2 * q, 0), P(W - g - q, q), P(W - g - t, t), P(t + g, t)};
    m_aSegments[B] = {P(W - t, t + g), P(W - q, q + g), P(W + 1, 2 * q + g + 1), P(W + 1, m - s - g - 1),
                      P(W - s, m - g), P(W - t, m - s - g)};
    m_aSegments[C] = {P(W - t, m + g + s), P(W - s, m + g), P(W + 1, m + g + s + 1), P(W + 1, H - g - 2 * q - 1),
                      P(W - q, H - q - g), P(W - t, H - t - g)};
    m_aSegments[D] = {P(q + g, H - q), P(t + g, H - t), P(W - g - t, H - t), P(W - g - q, H - q), P(W - g - 2 * q, H),
                      P(2 * q + g, H)};
    m_aSegments[E] = {P(0, m + g + s), P(s, m + g), P(t, m + g + s), P(t, H - t - g), P(q, H - q - g),
                      P(0, H - g - 2 * q)};
    m_aSegments[F] = {P(0, 2 * q + g), P(q, q + g), P(t, t + g), P(t, m - s - g), P(s, m - g), P(0, m - s - g)};
    m_aSegments[G] = {P(s + g, m), P(t + g, m - s), P(W - g - t, m - s), P(W - g - s, m), P(W - g - t, m + s),
                      P(t + g, m + s)};
    // The point is a square of side t in the lower left corner, where it overlaps bars D and E. It
    // shows because DP is the last segment in the enum and so is painted after them.
    m_aSegments[DP] = {P(0, H), P(t, H), P(t, H - t), P(0, H - t)};
    m_nSegmentsW = W;
    m_nSegmentsH = H;
    m_bSegmentsValid = true;
}

void CHMILabelLedShape::OnDraw(CDC* pDC)
{
    if (!IsVisible())
        return;
    ApplyPendingUpdates();
    PrepareDC(pDC);
    OnDraw3d(pDC);
    ClearDC(pDC);
}

void CHMILabelLedShape::OnDraw3d(CDC* pDC)
{
    // The base's 3-D look is its flat one; by name, so that this class's flat drawing (which is
    // this one) does not run again
    CQZDrawPortsShape::OnDrawFlat(pDC);
    const QZPRect r = GetDrawRect();
    const Rect rect(r.left, r.top, r.Width(), r.Height());
    // Below 20 pixels in either direction only the base's drawing appears.
    if (rect.Height < 20 || rect.Width < 20)
        return;
    Graphics gr(pDC->GetSafeHdc());
    gr.SetCompositingMode(CompositingModeSourceOver);
    gr.SetSmoothingMode(SmoothingModeHighQuality);
    gr.SetPixelOffsetMode(PixelOffsetModeHalf);
    gr.SetPageUnit(UnitPixel);
    // The cells end at the shape's right edge
    gr.SetClip(rect);

    // The gradient runs from the library's shadow colour at the top to the pattern colour
    LinearGradientBrush back(rect, Opaque(gfxData.m_crShadow), Opaque(GetPatternColor()), 90.0f, FALSE);
    gr.FillRectangle(&back, rect);
    // The width acts as a switch only: whatever its non-zero value, the pen is one pixel wide.
    if (m_nBorderWidth != 0) {
        Pen border(Opaque(GetLineColor()), 1.0f);
        gr.DrawRectangle(&border, rect.X, rect.Y, rect.Width - 1, rect.Height - 1);
    }

    const float cw = float(rect.Height) * m_fCellAspect;
    const float t = cw * m_fThicknessRatio, g = cw * m_fGapRatio;
    const CString text = PaddedText();
    int blanks = 0;
    BOOL blankCells = FALSE;
    GetPropBoolValue(blankCells, P_ID_LED_BLANK_CELLS);
    // Blanks are counted from the padded text: with five cells, "7" is drawn as "007" after two
    // blank cells. A text longer than the cell count gets none and is not shortened here.
    if (blankCells && text.GetLength() < m_nCellCount)
        blanks = m_nCellCount - text.GetLength();
    const Color lit = Opaque(GetFontColor()), unlit = Opaque(GetBkColor());
    // W0 is the distance from cell to cell, W and H the area left for the bars after a margin of k
    // on each side. A height of 100 gives W0 = 50, g = 2.5, k = 5, W = 40 and H = 90. The test on
    // g keeps k at 1 or more for small shapes.
    const int W0 = int(float(rect.Height) * m_fCellAspect), H0 = rect.Height;
    const int k = g > 0.5f ? int(2 * g) : 1;
    const int W = W0 - 2 * k, H = H0 - 2 * k;
    if (W <= 0 || H <= 0)
        return;
    if (!m_bSegmentsValid || m_nSegmentsW != W || m_nSegmentsH != H)
        BuildSegmentPolygons(W, H, t, g);
    const int cells = blanks + text.GetLength();
    for (int i = 0; i < cells; ++i) {
        const int X = rect.X + i * W0 + 5 + k, Y = rect.Y + k;
        // Only cells that start beyond the right edge are skipped; one that straddles it is cut by
        // the clip region.
        if (X >= rect.X + rect.Width)
            break;
        const unsigned on = i < blanks ? 0u : SegmentsOf(text[i - blanks]);
        for (int seg = 0; seg < kSegments; ++seg) {
            const bool isLit = (on >> seg) & 1;
            // The decimal point shows only lit; a blank cell is an unlit '8'
            if (seg == DP && !isLit)
                continue;
            SolidBrush brush(isLit ? lit : unlit);
            const auto& pts = m_aSegments[seg];
            std::vector<PointF> fp;
            for (const POINT& p : pts)
                fp.push_back(PointF(REAL(p.x), REAL(p.y)));
            GraphicsPath path(FillModeAlternate);
            path.AddPolygon(fp.data(), INT(fp.size()));
            path.CloseFigure();
            // The cached points stay in cell coordinates; the path alone is moved to this cell.
            Matrix mx;
            mx.Translate(REAL(X), REAL(Y));
            path.Transform(&mx);
            gr.FillPath(&brush, &path);
        }
    }
}
