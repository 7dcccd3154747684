/*
 * Shows the page files named in a shape's text lines as pages of a toolbox window. MakeWindow
 * creates the window without pages, RebuildItems turns the lines into items, and FillPages adds,
 * loads and titles a page for each item. A refill removes the old pages and then takes the same
 * path.
 */
#include "shapes/controls/HMICoolListShape.h"

#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/Res.h"

IMPLEMENT_SERIAL(CHMICoolListShape, CHMIWndControlShape, 0)

CHMICoolListShape::CHMICoolListShape()
{
    SetType(kTypeId);
    PutPropStringValue(P_ID_TEXT_LINES, "");
}

CHMICoolListShape::CHMICoolListShape(const CHMICoolListShape& src) : CHMIWndControlShape() { *this = src; }

CHMICoolListShape& CHMICoolListShape::operator=(const CHMICoolListShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMICoolListShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

void CHMICoolListShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_TEXT_LINES, QZMakeStringValue(CString()), CString()});
}

CHMICoolListWnd* CHMICoolListShape::GetCoolListWnd() const { return dynamic_cast<CHMICoolListWnd*>(GetWnd()); }

QZPRect CHMICoolListShape::GetWindowRect() const
{
    QZPRect rc = GetDrawRect();
    // Leaves a 10 pixel margin on each side: a 200x100 shape gets a 180x80 window.
    rc.DeflateRect(10, 10);
    return rc;
}

CWnd* CHMICoolListShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* wnd = new CHMICoolListWnd;
    if (!wnd->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(rc), pParent, GetCtrlID(), nullptr)) {
        delete wnd;
        return nullptr;
    }
    wnd->m_bInShape = TRUE;
    wnd->m_pOwnerShape = this;
    wnd->SetBkColor(kBack);
    return wnd;
}

void CHMICoolListShape::RefillWindow(CWnd*)
{
    if (CHMICoolListWnd* wnd = GetCoolListWnd()) {
        // FillPages only adds pages, so the old ones must go first.
        wnd->RemoveAllPages();
        FillPages();
    }
}

void CHMICoolListShape::RebuildItems()
{
    // The items are owned by this vector, so a pointer taken through GetItems is dead after a
    // rebuild.
    m_items.clear();
    std::vector<CString> lines;
    GetItemLines(lines);
    int n = 0;
    for (const CString& line : lines)
        m_items.push_back(std::make_unique<CHMICoolListItem>(line, line, n++));
}

CString CHMICoolListShape::PageTitle(const CString& strName)
{
    // Cuts four characters whatever they are: "pumps.dat" becomes "pumps", and a name of four
    // characters or fewer gives an empty title.
    return strName.GetLength() > 4 ? strName.Left(strName.GetLength() - 4) : CString();
}

void CHMICoolListShape::FillPages()
{
    CHMICoolListWnd* wnd = GetCoolListWnd();
    // Done before the window test, so the item list follows the property even without a window.
    RebuildItems();
    if (!wnd)
        return;
    if (m_items.empty()) {
        wnd->AddPage(res::String(kNewPageTitle), 0);
        wnd->ActivatePage(0);
        return;
    }
    for (const auto& item : m_items) {
        const CString title = PageTitle(item->m_strText2);
        wnd->AddPage(title, 0);
        // A file that is refused, missing or unreadable leaves its page empty, titled all the same.
        const CString path = ResolveMediaName(item->m_strText2);
        // No page index is passed, so the load and the caption below rely on the page just added
        // being the current one.
        if (!path.IsEmpty())
            wnd->GetToolBoxWnd()->LoadPageFile(path);
        // Set after the load, so the title taken from the line has the last word.
        if (CQZToolBoxPage* page = wnd->GetToolBoxWnd()->GetCurrentPage())
            page->SetObjectCaption(title);
    }
    // Brings the first page to the front once all of them are added.
    wnd->ActivatePage(0);
    wnd->SetViewStyle(QZ_TOOLBOX_VIEW_LIST);
}

void CHMICoolListShape::OnDraw3d(CDC* pDC)
{
    CHMICoolListWnd* wnd = GetCoolListWnd();
    // Only a shape with brush type 0 or below prints this way. The grabbed image is stretched from
    // the inset window to the full shape rectangle, margin included.
    if (pDC->IsPrinting() && GetBrushType() <= 0 && wnd && wnd->GetWidget()) {
        // Printing shows the window's current look over the shape's whole rectangle.
        const QImage look = wnd->GetWidget()->grab().toImage();
        const QZPRect& rc = GetDrawRect();
        if (QPainter* p = pDC->Painter())
            p->drawImage(QRect(rc.left, rc.top, rc.Width(), rc.Height()), look);
        return;
    }
    // With a window the shape paints nothing itself; the fill stands in for it while there is
    // none.
    if (!wnd)
        YJDraw()->FillRect(pDC, GetDrawRect(), GetBkColor(), GetPatternColor(), GetBrushType(), nullptr);
}
