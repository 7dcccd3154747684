// Record layout: QZMarqueeShape.h.
#include "korvane/QZMarqueeShape.h"

#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>

// Scrolls a text by changing one offset, m_nPos, on each timer tick or DoAnimate call, and draws
// the text clipped to the box at that offset. Drawing also measures the text's width, which
// Advance needs to tell when the text has left the box. Whether the timer runs follows from the
// shape's value, applied both when the value is set and at each drawing.
IMPLEMENT_SERIAL(CQZMarqueeShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZMarqueeShape, QZ_TYPE_MARQUEE, 240, 30)

namespace {
constexpr int kRecordVersion = 1;
}

CQZMarqueeShape::CQZMarqueeShape()
{
    m_nType = QZ_TYPE_MARQUEE;
}

CQZMarqueeShape::~CQZMarqueeShape()
{
    // Stopped here while the shape still exists, as the timer works on the shape passed to it.
    m_timer.Stop(*this);
}

CQZMarqueeShape& CQZMarqueeShape::operator=(const CQZMarqueeShape& src)
{
    CQZRectShape::operator=(src);
    m_strText = src.m_strText;
    m_nDirection = src.m_nDirection;
    m_nStep = src.m_nStep;
    m_nPeriod = src.m_nPeriod;
    m_dSecondValue = src.m_dSecondValue;
    return *this;
}

void CQZMarqueeShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZMarqueeShape");
    if (ar.IsStoring()) {
        ar << m_strText << m_nDirection << m_nStep << m_nPeriod;
        return;
    }
    ar >> m_strText >> m_nDirection >> m_nStep >> m_nPeriod;
    // The offset is not stored, so a shape that has been read starts at the box's left edge.
    m_nPos = 0;
}

void CQZMarqueeShape::SetCurrentValue(const double& d)
{
    CQZRectShape::SetCurrentValue(d);
    // A period below 10, including 0 or a negative one from a record, runs as 10.
    m_timer.Run(*this, std::max(10, m_nPeriod), d != 0.0);
}

void CQZMarqueeShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    // The timer is detached before the base is given the new canvas.
    m_timer.Detach(*this, pCanvas);
    CQZRectShape::SetParentWnd(pCanvas);
}

QZPRect CQZMarqueeShape::TextBox() const
{
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    rc.DeflateRect(2, 1);
    return rc;
}

int CQZMarqueeShape::GetTextLeft() const
{
    return TextBox().left + m_nPos;
}

void CQZMarqueeShape::Advance()
{
    // The second value is capped before its conversion, so a huge one cannot overflow the int. The
    // stored step is held to 1 to 1000, so 0 or a negative one still moves the text in the set
    // direction.
    const int step = m_dSecondValue > 0 ? int(std::min(m_dSecondValue, 1000.0)) : std::clamp(m_nStep, 1, 1000);
    // Before the first drawing the measured width is 0, and 1 is used instead.
    const int width = TextBox().Width(), text = std::max(1, m_nTextWidth);
    // Once the text has left the box on one side it comes in again on the other
    if (m_nDirection == 1) {
        // In a box 100 wide with a text of 40 and a step of 2, offset 100 still stands; 102 wraps
        // to -40, just outside the left edge.
        m_nPos += step;
        if (m_nPos > width)
            m_nPos = -text;
    } else {
        // With the same numbers, -40 still stands, and -42 wraps to 100, the right edge.
        m_nPos -= step;
        if (m_nPos + text < 0)
            m_nPos = width;
    }
}

void CQZMarqueeShape::OnTimer(UINT nID)
{
    if (!m_timer.Is(nID)) {
        CQZRectShape::OnTimer(nID);
        return;
    }
    Advance();
    UpdateControl();
}

int CQZMarqueeShape::DoAnimate()
{
    Advance();
    return TRUE;
}

void CQZMarqueeShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    // Done before the early return below, so the timer follows the value even when no text is
    // drawn.
    m_timer.Run(*this, std::max(10, m_nPeriod), m_dCurrentValue != 0.0);
    const CString text = GetShownText();
    if (text.IsEmpty() || m_nRotate != 0)
        return;
    const QZPRect box = TextBox();
    int lines = 1;
    m_nTextWidth = GetTextSize(pDC, box, text, lines).cx;
    const int saved = pDC->SaveDC();
    // DT_NOCLIP lets the text run past its rectangle, so this clip is what holds it inside the
    // box. It must be undone by RestoreDC, or later drawing would be cut off too.
    pDC->IntersectClipRect(box.left, box.top, box.right, box.bottom);
    const int left = GetTextLeft();
    DoDrawText(pDC, text, QZPRect(left, box.top, left + m_nTextWidth + 1, box.bottom),
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, m_crFont);
    pDC->RestoreDC(saved);
}
