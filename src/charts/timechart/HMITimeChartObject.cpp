/*
 * Stores, copies and draws the elements a time chart puts over its plot. A derived Serialize runs
 * the base one first, so a stored element begins with the shared flags, rectangle and colour, and
 * the fields are read in the order they were written. Owner, tracker and font object are not
 * stored: the chart sets the owner again, and the font is rebuilt from its LOGFONT. Draw asks the
 * owner to turn series values into pixels, so without an owner a label loses its anchor line and a
 * notation is not placed.
 */
#include "charts/timechart/HMITimeChartObject.h"

#include "charts/timechart/HMITimeChartShape.h"
#include "charts/timechart/HMITimeChartStream.h"

#include "platform/gdiplus/SysColors.h"

#include <cstring>

using namespace timechart_stream;

IMPLEMENT_SERIAL(CHMITimeChartObject, CObject, 1)
IMPLEMENT_SERIAL(CHMITimeChartLabel, CHMITimeChartObject, 1)
IMPLEMENT_SERIAL(CHMITimeChartDataNotation, CHMITimeChartObject, 1)

LOGFONT MakeChartLogFont(const char* lpszFace, int nHeight, int nWeight, int nEscapement)
{
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfEscapement = nEscapement;
    lf.lfWeight = nWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfClipPrecision = 1;  // character clipping
    lf.lfQuality = ANTIALIASED_QUALITY;
    // lf starts zeroed and its last character is not copied into, so a long face name is cut but
    // still ends in a null.
    std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return lf;
}

void CHMITimeChartObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(m_bHighlighted) << int(m_bSpareA) << int(m_bSpareB) << int(m_bSelected) << int(m_bEditing)
           << int(m_bVisible) << int(m_bEditable) << m_rcBounds << unsigned(m_crColor);
        return;
    }
    m_bHighlighted = ReadBool(ar);
    m_bSpareA = ReadBool(ar);
    m_bSpareB = ReadBool(ar);
    m_bSelected = ReadBool(ar);
    m_bEditing = ReadBool(ar);
    m_bVisible = ReadBool(ar);
    m_bEditable = ReadBool(ar);
    unsigned cr = 0;
    ar >> m_rcBounds >> cr;
    m_crColor = cr;
}

void CHMITimeChartObject::Select()
{
    m_bSelected = true;
    m_tracker.m_nStyle = CRectTracker::resizeOutside | CRectTracker::hatchedBorder;
    // A copy of the bounds as they are now; moving m_rcBounds later does not move the tracker.
    m_tracker.m_rect = m_rcBounds;
}

// ---------------------------------------------------------------------------------------------

CHMITimeChartLabel::CHMITimeChartLabel() : m_crBackground(GetSysColor(COLOR_WINDOW))
{
    m_bSpareA = true;
    m_bSpareB = true;
    m_bEditing = false;
    // A positive height is the cell height, and the escapement counts tenths of a degree, so 1 is
    // 0.1 degree.
    const LOGFONT lf = MakeChartLogFont("Arial", 27, FW_NORMAL, 1);
    SetFont(&lf);
}

CHMITimeChartLabel::CHMITimeChartLabel(const CHMITimeChartLabel& src) : CHMITimeChartObject(src)
{
    *this = src;
}

CHMITimeChartLabel& CHMITimeChartLabel::operator=(const CHMITimeChartLabel& src)
{
    if (this == &src)
        return *this;
    // This takes over the source's owner as well, so a copy for another chart needs SetOwner
    // afterwards, as CopyChartFrom does.
    CHMITimeChartObject::operator=(src);
    m_strText = src.m_strText;
    m_crBackground = src.m_crBackground;
    m_crSecond = src.m_crSecond;
    m_bBorder = src.m_bBorder;
    m_bTransparent = src.m_bTransparent;
    m_nTextFormat = src.m_nTextFormat;
    m_nAnchorSeries = src.m_nAnchorSeries;
    SetFont(&src.m_lfFont);
    return *this;
}

void CHMITimeChartLabel::SetFont(const LOGFONT* lf)
{
    // The old font goes first, as the object holds one handle. The face name is ended by force
    // below because the record may come from a stream.
    m_font.DeleteObject();
    m_lfFont = *lf;
    m_lfFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_font.CreateFontIndirect(&m_lfFont);
}

void CHMITimeChartLabel::Serialize(CArchive& ar)
{
    CHMITimeChartObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strText;
        WriteLogFont(ar, m_lfFont);
        ar << unsigned(m_crBackground) << unsigned(m_crSecond) << int(m_bBorder) << int(m_bTransparent)
           << unsigned(m_nTextFormat) << m_nAnchorSeries;
        return;
    }
    LOGFONT lf{};
    unsigned bk = 0, second = 0, format = 0;
    ar >> m_strText;
    ReadLogFont(ar, lf);
    ar >> bk >> second;
    m_bBorder = ReadBool(ar);
    m_bTransparent = ReadBool(ar);
    ar >> format >> m_nAnchorSeries;
    m_crBackground = bk;
    m_crSecond = second;
    m_nTextFormat = format;
    SetFont(&lf);
}

void CHMITimeChartLabel::BeginEdit()
{
    if (!m_bEditable)
        return;
    m_bSelected = false;
    m_bEditing = true;
}

void CHMITimeChartLabel::EndEdit()
{
    if (!m_bEditable)
        return;
    m_bEditing = false;
}

void CHMITimeChartLabel::Draw(CHMITimeChartDC* pDC)
{
    if (!m_bVisible)
        return;
    const bool limited = pDC->m_bLimitedColors;
    CGdiObject* oldBrush = nullptr;
    std::unique_ptr<CHMIChartBrushGuard> brush;
    if (m_bTransparent)
        oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    else
        brush = std::make_unique<CHMIChartBrushGuard>(limited ? RGB(255, 255, 255) : m_crBackground, pDC);
    std::unique_ptr<CHMIChartPenGuard> pen;
    if (m_bBorder)
        pen = std::make_unique<CHMIChartPenGuard>(RGB(0, 0, 0), 1, pDC);

    CPoint anchor;
    // Drawn before the background, so an opaque label covers the inner part of the line to its
    // centre. Without a border no pen is made above, and the line uses the DC's current one.
    if (m_nAnchorSeries != -1 && m_pOwner && m_pOwner->MapSeriesMiddle(m_nAnchorSeries, anchor)) {
        pDC->MoveTo(anchor.x, anchor.y);
        const CPoint c = m_rcBounds.CenterPoint();
        pDC->LineTo(c.x, c.y);
    }
    pDC->SetBkMode(TRANSPARENT);
    if (!m_bTransparent)
        pDC->FillSolidRect(&m_rcBounds, limited ? RGB(255, 255, 255) : m_crBackground);
    // Rectangle also fills with the selected brush; the null brush is what keeps a transparent
    // label see-through.
    if (m_bBorder)
        pDC->Rectangle(&m_rcBounds);
    if (m_bSelected)
        m_tracker.Draw(pDC->GetDC());
    CRect rc = m_rcBounds;
    rc.DeflateRect(1, 1);
    if (!m_bEditing)
        pDC->DrawText(m_strText, &rc, m_nTextFormat);
    if (oldBrush)
        pDC->SelectObject(oldBrush);
}

// ---------------------------------------------------------------------------------------------

CHMITimeChartDataNotation::CHMITimeChartDataNotation(double x, double y, int nSeries, int nPoint)
    : m_dX(x), m_dY(y), m_nSeries(nSeries), m_nPoint(nPoint)
{
    m_bSpareA = false;
    m_bSpareB = false;
    m_bEditable = false;
}

void CHMITimeChartDataNotation::Serialize(CArchive& ar)
{
    CHMITimeChartObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dX << m_dY << m_nSeries << m_nPoint << m_strText;
        return;
    }
    ar >> m_dX >> m_dY >> m_nSeries >> m_nPoint >> m_strText;
}

void CHMITimeChartDataNotation::Draw(CHMITimeChartDC* pDC)
{
    if (!m_bVisible)
        return;
    if (m_bSelected)
        m_tracker.Draw(pDC->GetDC());
    CPoint a;
    if (!m_pOwner || !m_pOwner->MapValue(m_nSeries, m_dX, m_dY, a))
        return;  // a series that is not there places nothing
    // The first measurement is kept for the notation's life, in its highlighted flag.
    if (!m_bHighlighted) {
        // DT_CALCRECT draws nothing and puts the text's size into m_rcBounds. The flag is stored
        // too, so a loaded notation keeps its saved size.
        m_rcBounds = CRect(a.x, a.y - 20, a.x + 1, a.y);
        pDC->DrawText(m_strText, &m_rcBounds, DT_CALCRECT | DT_CENTER);
        m_bHighlighted = true;
    }
    // The box is moved to put its top 20 pixels above the point: at (100, 200) left is 100 and top
    // 180, and a text 16 high ends at 196. The line at the end then joins 200 to 196.
    m_rcBounds.OffsetRect(a.x - m_rcBounds.left, a.y - 20 - m_rcBounds.top);
    CRect frame = m_rcBounds;
    // The black one-pixel border is this larger rectangle showing round the white one.
    frame.InflateRect(1, 1);
    pDC->FillSolidRect(&frame, RGB(0, 0, 0));
    pDC->FillSolidRect(&m_rcBounds, RGB(255, 255, 255));
    CRect text = m_rcBounds;
    pDC->DrawText(m_strText, &text, DT_CENTER);
    pDC->FillSolidRect(a.x - 1, a.y - 1, 3, 3, RGB(0, 0, 0));
    pDC->MoveTo(a.x, a.y);
    pDC->LineTo(a.x, m_rcBounds.bottom);
}
