// Record layout: QZFormat.h.
#include "korvane/QZLabelShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

IMPLEMENT_SERIAL(CQZPSimpleLabelShape, CQZRectShape, 0)

CQZPSimpleLabelShape::CQZPSimpleLabelShape()
{
    m_nType = QZ_TYPE_LABEL;
    m_nBrushType = 0;
    m_bNullPen = TRUE;
}

CQZPSimpleLabelShape& CQZPSimpleLabelShape::operator=(const CQZPSimpleLabelShape& src)
{
    CQZRectShape::operator=(src);
    m_nHorzAlign = src.m_nHorzAlign;
    m_nVertAlign = src.m_nVertAlign;
    m_bMultiLine = src.m_bMultiLine;
    return *this;
}

void CQZPSimpleLabelShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nHorzAlign << m_nVertAlign << int(m_bMultiLine);
    else {
        int multi = 0;
        ar >> m_nHorzAlign >> m_nVertAlign >> multi;
        m_bMultiLine = multi != 0;
    }
}

CString CQZPSimpleLabelShape::GetShownText() const
{
    return m_strCurrentText.IsEmpty() ? m_strCaption : m_strCurrentText;
}

void CQZPSimpleLabelShape::OnDrawFlat(CDC* pDC)
{
    if (m_nBrushType != 0 || !IsNullPen())
        CQZRectShape::OnDrawFlat(pDC);
}

void CQZPSimpleLabelShape::DoDrawText(CDC* pDC)
{
    const CString text = GetShownText();
    if (text.IsEmpty())
        return;
    CString key;
    key.Format("%s|%d|%d|%d", m_strFace.GetString(), m_nFontSize, m_nFontWeight, m_nRotate);
    if (!m_pFont || key != m_strFontKey) {
        LOGFONT lf;
        // A negative height is a pixel size; points at 96 dots per inch.
        lf.lfHeight = -((m_nFontSize * 96 + 36) / 72);
        lf.lfWeight = m_nFontWeight;
        lf.lfOrientation = lf.lfEscapement = -m_nRotate;
        const int n = std::min(m_strFace.GetLength(), int(LF_FACESIZE) - 1);
        std::copy(m_strFace.GetString(), m_strFace.GetString() + n, lf.lfFaceName);
        lf.lfFaceName[n] = 0;
        m_pFont = std::make_shared<CFont>();
        m_pFont->CreateFontIndirect(&lf);
        m_strFontKey = key;
    }
    CFont& font = *m_pFont;
    CFont* pOld = pDC->SelectObject(&font);
    pDC->SetTextColor(m_crFont);
    pDC->SetBkMode(TRANSPARENT);
    UINT fmt = m_bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    fmt |= m_nHorzAlign == 1 ? DT_CENTER : (m_nHorzAlign == 2 ? DT_RIGHT : DT_LEFT);
    fmt |= m_nVertAlign == 1 ? DT_VCENTER : (m_nVertAlign == 2 ? DT_BOTTOM : DT_TOP);
    YJDraw()->DrawTextA(pDC, text, CRect(m_rcPosition), fmt);
    pDC->SelectObject(pOld);
}

void CQZPSimpleLabelShape::ExportToSVG(CString& strOut)
{
    if (!m_bVisible)
        return;
    if (m_nBrushType != 0)
        strOut += CQZDrawHelper::SVG_Rect(m_rcPosition, m_crLine, IsNullPen() ? 0 : m_nLineWidth, TRUE, m_crFill,
                                          m_nRotate);
    const QZPPoint c = m_rcPosition.Center();
    CString s = CQZDrawHelper::SVG_AddText(GetShownText(), QZPPoint(c.x, c.y + m_nFontSize / 2), m_strFace,
                                           m_nFontSize, m_crFont);
    s.Replace("<text ", "<text text-anchor=\"middle\" ");
    strOut += s;
}
