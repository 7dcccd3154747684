// Record layout: QZFormat.h.
#include "korvane/QZBackShape.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CQZBackShape, CQZCompositeShape, 0)

CQZBackShape::CQZBackShape()
{
    m_nType = QZ_TYPE_BACK;
    m_nBrushType = 1;
    m_bNullPen = TRUE;
}

CQZBackShape& CQZBackShape::operator=(const CQZBackShape& src)
{
    CQZCompositeShape::operator=(src);
    m_strImage = src.m_strImage;
    m_nImageMode = src.m_nImageMode;
    m_image = src.m_image;
    return *this;
}

BOOL CQZBackShape::SetBackImage(const CString& strName)
{
    m_strImage = strName;
    if (strName.IsEmpty()) {
        m_image.Clear();
        return TRUE;
    }
    return m_image.ReadMedia(strName);
}

void CQZBackShape::Serialize(CArchive& ar)
{
    CQZCompositeShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nImageMode << m_strImage;
        return;
    }
    ar >> m_nImageMode >> m_strImage;
    SetBackImage(m_strImage);
}

void CQZBackShape::OnDraw(CDC* pDC)
{
    if (!m_bVisible)
        return;
    // No fill of its own: the page under it has the model's colour (the canvas paints it)
    if (m_image.IsValidate() && m_nImageMode != 0) {
        const int w = m_image.GetWidth(), h = m_image.GetHeight();
        CQZPVisualProxy* proxy = YJDraw();
        const int zero = 0, noKey = 0;
        const COLORREF key = 0;
        if (m_nImageMode == 2) {
            for (int y = m_rcPosition.top; y < m_rcPosition.bottom; y += h)
                for (int x = m_rcPosition.left; x < m_rcPosition.right; x += w)
                    proxy->DoDrawBitmap(pDC, &m_image, CRect(x, y, x + w, y + h), zero, zero, w, h, noKey, key, 0);
        } else if (m_nImageMode == 3) {
            const QZPPoint c = m_rcPosition.Center();
            proxy->DoDrawBitmap(pDC, &m_image, CRect(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h), zero,
                                zero, w, h, noKey, key, 0);
        } else {
            proxy->DoDrawBitmap(pDC, &m_image, CRect(m_rcPosition), zero, zero, w, h, noKey, key, 0);
        }
    }
    for (CQZDrawShape* c : GetChildren())
        c->OnDraw(pDC);
}
