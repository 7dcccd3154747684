// Record layouts: QZEditBoxShapes.h.
#include "korvane/QZEditBoxShapes.h"

#include "korvane/QZRecordVersion.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <algorithm>

// These two text boxes each extend a base shape and follow one order throughout: the base's
// assignment, record or painting runs first, then the box's own part. In the edit box a number
// becomes text as soon as it is set, and that stored text is what gets saved and what the layout
// hands out. Painting here adds only the sunken frame, drawn by one helper for both boxes, and
// both records share one version number.
IMPLEMENT_SERIAL(CQZEditBoxShape, CQZRectShape, 0)
REGISTER_SHAPE_KIND(CQZEditBoxShape, QZ_TYPE_EDIT_BOX, 120, 24)
IMPLEMENT_SERIAL(CQZPRichEditShape, CQZPRichTextShape, 0)
REGISTER_SHAPE_KIND(CQZPRichEditShape, QZ_TYPE_RICH_EDIT, 200, 100)

namespace {
constexpr int kRecordVersion = 1;
}

void QZDrawSunkenFrame(CDC* pDC, const QZPRect& rc)
{
    QZPRect r = rc;
    r.NormalizeRect();
    // The two rings take two pixels from each side, so a box under 4 pixels either way has no room
    // for them and stays unframed.
    if (r.Width() < 4 || r.Height() < 4)
        return;
    pDC->Draw3dRect(&r, RGB(128, 128, 128), RGB(255, 255, 255));
    // The second ring lies one pixel further in: a 120 by 24 box gets an inner ring of 118 by 22.
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, RGB(64, 64, 64), RGB(212, 208, 200));
}

// ---- the edit box

CQZEditBoxShape::CQZEditBoxShape()
{
    m_nType = QZ_TYPE_EDIT_BOX;
    m_crFill = RGB(255, 255, 255);
    SetNullPen(TRUE);
}

CQZEditBoxShape& CQZEditBoxShape::operator=(const CQZEditBoxShape& src)
{
    CQZRectShape::operator=(src);
    m_strText = src.m_strText;
    m_nAlign = src.m_nAlign;
    m_nDecimals = src.m_nDecimals;
    return *this;
}

void CQZEditBoxShape::SetCurrentValue(const double& d)
{
    CQZRectShape::SetCurrentValue(d);
    // The decimals are limited here and not in the setter, so GetDecimals can return a number
    // outside 0 to 9. With 2 decimals 3.14159 becomes "3.14", with -1 it becomes "3". Changing the
    // decimals later leaves the text as it is until the next value arrives.
    m_strText.Format("%.*f", std::clamp(m_nDecimals, 0, 9), d);
}

void CQZEditBoxShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZEditBoxShape");
    if (ar.IsStoring())
        ar << m_strText << m_nAlign << m_nDecimals;
    else
        ar >> m_strText >> m_nAlign >> m_nDecimals;
}

void CQZEditBoxShape::OnDrawFlat(CDC* pDC)
{
    CQZRectShape::OnDrawFlat(pDC);
    // The frame is drawn parallel to the axes, so a rotated box goes without it.
    if (m_nRotate == 0)
        QZDrawSunkenFrame(pDC, GetSnapRect());
}

BOOL CQZEditBoxShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    // An empty text leaves all four output arguments untouched, so the caller must look at the
    // result first.
    if (m_strText.IsEmpty())
        return FALSE;
    strText = m_strText;
    rc = GetSnapRect();
    rc.NormalizeRect();
    // Clears the two-pixel frame and leaves two more pixels at the left and right.
    rc.DeflateRect(4, 2);
    // An alignment other than 1 or 2 falls back to left. DT_VCENTER takes effect only together
    // with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in the text visible.
    nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (m_nAlign == 1 ? DT_CENTER : (m_nAlign == 2 ? DT_RIGHT : DT_LEFT));
    cr = m_crFont;
    return TRUE;
}

// ---- the rich-edit box

CQZPRichEditShape::CQZPRichEditShape()
{
    m_nType = QZ_TYPE_RICH_EDIT;
    m_crFill = RGB(255, 255, 255);
    SetNullPen(TRUE);
}

CQZPRichEditShape& CQZPRichEditShape::operator=(const CQZPRichEditShape& src)
{
    CQZPRichTextShape::operator=(src);
    m_nFrame = src.m_nFrame;
    return *this;
}

void CQZPRichEditShape::Serialize(CArchive& ar)
{
    CQZPRichTextShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "CQZPRichEditShape");
    if (ar.IsStoring())
        ar << m_nFrame;
    else
        ar >> m_nFrame;
}

void CQZPRichEditShape::OnDrawFlat(CDC* pDC)
{
    CQZPRichTextShape::OnDrawFlat(pDC);
    // Any frame number other than 1 draws no frame.
    if (m_nFrame == 1 && m_nRotate == 0)
        QZDrawSunkenFrame(pDC, GetSnapRect());
}
