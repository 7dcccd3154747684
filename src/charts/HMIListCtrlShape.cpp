// The record list shape: its list window, headings and colours.
#include "charts/HMIListCtrlShape.h"

#include "app/Quillmark.h"
#include "charts/HMIRecordListCtrl.h"
#include "lists/HMIReportPrinter.h"
#include "platform/archive/CArchive.h"

// Keeps a list window in step with the shape's properties. The heading text becomes columns
// whenever the window is filled or refilled, and the colours are handed over from the drawing
// hooks, just before the base draws. The methods that need the window fetch it through GetListCtrl
// and do nothing when there is none.
IMPLEMENT_SERIAL(CHMIListCtrlShape, CHMIWndControlShape, 0)

CHMIListCtrlShape::CHMIListCtrlShape()
{
    SetType(kTypeId);
    PutPropStringValue(P_ID_TEXT_LINES, "List item0\r\nList item1\r\nList item2\r\nList item3");
}

CHMIListCtrlShape::CHMIListCtrlShape(const CHMIListCtrlShape& src) : CHMIWndControlShape()
{
    *this = src;
}

// The remembered colours are not copied: they tell what this shape's own list was given, so a
// fresh copy hands its colours over at its first draw.
CHMIListCtrlShape& CHMIListCtrlShape::operator=(const CHMIListCtrlShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMIListCtrlShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

CHMIRecordListCtrl* CHMIListCtrlShape::GetListCtrl() const { return dynamic_cast<CHMIRecordListCtrl*>(GetWnd()); }

CWnd* CHMIListCtrlShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* list = new CHMIRecordListCtrl;
    const CRect r(rc.left, rc.top, rc.right, rc.bottom);
    if (!list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT, &r,
                      pParent, GetCtrlID())) {
        delete list;
        return nullptr;
    }
    list->EnableWindow(FALSE);
    list->SetShowSelAlways(TRUE);
    // Without a default font in the application the list keeps the font it was created with.
    if (CQuillmarkApp* app = GetQuillmarkApp(); app && app->m_fontDefault.GetSafeHandle())
        list->SetListFont(&app->m_fontDefault);
    // A starting colour only; HandColours replaces it at the first draw.
    list->SetBkColor(RGB(200, 237, 204));
    list->SetStripeRows(TRUE);
    // The header belongs to the list, so this has to follow Create.
    list->SubclassHeader();
    return list;
}

void CHMIListCtrlShape::FillWindow(CWnd*)
{
    // The window argument is ignored and RebuildColumns asks GetListCtrl, so the new window must
    // already be the shape's own when this runs, or no headings appear.
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
    RebuildColumns();
}

void CHMIListCtrlShape::RebuildColumns()
{
    CHMIRecordListCtrl* list = GetListCtrl();
    if (!list)
        return;
    // Old columns go first, since the new ones are inserted from index 0; the default text gives
    // columns 0 to 3.
    list->DeleteAllColumns();
    std::vector<CString> lines;
    GetItemLines(lines);
    for (size_t n = 0; n < lines.size(); ++n)
        list->InsertColumn(int(n), lines[n], LVCFMT_LEFT, 150, int(n));
}

BOOL CHMIListCtrlShape::PrintList()
{
    CHMIRecordListCtrl* list = GetListCtrl();
    return list ? list->PrintList() : FALSE;
}

void CHMIListCtrlShape::GetColumnsText(CString& text) const
{
    // Emptied first, so a caller's old text cannot survive if the property yields nothing.
    text.Empty();
    GetPropStringValue(text, P_ID_TEXT_LINES);
}

// Changes the property only; an existing list shows the new headings after the next
// RebuildColumns.
void CHMIListCtrlShape::SetColumnsText(const CString& text) { PutPropStringValue(P_ID_TEXT_LINES, text); }

void CHMIListCtrlShape::SVG_GenFill(CString& strOut, CString, CString)
{
    CHMIRecordListCtrl* list = GetListCtrl();
    if (!list)
        return;
    const QZPRect& rc = GetDrawRect();
    CHMIReportPrinter printer;
    printer.GenerateSvgTable(strOut, list, rc.left, rc.top, rc.right, rc.bottom);
}

// The shape's colours reach the list: background, cells (the line colour) and the header, whose
// raised look is its gradient
void CHMIListCtrlShape::HandColours()
{
    CHMIRecordListCtrl* list = GetListCtrl();
    const COLORREF back = GetBkColor(), cells = GetLineColor();
    const BOOL raised = !IsFlat();
    // The flag is needed besides the comparison: the remembered values start as 0, 0 and FALSE, so
    // a flat shape with black colours would otherwise look already handed over. Without a list
    // nothing is remembered, which leaves the work to a later draw.
    if (!list || (m_bColoursHanded && back == m_crHandedBack && cells == m_crHandedCells && raised == m_bHandedRaised))
        return;  // drawn again with the same colours: nothing to repaint
    m_bColoursHanded = TRUE;
    m_crHandedBack = back;
    m_crHandedCells = cells;
    m_bHandedRaised = raised;
    list->SetBkColor(GetBkColor());
    list->SetTextBkColor(GetLineColor());
    list->GetProHeader().SetShapeLook(GetLineColor(), !IsFlat(), GetBkColor());
}

void CHMIListCtrlShape::OnDrawShadow(CDC* pDC)
{
    HandColours();
    CHMIWndControlShape::OnDrawShadow(pDC);
}

void CHMIListCtrlShape::OnDraw3d(CDC* pDC)
{
    HandColours();
    CHMIWndControlShape::OnDraw3d(pDC);
}
