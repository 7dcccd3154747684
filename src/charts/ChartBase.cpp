// The chart base: layout, scales, frame, grid, axes, labels, legend entries and markers.
#include "charts/ChartBase.h"

#include "app/Quillmark.h"
#include "korvane/QZPVisualProxy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Lays out one chart rectangle and draws its parts with GDI calls on the surface m_pDC.
// SetChartRect, or SetPrintScale for paper, comes first, because the drawing methods read the
// frame, plot and scale base it leaves behind. BeginDraw then points m_pDC at the kept off-screen
// bitmap or straight at the target; EndDraw copies the bitmap out and clears m_pDC, after which
// the drawing methods draw nothing. Text goes through BeginFont, SetTextAnchor, PrintString and
// EndFont. Lines take whichever pen is selected, so a method with its own pen selects it and puts
// the old one back.
constexpr double kPi = 3.14159265358979323846;

// A font size that is a fraction of the scale base, never smaller than the floor (heights are
// negative: pixel sizes).
int FontHeight(int base, int divisor, int floorSize)
{
    // The division is in whole numbers: base 400 over 25 gives -16, while base 200 gives -8, which
    // a floor of 10 turns into -10.
    const int h = -(base / divisor);
    return h > -floorSize ? -floorSize : h;
}

// 12 significant digits in the form of the C run-time's _gcvt: plain decimals while the
// exponent is between -5 and 11, else a mantissa and a signed two-digit exponent; trailing
// zeros of the decimals go but the point stays ("3." for 3).
std::string Gcvt12(double d)
{
    if (d == 0)
        return "0.";
    char buf[64];
    // One digit before the point and eleven after make twelve. The exponent is read from this
    // rounded text, so a value that rounds up to the next power of ten counts with the higher
    // exponent.
    std::snprintf(buf, sizeof buf, "%.11e", d);
    const char* e = std::strchr(buf, 'e');
    const int exp = e ? std::atoi(e + 1) : 0;
    std::string s;
    if (exp < -5 || exp >= 12) {
        std::string mant(buf, size_t(e - buf));
        while (!mant.empty() && mant.back() == '0')
            mant.pop_back();
        char ex[16];
        std::snprintf(ex, sizeof ex, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        s = mant + ex;
    } else {
        // 11 - exp decimals keep twelve digits in total: 1250 has exponent 3 and prints as
        // 1250.00000000, which ends as "1250.". At exponent 11 no decimals are printed, hence the
        // point added below.
        std::snprintf(buf, sizeof buf, "%.*f", 11 - exp, d);
        s = buf;
        if (s.find('.') == std::string::npos)
            s += '.';
        // The point ends this loop, so zeros of the whole part stay and the string cannot run
        // empty.
        while (s.back() == '0')
            s.pop_back();
    }
    return s;
}

} // namespace

CChartBase::CChartBase()
{
    static constexpr COLORREF kPalette[16] = {
        RGB(255, 255, 255), RGB(0, 0, 0),     RGB(255, 0, 0),     RGB(0, 255, 0),
        RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255),   RGB(128, 128, 128),
        RGB(128, 128, 0),   RGB(128, 0, 128), RGB(0, 128, 128),   RGB(128, 0, 0),
        RGB(0, 128, 0),     RGB(0, 0, 128),   RGB(192, 192, 192), RGB(255, 255, 0)};
    std::memcpy(m_crPalette, kPalette, sizeof kPalette);
}

CChartBase::~CChartBase()
{
    // EndFont selects the old font into m_pDC, which may be the memory DC, so it has to run before
    // that DC is deleted.
    EndFont();
    ReleaseBackBuffer();
}

void CChartBase::ReleaseBackBuffer()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the DC's first bitmap goes
    // back in before the deletes.
    if (m_pMemDC)
        m_pMemDC->SelectObject(m_pOldBitmap);
    delete m_pMemDC;
    delete m_pBitmap;
    m_pMemDC = nullptr;
    m_pBitmap = nullptr;
    m_pOldBitmap = nullptr;
    m_szBuffer = CSize(0, 0);
}

// The fractions take effect at the next SetChartRect, where the frame is computed.
void CChartBase::SetFrameFractions(double l, double t, double r, double b)
{
    m_dFrameLeft = l;
    m_dFrameTop = t;
    m_dFrameRight = r;
    m_dFrameBottom = b;
}

// The pixel measures and the units per pixel are derived here, so a change to the margins, m_Scale
// or m_bLegendInChart needs another call. With the default members a 400 by 300 rectangle at the
// origin gives a plot from (50, 2) to (340, 280), 290 by 278, and a scale base of 278.
void CChartBase::SetChartRect(const RECT& rc)
{
    m_rcGiven = rc;
    const double w = rc.right - rc.left, h = rc.bottom - rc.top;
    m_rcFrame.left = LONG(rc.left + w * m_dFrameLeft);
    m_rcFrame.top = LONG(rc.top + h * m_dFrameTop);
    // Measured back from the far edge, so a fraction of 1 gives exactly that edge.
    m_rcFrame.right = LONG(rc.right - w * (1 - m_dFrameRight));
    m_rcFrame.bottom = LONG(rc.bottom - h * (1 - m_dFrameBottom));

    m_rcPlot.left = m_rcFrame.left + m_nMarginLeft;
    m_rcPlot.right = m_rcFrame.right - RightMargin();
    m_rcPlot.top = m_rcFrame.top + m_nMarginTop;
    m_rcPlot.bottom = m_rcFrame.bottom - m_nMarginBottom;
    m_nPlotWidth = m_rcPlot.right - m_rcPlot.left;
    m_nPlotHeight = m_rcPlot.bottom - m_rcPlot.top;
    m_nScaleBase = m_nPlotWidth < m_nPlotHeight ? m_nPlotWidth : m_nPlotHeight;
    // A plot squeezed to nothing keeps finite scales; nothing lands on it anyway.
    m_dXPerPixel = (m_Scale.xmax - m_Scale.xmin) / (m_nPlotWidth > 0 ? m_nPlotWidth : 1);
    m_dYPerPixel = (m_Scale.ymax - m_Scale.ymin) / (m_nPlotHeight > 0 ? m_nPlotHeight : 1);
}

void CChartBase::SetPrintScale(HDC hDC, const RECT& rc)
{
    // The scale is width plus height of rc over width plus height of the device, in whole numbers:
    // 4800 by 3600 on 1024 by 768 gives 8400 / 1792 = 4. Without a DC, or when the quotient is 0,
    // it is 1.
    const int dev = hDC ? hDC->GetDeviceCaps(HORZRES) + hDC->GetDeviceCaps(VERTRES) : 0;
    const int ext = std::abs(int(rc.right - rc.left)) + std::abs(int(rc.bottom - rc.top));
    m_nPrintScale = dev > 0 ? ext / dev : 1;
    if (m_nPrintScale < 1)
        m_nPrintScale = 1;
    // While this is set BeginDraw bypasses the back buffer and Scaled multiplies. EndDraw clears
    // it, so each printed drawing needs its own SetPrintScale before BeginDraw.
    m_bPrinting = TRUE;
    SetChartRect(rc);
}

// Drawing goes straight to hDC when buffering is off, the clip box is empty or the bitmap cannot
// be made. The drawing methods need not know, as they use m_pDC either way.
void CChartBase::BeginDraw(HDC hDC)
{
    m_pTargetDC = hDC;
    m_pDC = hDC;
    if (m_bDoubleBuffer && !m_bPrinting && hDC) {
        hDC->GetClipBox(&m_rcClip);
        const int w = m_rcClip.right - m_rcClip.left, h = m_rcClip.bottom - m_rcClip.top;
        // The back buffer stays from one paint to the next while its size does: a trend repaints
        // at every refresh, and a fresh full-screen bitmap each time cost a tenth of the frame.
        if (m_pMemDC && (w != m_szBuffer.cx || h != m_szBuffer.cy))
            ReleaseBackBuffer();
        const bool kept = m_pMemDC != nullptr;
        if (!m_pMemDC && w > 0 && h > 0) {
            m_pMemDC = new CDC;
            m_pBitmap = new CBitmap;
            if (m_pMemDC->CreateCompatibleDC(hDC) && m_pBitmap->CreateCompatibleBitmap(hDC, w, h)) {
                m_pOldBitmap = m_pMemDC->SelectObject(m_pBitmap);
                m_szBuffer = CSize(w, h);
            } else {
                delete m_pMemDC;
                delete m_pBitmap;
                m_pMemDC = nullptr;
                m_pBitmap = nullptr;
            }
        }
        if (m_pMemDC) {
            // Saved after the bitmap is selected and before the origin moves, so the restore in
            // EndDraw undoes the origin but leaves the bitmap in place.
            m_nBufferState = m_pMemDC->SaveDC();
            // Drawing code keeps the target's coordinates this way: with a clip box starting at
            // (100, 50), the point (100, 50) lands on pixel (0, 0) of the bitmap.
            m_pMemDC->SetWindowOrg(m_rcClip.left, m_rcClip.top);
            m_pDC = m_pMemDC;
            // A kept buffer starts as a fresh one would, black, wherever the background fill
            // does not reach
            const CRect clip(m_rcClip);
            CRect covered;
            covered.IntersectRect(&clip, &m_rcGiven);
            // covered equals clip only if m_rcGiven contains the whole clip box; the clearing is
            // then left out.
            if (kept && !(m_bFillBackground && covered == clip))
                m_pMemDC->FillSolidRect(&clip, RGB(0, 0, 0));
        }
    }
    if (m_bFillBackground && m_pDC) {
        CPen pen(PS_SOLID, 1, m_crAxisColor);
        CPen* pOld = m_pDC->SelectObject(&pen);
        YJDraw()->FillRect(m_pDC, m_rcGiven, m_crBackColor, m_crPatternColor, UINT(m_nBrushType), nullptr);
        m_pDC->SelectObject(pOld);
    }
}

void CChartBase::EndDraw(HDC hDC)
{
    // Has to precede the clearing of m_pDC below, since EndFont needs it to select the old font
    // back.
    EndFont();
    if (m_pMemDC && m_pDC == m_pMemDC) {
        const int w = m_rcClip.right - m_rcClip.left, h = m_rcClip.bottom - m_rcClip.top;
        // Source and target share coordinates because the memory DC's origin is still at the clip
        // corner, so the restore must wait until after this copy.
        if (hDC)
            hDC->BitBlt(m_rcClip.left, m_rcClip.top, w, h, m_pMemDC, m_rcClip.left, m_rcClip.top, SRCCOPY);
        // What the drawing steps left selected or set goes; the bitmap stays for the next paint
        m_pMemDC->RestoreDC(m_nBufferState);
    } else if (m_bPrinting) {
        m_bPrinting = FALSE;
    }
    m_pDC = nullptr;
    m_pTargetDC = nullptr;
}

// At most one font is held: one still open is ended first. On FALSE no font is selected and the
// callers skip their text. The escapement is in tenths of a degree, counterclockwise, so 900 makes
// text run upwards.
BOOL CChartBase::BeginFont(int height, int weight, int escapement)
{
    EndFont();
    if (!m_pDC)
        return FALSE;
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    // GDI's default graphics mode expects both angles to be equal.
    lf.lfOrientation = escapement;
    lf.lfQuality = 2;  // proof
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    m_pFont = new CFont;
    if (!m_pFont->CreateFontIndirect(&lf)) {
        delete m_pFont;
        m_pFont = nullptr;
        return FALSE;
    }
    m_pOldFont = m_pDC->SelectObject(m_pFont);
    return TRUE;
}

void CChartBase::EndFont()
{
    if (!m_pFont)
        return;
    // The font must be out of the DC before it is deleted. With m_pDC already null only the object
    // is freed.
    if (m_pDC)
        m_pDC->SelectObject(m_pOldFont);
    m_pFont->DeleteObject();
    delete m_pFont;
    m_pFont = nullptr;
    m_pOldFont = nullptr;
}

int CChartBase::LegendFontHeight() const
{
    return FontHeight(m_nScaleBase, 25, 10);
}

// angleDeg only places the text. The turning itself comes from the font, so the escapement given
// to BeginFont must be ten times this angle.
void CChartBase::PrintString(int x, int y, int angleDeg, const char* text)
{
    if (!m_pDC || !text)
        return;
    const CSize sz = m_pDC->GetTextExtent(text, int(std::strlen(text)));
    const double th = angleDeg * kPi / 180.0;
    // Anchors 0, 1 and 2 stand for none, half and all of the text's width or height: left, centre,
    // right and top, middle, bottom.
    const double fx = m_nAnchorH * 0.5, fy = m_nAnchorV * 0.5;
    // Steps back from the anchor point along and across the turned text, with signs that allow for
    // y growing downwards. With anchor (2, 1), angle 0 and a text 30 by 12, the point (44, 100)
    // gives a top left corner of (14, 94).
    const int xx = int(x - fx * sz.cx * std::cos(th) - fy * sz.cy * std::sin(th));
    const int yy = int(y + fx * sz.cx * std::sin(th) - fy * sz.cy * std::cos(th));
    // The offsets above lead to the top left corner, so the DC's own alignment is replaced for
    // this call.
    const UINT old = m_pDC->SetTextAlign(TA_LEFT | TA_TOP);
    m_pDC->TextOut(xx, yy, text, int(std::strlen(text)));
    m_pDC->SetTextAlign(old);
}

void CChartBase::FormatNumber(int decimals, char* out, float value)
{
    if (decimals <= 0) {
        std::snprintf(out, kNumberBufSize, "%.f", double(value));
        return;
    }
    char work[kNumberBufSize];
    std::snprintf(work, sizeof work, "%.*f", decimals < 5 ? decimals : 5, double(value));
    const double a = std::fabs(double(value));
    if (a > 0.99999) {
        // The rounded text is read back so that Gcvt12 sees the rounded value: 1234.5678 with two
        // decimals enters it as 1234.57.
        std::string s = Gcvt12(StringToDouble(work));
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        std::snprintf(out, kNumberBufSize, "%s", s.c_str());
    } else if (a >= 1e-10) {
        std::string s = work;
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        std::snprintf(out, kNumberBufSize, "%s", s.c_str());
    } else {
        std::snprintf(out, kNumberBufSize, "0");
    }
}

CString CChartBase::FormatNumber(int decimals, float value)
{
    char buf[kNumberBufSize];
    FormatNumber(decimals, buf, value);
    return CString(buf);
}

void CChartBase::DrawLine(int x1, int y1, int x2, int y2)
{
    if (m_pDC)
        YJDraw()->DoDrawLine(m_pDC, CPoint(x1, y1), CPoint(x2, y2));
}

void CChartBase::DrawRectLines(int l, int t, int r, int b)
{
    DrawLine(l, t, r, t);
    DrawLine(r, t, r, b);
    DrawLine(r, b, l, b);
    DrawLine(l, b, l, t);
}

void CChartBase::DrawGrid()
{
    if (!m_pDC)
        return;
    // GDI dots a pen only at widths up to one pixel, and width 0 means one pixel.
    CPen pen(PS_DOT, 0, m_crGridColor);
    CPen* pOld = m_pDC->SelectObject(&pen);
    const RECT& p = m_rcPlot;
    // Only inner lines are drawn, as DrawFrame supplies the edges. A count of 1 or less skips the
    // loop, so the division never meets zero.
    for (int i = 1; i < m_nGridX; ++i) {
        const int x = p.left + i * m_nPlotWidth / m_nGridX;
        DrawLine(x, p.top + 1, x, p.bottom - 1);
    }
    DrawHorizontalGrid();
    m_pDC->SelectObject(pOld);
}

void CChartBase::DrawHorizontalGrid()
{
    const RECT& p = m_rcPlot;
    for (int i = 1; i < m_nGridY; ++i) {
        const int y = p.top + i * m_nPlotHeight / m_nGridY;
        DrawLine(p.left + 1, y, p.right - 1, y);
    }
}

void CChartBase::DrawXAxis()
{
    const int n = m_nXTicks;
    // One tick in every step is long and labelled: 50 ticks give a step of 5 and eleven labels.
    // Fewer than 10 ticks give 0, which must not reach the modulo below.
    const int step = n / 10;
    if (step <= 0)
        return;
    const RECT& p = m_rcPlot;
    for (int i = 0; i <= n; ++i) {
        const int x = p.left + m_nPlotWidth * i / n;
        const bool major = i % step == 0;
        if (major) {
            // With a scale of 0 to 100 and 50 ticks, i = 5 stands for 10; on a plot 290 wide
            // starting at 50 it sits at x = 79.
            const double v = m_Scale.xmin + i * (m_Scale.xmax - m_Scale.xmin) / n;
            PrintString(x, p.bottom + m_nMarginBottom / 5, 0, FormatNumber(m_nXDecimals, float(v)));
        }
        // No tick at the two ends, where the corners of the frame are.
        if (i > 0 && i < n)
            DrawLine(x, p.bottom, x, p.bottom + (major ? m_nMarginBottom / 7 : m_nMarginBottom / 14));
    }
}

void CChartBase::DrawYAxis()
{
    const int n = m_nYTicks;
    const int step = n / 5;
    if (step <= 0)
        return;
    const RECT& p = m_rcPlot;
    for (int i = 0; i <= n; ++i) {
        const int y = p.top + m_nPlotHeight * i / n;
        const bool major = i % step == 0;
        if (major) {
            // Pixels count downwards, so the values start at ymax: with 0 to 100 and 50 ticks, i =
            // 10 is labelled 80.
            const double v = m_Scale.ymax - i * (m_Scale.ymax - m_Scale.ymin) / n;
            PrintString(p.left - m_nMarginLeft / 6, y, 0, FormatNumber(m_nYDecimals, float(v)));
        }
        if (i > 0 && i < n)
            DrawLine(p.left, y, p.left - (major ? m_nMarginLeft / 10 : m_nMarginLeft / 20), y);
    }
}

void CChartBase::DrawRightAxis()
{
    if (m_bLegendInChart)
        return;
    SetTextAnchor(0, 1);
    const RECT& p = m_rcPlot;
    const int rm = RightMargin();
    // Kinds 0 and 1 mirror the left axis with the same values; any other kind gets a logarithmic
    // axis of m_nDecades decades.
    if (m_nRightScaleKind == 0 || m_nRightScaleKind == 1) {
        const int n = m_nYTicks;
        const int step = n / 5;
        if (step <= 0)
            return;
        for (int i = 0; i <= n; ++i) {
            const int y = p.top + m_nPlotHeight * i / n;
            const bool major = i % step == 0;
            if (major) {
                const double v = m_Scale.ymax - i * (m_Scale.ymax - m_Scale.ymin) / n;
                PrintString(p.right + rm / 6, y, 0, FormatNumber(m_nYDecimals, float(v)));
            }
            if (i > 0 && i < n)
                DrawLine(p.right, y, p.right + (major ? rm / 10 : rm / 20), y);
        }
        return;
    }
    if (m_nDecades <= 0)
        return;
    int y = p.bottom;
    for (int r = 1; r <= m_nDecades; ++r)
        for (int q = 1; q <= 10; ++q) {
            // log10(q) places the tick within its decade and r - 1 counts the decades beneath: at
            // 100 pixels a decade, q = 2 in the second decade lies about 130 pixels above the
            // bottom.
            y = int(p.bottom - (std::log10(double(q)) * m_nPlotHeight / m_nDecades +
                                (r - 1) * double(m_nPlotHeight) / m_nDecades));
            const bool skip = (r == 1 && q == 1) || (r == m_nDecades && q == 10);
            if (!skip)
                DrawLine(p.right, y, p.right + (q == 1 ? rm / 10 : rm / 20), y);
            // ymin is an exponent here, not a value: ymin 0 and three decades label 1, 10 and 100,
            // and the call after the loops adds 1000.
            if (q == 1)
                PrintString(p.right + rm / 6, y, 0,
                            FormatNumber(m_nYDecimals, float(std::pow(10.0, m_Scale.ymin) * std::pow(10.0, r - 1))));
        }
    // y still holds the last tick, q = 10 of the top decade, which the loop leaves without a
    // label.
    PrintString(p.right + rm / 6, y, 0,
                FormatNumber(m_nYDecimals, float(std::pow(10.0, m_Scale.ymin) * std::pow(10.0, m_nDecades))));
}

void CChartBase::DrawAxisLabels()
{
    // The anchors are set here, so an override of DrawXAxis or DrawYAxis gets them too: x labels
    // hang centred below their point, y labels end at theirs.
    SetTextAnchor(1, 0);
    DrawXAxis();
    SetTextAnchor(2, 1);
    DrawYAxis();
}

void CChartBase::DrawFrame()
{
    if (!m_pDC)
        return;
    m_pDC->SetBkMode(TRANSPARENT);
    // This pen stays selected through the axis calls because their ticks use the current pen. If
    // the font fails, the frame is drawn without ticks or labels.
    CPen pen(PS_SOLID, 0, m_crAxisColor);
    CPen* pOld = m_pDC->SelectObject(&pen);
    DrawRectLines(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom);
    if (BeginFont(FontHeight(m_nScaleBase, 25, 10), 500)) {
        const COLORREF oldText = m_pDC->SetTextColor(m_crLabelColor);
        DrawAxisLabels();
        DrawRightAxis();
        m_pDC->SetTextColor(oldText);
        EndFont();
    }
    m_pDC->SelectObject(pOld);
}

void CChartBase::DrawXTitle(const char* text, int nearBottom)
{
    if (!m_pDC || !BeginFont(FontHeight(m_nScaleBase, 20, 10), FW_BOLD))
        return;
    const COLORREF old = m_pDC->SetTextColor(m_crTitleColor);
    m_pDC->SetBkMode(TRANSPARENT);
    SetTextAnchor(1, 1);
    // The title lies inside the plot, its middle six pixels from the edge, or six times the print
    // scale on paper.
    const int y = nearBottom ? m_rcPlot.bottom - Scaled(6) : m_rcPlot.top + Scaled(6);
    PrintString((m_rcPlot.left + m_rcPlot.right) / 2, y, 0, text);
    m_pDC->SetTextColor(old);
    EndFont();
}

void CChartBase::DrawYTitle(const char* text, int onRight)
{
    if (!m_pDC || !BeginFont(FontHeight(m_nScaleBase, 10, 14), FW_BOLD, onRight ? -900 : 900))
        return;
    const COLORREF old = m_pDC->SetTextColor(m_crTitleColor);
    m_pDC->SetBkMode(TRANSPARENT);
    SetTextAnchor(1, 1);
    const int y = (m_rcPlot.top + m_rcPlot.bottom) / 2;
    // The title sits a third of the margin in from the frame's edge: frame right 400 and plot
    // right 340 give x = 380. The angles match the escapements chosen above.
    if (onRight)
        PrintString(m_rcFrame.right - (m_rcFrame.right - m_rcPlot.right) / 3, y, -90, text);
    else
        PrintString(m_rcFrame.left + (m_rcPlot.left - m_rcFrame.left) / 3, y, 90, text);
    m_pDC->SetTextColor(old);
    EndFont();
}

void CChartBase::DrawTitle(const char* text, int below)
{
    if (!m_pDC || !BeginFont(FontHeight(m_nScaleBase, 12, 14), FW_BOLD))
        return;
    SetTextAnchor(1, 1);
    const int x = (m_rcPlot.left + m_rcPlot.right) / 2;
    const int y = below ? m_rcFrame.bottom - (m_rcFrame.bottom - m_rcPlot.bottom) / 3
                        : (m_rcFrame.top + m_rcPlot.top) / 2;
    const COLORREF old = m_pDC->SetTextColor(RGB(0, 0, 0));
    // The black copy one pixel lower is a shadow. It needs the transparent background mode that
    // DrawFrame sets, or the second text's background would cover most of it.
    PrintString(x, y + 1, 0, text);
    m_pDC->SetTextColor(m_crTitleColor);
    PrintString(x, y, 0, text);
    m_pDC->SetTextColor(old);
    EndFont();
}

void CChartBase::DrawBorder(COLORREF cr, int width)
{
    if (!m_pDC)
        return;
    CPen pen(PS_SOLID, width, cr);
    CPen* pOld = m_pDC->SelectObject(&pen);
    const int d = Scaled(2);
    DrawRectLines(m_rcFrame.left + d, m_rcFrame.top + d, m_rcFrame.right - d, m_rcFrame.bottom - d);
    m_pDC->SelectObject(pOld);
}

void CChartBase::DrawLegendItem(COLORREF cr, int index, const char* name, double dMin, double dMax,
                                const int* pShowRange)
{
    if (!m_pDC)
        return;
    const int fh = LegendFontHeight();
    if (!BeginFont(fh, 500))
        return;
    const int u = (m_rcFrame.right - m_rcPlot.right) / 20 + 1;
    const int x0 = m_rcPlot.right + 2 * u;
    // fh is negative, so the entries go down from the plot's top: with fh = -11, index 2 lies 33
    // pixels below it. The sample line takes the pen the caller has selected; cr colours only the
    // text.
    const int y = m_rcPlot.top - index * 3 * fh / 2;
    DrawLine(x0, y, x0 + 4 * u, y);
    const COLORREF old = m_pDC->SetTextColor(cr);
    SetTextAnchor(0, 1);
    PrintString(x0 + 5 * u, y, 0, name);
    if (pShowRange && *pShowRange) {
        CString s;
        s.Format("-%.f", dMax);
        // The value is turned into a pixel through the y scale, and the dash in front of the
        // number marks that height at the plot's left edge.
        PrintString(m_rcPlot.left, int(m_rcPlot.bottom - (dMax - m_Scale.ymin) / m_dYPerPixel), 0, s);
        s.Format("-%.f", dMin);
        PrintString(m_rcPlot.left, int(m_rcPlot.bottom - (dMin - m_Scale.ymin) / m_dYPerPixel), 0, s);
    }
    m_pDC->SetTextColor(old);
    EndFont();
}

void CChartBase::DrawLegendBox(int count)
{
    if (!m_pDC)
        return;
    const int fh = LegendFontHeight();
    const double u = (m_rcFrame.right - m_rcPlot.right) / 20 + 1;
    const COLORREF grey = RGB(127, 127, 127);
    CPen greyPen(PS_SOLID, 1, grey);
    CBrush greyBrush(grey);
    CPen* pOldPen = m_pDC->SelectObject(&greyPen);
    CBrush* pOldBrush = m_pDC->SelectObject(&greyBrush);
    m_pDC->Rectangle(int(m_rcPlot.right + 2.2 * u), m_rcPlot.top + fh, int(m_rcFrame.right - 0.8 * u),
                     m_rcPlot.top + (2 * count + 2) * fh);
    // Despite its name this pen is black, so the box is white with a black outline.
    CPen whitePen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush whiteBrush(RGB(255, 255, 255));
    m_pDC->SelectObject(&whitePen);
    m_pDC->SelectObject(&whiteBrush);
    // Subtracting a multiple of the negative fh moves down: with fh = -11 and two entries the box
    // is 55 pixels high.
    m_pDC->Rectangle(int(m_rcPlot.right + u), m_rcPlot.top, int(m_rcFrame.right - 2 * u),
                     m_rcPlot.top + fh - (2 * count + 2) * fh);
    // The pen and brush that were there first go back, which frees the local ones for deletion.
    m_pDC->SelectObject(pOldPen);
    m_pDC->SelectObject(pOldBrush);
}

// size is the reach from the centre, scaled for print. Kinds 0 to 2 are plus, cross and star, 3 to
// 6 are open circle, triangle, diamond and square, 7 to 10 the same four filled; any other kind
// draws nothing.
void CChartBase::DrawMarker(int x, int y, int kind, int size)
{
    if (!m_pDC)
        return;
    const double s = Scaled(size);
    // r2 shortens the cross's arms so that they reach s along the diagonal.
    const double r2 = s * std::sqrt(2.0) / 2, r3 = std::sqrt(3.0);
    auto P = [](double px, double py) { return CPoint(int(px), int(py)); };
    // An equilateral triangle of side 2s with its centre of gravity on (x, y).
    const CPoint tri[3] = {P(x - s, y + s * r3 / 3), P(x + s, y + s * r3 / 3), P(x, y - 2 * s * r3 / 3)};
    const CPoint dia[4] = {P(x - s, y), P(x, y + s), P(x + s, y), P(x, y - s)};
    const CPoint sq[4] = {P(x - s, y - s), P(x + s, y - s), P(x + s, y + s), P(x - s, y + s)};
    // Filled markers take the colour of the current pen, or black if it cannot be read.
    const COLORREF cr = [this] {
        LOGPEN lp;
        CPen* p = m_pDC->GetCurrentPen();
        return p && p->GetLogPen(&lp) ? lp.lopnColor : RGB(0, 0, 0);
    }();
    auto outline = [this](const CPoint* pts, int n) {
        std::vector<POINT> v(pts, pts + n);
        // Polyline does not close a figure, so the first point is repeated; Polygon below closes
        // its own.
        v.push_back(pts[0]);
        m_pDC->Polyline(v.data(), int(v.size()));
    };
    auto filled = [this, cr](const CPoint* pts, int n) {
        CBrush b(cr);
        CBrush* pOld = m_pDC->SelectObject(&b);
        std::vector<POINT> v(pts, pts + n);
        m_pDC->Polygon(v.data(), n);
        m_pDC->SelectObject(pOld);
    };
    switch (kind) {
    case 0:
        DrawLine(int(x - s), y, int(x + s), y);
        DrawLine(x, int(y - s), x, int(y + s));
        break;
    case 1:
        DrawLine(int(x - r2), int(y - r2), int(x + r2), int(y + r2));
        DrawLine(int(x + r2), int(y - r2), int(x - r2), int(y + r2));
        break;
    case 2:
        DrawLine(int(x - s), y, int(x + s), y);
        DrawLine(int(x - s / 2), int(y + s * r3 / 2), int(x + s / 2), int(y - s * r3 / 2));
        DrawLine(int(x + s / 2), int(y + s * r3 / 2), int(x - s / 2), int(y - s * r3 / 2));
        break;
    case 3: {
        // Ellipse fills with the current brush, so an open circle needs the empty one.
        CBrush* pOld = static_cast<CBrush*>(m_pDC->SelectStockObject(NULL_BRUSH));
        m_pDC->Ellipse(int(x - s), int(y - s), int(x + s), int(y + s));
        m_pDC->SelectObject(pOld);
        break;
    }
    case 4: outline(tri, 3); break;
    case 5: outline(dia, 4); break;
    case 6: outline(sq, 4); break;
    case 7: {
        CBrush b(cr);
        CBrush* pOld = m_pDC->SelectObject(&b);
        m_pDC->Ellipse(int(x - s), int(y - s), int(x + s), int(y + s));
        m_pDC->SelectObject(pOld);
        break;
    }
    case 8: filled(tri, 3); break;
    case 9: filled(dia, 4); break;
    case 10: filled(sq, 4); break;
    default: break;
    }
}
