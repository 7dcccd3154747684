// Record layout: QZFormat.h.
#include "korvane/QZPOstrelBaseShape.h"

#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>

// Holds a form field's texts and flags, stores them, and splits its display in two: OnDrawFlat
// paints the fill, the border lines and the drop mark, while GetTextLayout only reports which text
// goes where and in what format. Both take their rectangle from GetSnapRect and use DropWidth for
// the room at the right.
IMPLEMENT_SERIAL(CQZPOstrelBaseShape, CQZRectShape, 0)

namespace {
constexpr int kRecordVersion = 1;
}

CQZPOstrelBaseShape::CQZPOstrelBaseShape()
{
    m_nType = QZ_TYPE_FORM_FIELD;
}

// m_pEditWnd is left alone: a new copy starts with none, and an assigned shape keeps its own.
CQZPOstrelBaseShape& CQZPOstrelBaseShape::operator=(const CQZPOstrelBaseShape& src)
{
    CQZRectShape::operator=(src);
    m_strEditText = src.m_strEditText;
    m_strCurrentText = src.m_strCurrentText;
    m_strChoiceList = src.m_strChoiceList;
    m_bLeftBorder = src.m_bLeftBorder;
    m_bTopBorder = src.m_bTopBorder;
    m_bRightBorder = src.m_bRightBorder;
    m_bBottomBorder = src.m_bBottomBorder;
    m_bAllowPrintBorder = src.m_bAllowPrintBorder;
    return *this;
}

void CQZPOstrelBaseShape::SetEditText(const char* lpszText)
{
    m_strEditText = lpszText ? lpszText : "";
}

CString CQZPOstrelBaseShape::GetCurrentText()
{
    return m_strCurrentText;
}

// SetSimpleCurrentText writes the member directly, so an override of this method does not see
// texts that arrive that way.
void CQZPOstrelBaseShape::SetCurrentText(const CString& strText)
{
    m_strCurrentText = strText;
}

void CQZPOstrelBaseShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZPOstrelBaseShape");
    if (ar.IsStoring()) {
        ar << m_strEditText << m_strCurrentText << m_strChoiceList;
        ar << m_bLeftBorder << m_bTopBorder << m_bRightBorder << m_bBottomBorder << m_bAllowPrintBorder;
        return;
    }
    // Must read in the order written above; the archive holds only the values, with nothing to
    // tell one flag from the next.
    ar >> m_strEditText >> m_strCurrentText >> m_strChoiceList;
    ar >> m_bLeftBorder >> m_bTopBorder >> m_bRightBorder >> m_bBottomBorder >> m_bAllowPrintBorder;
}

namespace {
// The drop mark's width at the right of a field with a choice list
int DropWidth(const QZPRect& rc)
{
    // A height of 12 gives 12, 40 gives 16, and below 8 there is no mark.
    return rc.Height() < 8 ? 0 : std::min(rc.Height(), 16);
}
}  // namespace

void CQZPOstrelBaseShape::OnDrawFlat(CDC* pDC)
{
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    if (m_nBrushType != 0)
        pDC->FillSolidRect(&rc, m_crFill);
    // A rotated field or one with a null pen shows its fill only, without borders or drop mark.
    if (m_nRotate != 0 || IsNullPen())
        return;
    CPen pen(PS_SOLID, std::max(1, m_nLineWidth), m_crLine);
    CPen* old = pDC->SelectObject(&pen);
    // Each side a line of its own; the end pixel that LineTo leaves out is the next side's
    const LONG r = rc.right - 1, b = rc.bottom - 1;
    // Ending one past the last pixel makes each side whole even when its neighbours are off: from
    // 0 to 100, r is 99 and LineTo(100) still paints pixel 99.
    if (m_bTopBorder) {
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(r + 1, rc.top);
    }
    if (m_bRightBorder) {
        pDC->MoveTo(r, rc.top);
        pDC->LineTo(r, b + 1);
    }
    if (m_bBottomBorder) {
        pDC->MoveTo(rc.left, b);
        pDC->LineTo(r + 1, b);
    }
    if (m_bLeftBorder) {
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(rc.left, b + 1);
    }
    if (!m_strChoiceList.IsEmpty()) {
        const int w = DropWidth(rc);
        if (w > 0) {
            const LONG cx = rc.right - w / 2 - 1, cy = (rc.top + rc.bottom) / 2;
            CBrush mark(m_crLine);
            CBrush* oldBrush = pDC->SelectObject(&mark);
            // For w = 16, right edge 100 and cy = 20, the points are (87,18), (95,18) and (91,22),
            // a triangle pointing down.
            const POINT tri[3] = {{cx - w / 4, cy - w / 8}, {cx + w / 4, cy - w / 8}, {cx, cy + w / 6}};
            pDC->Polygon(tri, 3);
            pDC->SelectObject(oldBrush);
        }
    }
    pDC->SelectObject(old);
}

BOOL CQZPOstrelBaseShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    strText = GetShownText();
    // On FALSE, rc, nFormat and cr are left as the caller passed them.
    if (strText.IsEmpty())
        return FALSE;
    rc = GetSnapRect();
    rc.NormalizeRect();
    rc.DeflateRect(3, 1);
    // Keeps the text off the drop mark: a field 100 wide and 20 high has its text between 3 and
    // 100 - 3 - 16 = 81.
    if (!m_strChoiceList.IsEmpty())
        rc.right -= DropWidth(GetSnapRect());
    nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    cr = m_crFont;
    return TRUE;
}
