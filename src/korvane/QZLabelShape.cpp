// Record layout: QZFormat.h.
#include "korvane/QZLabelShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

// Chooses a label's text and describes how it is laid out. SetCurrentValue may replace the current
// text with the model's display text, GetShownText falls back to the caption, and GetTextLayout
// hands the result out with the flags from GetTextFormat.
IMPLEMENT_SERIAL(CQZPSimpleLabelShape, CQZRectShape, 0)

CQZPSimpleLabelShape::CQZPSimpleLabelShape()
{
    m_nType = QZ_TYPE_LABEL;
    m_nBrushType = 0;
    m_bNullPen = TRUE;
}

CQZPSimpleLabelShape& CQZPSimpleLabelShape::operator=(const CQZPSimpleLabelShape& src)
{
    // The hard-way mark is not assigned, so a new copy starts with none pending.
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

void CQZPSimpleLabelShape::SetCurrentValue(const double& d)
{
    CQZRectShape::SetCurrentValue(d);
    // "ID3" is the designer's word for no variable
    if (!m_pModel || m_strKey3.IsEmpty() || m_strKey3 == "ID3")
        return;
    const CString text = m_pModel->GetTagDisplayText(m_strKey3);
    // An empty answer from the model keeps the text shown before.
    if (!text.IsEmpty())
        m_strCurrentText = text;
}

CString CQZPSimpleLabelShape::GetShownText() const
{
    return m_strCurrentText.IsEmpty() ? m_strCaption : m_strCurrentText;
}

void CQZPSimpleLabelShape::OnDrawFlat(CDC* pDC)
{
    // With the constructor's brush and pen settings nothing is drawn here, so the label has no
    // body of its own.
    if (m_nBrushType != 0 || !IsNullPen())
        CQZRectShape::OnDrawFlat(pDC);
}

BOOL CQZPSimpleLabelShape::SVG_DrawsFigure() const
{
    // True for this exact class only; a derived shape gets FALSE unless it overrides this.
    return GetRuntimeClass() == RUNTIME_CLASS(CQZPSimpleLabelShape);
}

UINT CQZPSimpleLabelShape::GetTextFormat() const
{
    // The defaults (1, 1, single line) give DT_SINGLELINE, DT_CENTER and DT_VCENTER; alignment
    // values other than 1 and 2 count as left or top.
    UINT fmt = m_bMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    fmt |= m_nHorzAlign == 1 ? DT_CENTER : (m_nHorzAlign == 2 ? DT_RIGHT : DT_LEFT);
    fmt |= m_nVertAlign == 1 ? DT_VCENTER : (m_nVertAlign == 2 ? DT_BOTTOM : DT_TOP);
    return fmt;
}

BOOL CQZPSimpleLabelShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    strText = GetShownText();
    rc = m_rcPosition;
    nFormat = GetTextFormat();
    cr = m_crFont;
    // The outputs are filled even when the result is FALSE for an empty text.
    return !strText.IsEmpty();
}
