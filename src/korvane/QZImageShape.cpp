// Record layout: QZFormat.h.
#include "korvane/QZImageShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

IMPLEMENT_SERIAL(CQZImageShape, CQZRectShape, 0)

CQZImageShape::CQZImageShape()
{
    m_nType = QZ_TYPE_IMAGE;
    m_nBrushType = 0;
    m_bNullPen = TRUE;
}

CQZImageShape& CQZImageShape::operator=(const CQZImageShape& src)
{
    CQZRectShape::operator=(src);
    m_bTransparent = src.m_bTransparent;
    m_crKey = src.m_crKey;
    m_nStretchMode = src.m_nStretchMode;
    m_strImageName = src.m_strImageName;
    m_ImageData = src.m_ImageData;
    return *this;
}

BOOL CQZImageShape::LoadImageA(const CString& strName)
{
    m_strImageName = strName;
    return m_ImageData.ReadMedia(strName);
}

void CQZImageShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strImageName << int(m_bTransparent) << UINT(m_crKey) << m_nStretchMode;
        return;
    }
    int transparent = 0;
    UINT key = 0;
    ar >> m_strImageName >> transparent >> key >> m_nStretchMode;
    m_bTransparent = transparent != 0;
    m_crKey = key;
    // A missing picture leaves the shape drawn empty; the name is kept for the next save.
    m_ImageData.ReadMedia(m_strImageName);
}

void CQZImageShape::OnDrawFlat(CDC* pDC)
{
    if (m_nBrushType != 0 || !IsNullPen())
        CQZRectShape::OnDrawFlat(pDC);
    DoDrawImage(pDC);
}

void CQZImageShape::DoDrawImage(CDC* pDC)
{
    if (!m_ImageData.IsValidate())
        return;
    const int sx = 0, sy = 0, cx = m_ImageData.GetWidth(), cy = m_ImageData.GetHeight();
    const int key = m_bTransparent ? 1 : 0;
    YJDraw()->DoDrawBitmap(pDC, &m_ImageData, CRect(m_rcPosition), sx, sy, cx, cy, key, m_crKey, m_nRotate);
}

