/*
 * Shows one line of a multi-line text property as the caption, chosen by the current value.
 * SetCurrentValue walks the property text with SplitFirstLine, counting lines from 0, and stores
 * the matching line as the object caption. GetTextLayout later hands that caption to the drawing
 * side, so the caption is the only link between value and display.
 */
#include "shapes/drawn/HMIAnimateTextShape.h"

#include "platform/archive/CArchive.h"
#include "shapes/drawn/DrawnShapeFrame.h"

IMPLEMENT_SERIAL(CHMIAnimateTextShape, CQZRectShape, 0)

CHMIAnimateTextShape::CHMIAnimateTextShape()
{
    SetType(kTypeId);
    SetPointSize(16);
    SetFontColor(255);
    SetWeight(700);
    SetShowLabelAtFirst(TRUE);
    SetWithLabelShow(TRUE);
    SetNullPen(TRUE);
    SetBrushType(0);
    // The separator must be the "\r\n" that SplitFirstLine searches for. With this default, value
    // 2 shows "List item2".
    PutPropStringValue(P_ID_TEXT_LINES, "List item0\r\nList item1\r\nList item2\r\nList item3");
}

CHMIAnimateTextShape::CHMIAnimateTextShape(const CHMIAnimateTextShape& src) : CQZRectShape()
{
    *this = src;
}

CHMIAnimateTextShape& CHMIAnimateTextShape::operator=(const CHMIAnimateTextShape& src)
{
    CQZRectShape::operator=(src);
    return *this;
}

CQZDrawShape* CHMIAnimateTextShape::Copy()
{
    return new CHMIAnimateTextShape(*this);
}

void CHMIAnimateTextShape::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
}

void CHMIAnimateTextShape::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({P_ID_TEXT_LINES, QZMakeStringValue(CString()), CString()});
}

// For "ab\r\ncd" Find gives 2, strLine becomes "ab", p moves to 3, Mid(4) leaves "cd" and 3 is
// returned.
int CHMIAnimateTextShape::SplitFirstLine(CString& strText, CString& strLine)
{
    int p = strText.Find("\r\n");
    if (p < 0) {
        strLine = strText;
        strText.Empty();
        return -1;
    }
    strLine = strText.Left(p);
    ++p;
    strText = strText.Mid(p + 1);
    return p;
}

void CHMIAnimateTextShape::SetCurrentValue(const double& d)
{
    if (!hmidrawn::IsRunMode(*this))
        return;
    m_dCurrentValue = d;
    CString strText;
    GetPropStringValue(strText, P_ID_TEXT_LINES);
    if (!strText.IsEmpty()) {
        const int nValue = hmidrawn::ValueToInt(d);
        int nIndex = 0, nLast = 0;
        CString strLine;
        // Two conditions end the walk: -1 after a last line without a break, and empty text after
        // a last line with one, so a trailing break adds no extra line. A value that matches no
        // line leaves the previous caption standing.
        while (!strText.IsEmpty() && nLast != -1) {
            nLast = SplitFirstLine(strText, strLine);
            if (nValue == nIndex)
                SetObjectCaption(strLine);
            ++nIndex;
        }
    }
    NotifyValueChange(d);
}

// This compares the exact class, so a derived class gets FALSE unless it overrides the method.
BOOL CHMIAnimateTextShape::SVG_DrawsFigure() const
{
    return GetRuntimeClass() == RUNTIME_CLASS(CHMIAnimateTextShape);
}

BOOL CHMIAnimateTextShape::GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const
{
    // The library's rectangle draws no label of its own; the caption is this shape's text.
    if (!GetWithLabelShow())
        return FALSE;
    strText = GetObjectCaption();
    rc = GetDrawRect();
    nFormat = GetDrawFormatType();
    cr = GetFontColor();
    return !strText.IsEmpty();
}
