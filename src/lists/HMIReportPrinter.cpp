/*
 * Lays out a list control as a table, either on printer pages or as SVG elements appended to a
 * string. Print runs the dialog and owns the printer context, and PrintOn drives the document:
 * fonts, column widths, scale, then PrintHeading and PrintRows. These steps hand over through
 * members: m_pDC, the fonts, m_pColumnWidths, m_nY as the next free line, and m_sizeText, which
 * holds the latest measurement. That makes their order part of the contract. GenerateSvgTable
 * needs no printer, but reuses m_nGap and m_pColumnWidths and overwrites what a print left there.
 */
#include "lists/HMIReportPrinter.h"

#include "korvane/QZDrawHelper.h"
#include "lists/ListTrace.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/PrintDialog.h"

#include <algorithm>
#include <cstdio>

namespace {

// Gives an empty string when the list has no header or the header does not deliver the item, so
// callers measure and draw a blank heading and need no error path. The zeroed buffer limits a
// heading to 255 characters plus the terminator.
CString HeadingOf(CListCtrl* list, int col)
{
    char buf[256] = {};
    HDITEM hi;
    hi.mask = HDI_TEXT;
    hi.pszText = buf;
    hi.cchTextMax = 256;
    CHeaderCtrl* h = list->GetHeaderCtrl();
    return h && h->GetItem(col, &hi) ? CString(buf) : CString();
}

int ColumnCount(CListCtrl* list)
{
    CHeaderCtrl* h = list->GetHeaderCtrl();
    return h ? h->GetItemCount() : 0;
}

} // namespace

CHMIReportPrinter::CHMIReportPrinter() = default;
CHMIReportPrinter::~CHMIReportPrinter() = default;

// Needs the target context, because the sizes follow its vertical resolution: at 600 dpi, 10
// points give 600 * 10 / 72 = 83 units and 18 points give 150. The height is passed negative,
// which asks for character height without internal leading.
void CHMIReportPrinter::CreateFonts(CDC* pDC)
{
    const int dpi = pDC->GetDeviceCaps(LOGPIXELSY);
    auto make = [dpi](CFont& font, int points) {
        // The fonts are members and may still hold an object from an earlier run, so it is
        // released before a new one is created.
        font.DeleteObject();
        font.CreateFont(-(dpi * points / 72), 0, 0, 0, 400, FALSE, FALSE, FALSE, 1, 2, 1, 0, 0, "Arial");
    };
    make(m_fontTitle, 18);
    make(m_fontBody, 10);
    make(m_fontHeading, 12);
}

// Leaves its result in m_sizeText as well as returning it, and PrintRows reads the member later.
// The previous font is selected back, so a caller may measure in the middle of drawing without
// losing its own font.
CSize CHMIReportPrinter::Measure(CFont& font, const CString& text)
{
    CFont* old = m_pDC->SelectObject(&font);
    m_sizeText = m_pDC->GetTextExtent(text);
    if (old)
        m_pDC->SelectObject(old);
    return m_sizeText;
}

// The heading is measured at 12 points although PrintHeading draws it at 10, which leaves it some
// slack. With a heading of 90 units and a widest cell of 140, the column becomes 170 wide.
int CHMIReportPrinter::PrintColumnWidth(CListCtrl* pList, int nCol)
{
    int widest = Measure(m_fontHeading, HeadingOf(pList, nCol).Left(255)).cx;
    for (int r = 0; r < pList->GetItemCount(); ++r) {
        const CString t = pList->GetItemText(r, nCol);
        widest = std::max(widest, int(Measure(m_fontBody, t.IsEmpty() ? CString("E") : t).cx));
    }
    return 30 + widest;
}

BOOL CHMIReportPrinter::Print(CListCtrl* pList, const CString& strTitle)
{
    // Cleared ahead of the early returns, so an empty list or a cancelled dialog does not leave
    // the row positions of an earlier print behind.
    m_pageRowTops.clear();
    if (!pList || pList->GetItemCount() == 0) {
        m_result = EmptyList;
        return FALSE;
    }
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION |
                                PD_RETURNDC,
                     pList);
    dlg.m_nMinPage = dlg.m_nMaxPage = 1;
    if (dlg.DoModal() != IDOK) {
        m_result = Cancelled;
        return FALSE;
    }
    // The context belongs to this function. A dialog that was confirmed but yields no context is
    // reported as Cancelled too.
    std::unique_ptr<CDC> dc(dlg.CreatePrinterDC());
    if (!dc) {
        m_result = Cancelled;
        return FALSE;
    }
    const BOOL ok = PrintOn(dc.get(), pList, strTitle);
    // The context dies when this function returns, so the member pointer is dropped here. The
    // fonts can be deleted because the drawing methods have already selected the previous font
    // back.
    m_pDC = nullptr;
    m_fontTitle.DeleteObject();
    m_fontBody.DeleteObject();
    m_fontHeading.DeleteObject();
    return ok;
}

BOOL CHMIReportPrinter::PrintOn(CDC* pDC, CListCtrl* pList, const CString& strTitle)
{
    // Set again on each print because GenerateSvgTable leaves 1 in the same member.
    m_nGap = 5;
    m_pDC = pDC;
    CreateFonts(pDC);
    // For failures after StartDoc has succeeded: AbortDoc discards the open document, and the
    // FALSE goes straight back to the caller. A refused StartDoc is handled separately below, as
    // there is no document to abort yet.
    auto fail = [&](const char* step) {
        ListTrace("Printing the table stopped: the printer refused %s\n", step);
        pDC->AbortDoc();
        m_result = PrinterFailed;
        return FALSE;
    };
    // A failed step of the document is a failed print: the caller hears of it
    if (pDC->StartDoc("Periodical List") <= 0) {
        m_result = PrinterFailed;
        ListTrace("Printing the table stopped: the printer refused the document\n");
        return FALSE;
    }
    if (pDC->StartPage() <= 0)
        return fail("the first page");
    m_nPageWidth = pDC->GetDeviceCaps(HORZRES);
    m_nPageHeight = pDC->GetDeviceCaps(VERTRES);

    // The columns and the title are measured first: a table wider than the page is scaled down
    // to the page's width, margins as wide as the left one
    const int g = m_nGap;
    m_pColumnWidths.clear();
    // Ends up as the right edge of the last column: 50 for the left margin plus w + 2g per column.
    // Widths of 100 and 200 give 50 + 110 + 210 = 370.
    int right = 50;
    for (int c = 0; c < ColumnCount(pList); ++c) {
        m_pColumnWidths.push_back(PrintColumnWidth(pList, c));
        right += m_pColumnWidths.back() + 2 * g;
    }
    const int tw = Measure(m_fontTitle, strTitle).cx;
    m_nTitleRight = std::max(right, tw <= m_nPageWidth - 150 ? tw + 150 : m_nPageWidth);
    // The extra 50 is the right margin. With a page 1000 wide, a short title and columns ending at
    // 1950, needed is 2000 and the scale 0.5.
    const int needed = std::max(right, m_nTitleRight) + 50;
    m_dScale = 1.0;
    if (needed > m_nPageWidth && m_nPageWidth > 0) {
        m_dScale = double(m_nPageWidth) / needed;
        // Equal extents on both axes keep the proportions. From here on coordinates are logical
        // units, needed of them across the page, so the drawing code works unchanged with the
        // widths measured above.
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(needed, needed);
        pDC->SetViewportExt(m_nPageWidth, m_nPageWidth);
        // The page height must be in the same logical units as m_nY for the page break test to
        // hold: at scale 0.5 a height of 1400 becomes 2800. The product is formed in long long so
        // that it cannot overflow an int.
        m_nPageHeight = int((long long)m_nPageHeight * needed / m_nPageWidth);
        m_nTitleRight = std::max(right, tw + 150);
    }
    PrintHeading(pList, strTitle);
    if (!PrintRows(pList))
        return fail("a new page");
    if (pDC->EndPage() <= 0)
        return fail("the end of the last page");
    if (pDC->EndDoc() <= 0) {
        m_result = PrinterFailed;
        ListTrace("Printing the table stopped: the printer refused the end of the document\n");
        return FALSE;
    }
    m_result = Printed;
    return TRUE;
}

// Expects m_pColumnWidths, m_nTitleRight and the mapping mode to be settled. It leaves m_nY at the
// bottom of the heading row and the title's size in m_sizeText, and PrintRows starts from both.
void CHMIReportPrinter::PrintHeading(CListCtrl* pList, const CString& strTitle)
{
    CDC* dc = m_pDC;
    const int g = m_nGap;
    // The box height comes from measured lines, so it follows the printer's resolution. With lines
    // of 40 and 27 units, T = 130 + 5 + 40 + 5 + 27 + 5 = 212 and the heading row starts at 227.
    const int T = 130 + g + Measure(m_fontTitle, "Width").cy + g + Measure(m_fontHeading, "Width").cy + g;
    const int y0 = T + 3 * g;
    dc->SetTextColor(0x106A72);
    dc->SetBkMode(TRANSPARENT);
    CBrush grey(0xDCDCDC);
    const int h = Measure(m_fontBody, "E").cy;  // a 10-point line
    CFont* old = dc->SelectObject(&m_fontBody);
    int x = 50;
    for (int c = 0; c < int(m_pColumnWidths.size()); ++c) {
        const int w = m_pColumnWidths[size_t(c)];
        dc->Rectangle(x, y0, x + w + 2 * g, y0 + h + 4 * g);
        // Inset by 2 on each side so that the grey fill does not cover the outline just drawn.
        CRect inner(x + 2, y0 + 2, x + w + 2 * g - 2, y0 + h + 4 * g - 2);
        dc->FillRect(&inner, &grey);
        CRect text(x + g, y0 + g, x + w + g, y0 + h + 2 * g);
        dc->DrawText(HeadingOf(pList, c).Left(255), &text, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        x += w + 2 * g;
    }
    m_nY = y0 + h + 4 * g;
    // The title box spans the heading row or the title with room on both sides
    const CSize t = Measure(m_fontTitle, strTitle);
    const int R = m_nTitleRight;
    dc->Rectangle(50, 130, R, T);
    dc->SelectObject(&m_fontTitle);
    dc->SetTextColor(0xFF0000);
    CRect title(50, 155, R, 155 + t.cy);
    dc->DrawText(strTitle, &title, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        dc->SelectObject(old);
}

// Returns FALSE when a page change is refused and leaves aborting the document to PrintOn. The
// previous font is selected back on that path as well.
BOOL CHMIReportPrinter::PrintRows(CListCtrl* pList)
{
    CDC* dc = m_pDC;
    const int g = m_nGap;
    const int th = m_sizeText.cy;  // the title's line, measured last
    CFont* old = dc->SelectObject(&m_fontBody);
    dc->SetTextColor(0x000000);
    m_pageRowTops.assign(1, {});
    BOOL ok = TRUE;
    for (int r = 0; r < pList->GetItemCount() && ok; ++r) {
        // A row has to fit whole. With th = 40 and g = 5 a row takes 60, so on a page 1000 high a
        // row at 940 just fits, while one at 945 would end at 1005 and moves on.
        if (m_nY + th + 4 * g > m_nPageHeight) {
            if (dc->EndPage() <= 0 || dc->StartPage() <= 0) {
                ok = FALSE;
                break;
            }
            m_nY = 130;  // no title or heading row on the further pages
            m_pageRowTops.emplace_back();
        }
        m_pageRowTops.back().push_back(m_nY);
        int x = 50;
        for (int c = 0; c < int(m_pColumnWidths.size()); ++c) {
            const int w = m_pColumnWidths[size_t(c)];
            dc->Rectangle(x, m_nY, x + w + 2 * g, m_nY + th + 4 * g);
            CRect text(x + g, m_nY + g, x + w + g, m_nY + th + 2 * g);
            dc->DrawText(pList->GetItemText(r, c), &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            x += w + 2 * g;
        }
        m_nY += th + 4 * g;
    }
    if (old)
        dc->SelectObject(old);
    return ok;
}

// Estimates 10 units per character, as no device context is at hand to measure with. A longest
// text of 12 characters gives 120, and from 30 characters on the cap of 300 applies.
int CHMIReportPrinter::SvgColumnWidth(CListCtrl* pList, int nCol)
{
    int most = HeadingOf(pList, nCol).GetLength();
    for (int r = 0; r < pList->GetItemCount(); ++r)
        most = std::max(most, std::max(1, pList->GetItemText(r, nCol).GetLength()));
    return std::min(300, 10 * most);
}

void CHMIReportPrinter::GenerateSvgTable(CString& svg, CListCtrl* pList, int left, int top, int right, int bottom)
{
    if (!pList)
        return;
    m_nGap = 1;
    const int g = m_nGap, h = 17;
    const int cols = ColumnCount(pList);
    m_pColumnWidths.clear();
    for (int c = 0; c < cols; ++c)
        m_pColumnWidths.push_back(SvgColumnWidth(pList, c));
    // Appends one cell to svg: the outline, an inner rectangle on request, then the shortened
    // text. x and y are the cell's top left corner, and the outer size is w + 2 by 21.
    auto cell = [&](int x, int y, int w, const CString& text, COLORREF fill, COLORREF textColour, int cut, bool inner) {
        CQZDrawHelper::SVG_Rect(svg, QZPRect(x, y, x + w + 2 * g, y + h + 4 * g), 0, fill, 1, 0);
        if (inner)
            CQZDrawHelper::SVG_Rect(svg, QZPRect(x + 2, y + 2, x + w + 2 * g - 2, y + h + 4 * g - 2), 0, fill, 1, 0);
        // the text's box runs (x + g, y + g) - (x + w + g, y + h + 2g); it stands centred on it,
        // 4 units above its bottom
        POINT pt;
        pt.x = x + g + w / 2;
        pt.y = y + h + 2 * g - 4;
        CQZDrawHelper::SVG_AddText(svg, text.Left(cut), pt, textColour, 12, 1);
    };
    int x = left;
    for (int c = 0; c < cols; ++c) {
        const int w = m_pColumnWidths[size_t(c)];
        cell(x, top, w, HeadingOf(pList, c), 0xDCDCDC, 0x106A72, 25, true);
        x += w + 2 * g;
        // Tested after drawing, so the last cell may cross the bound: with left 0, right 100 and
        // cells 62 wide, the second one is still drawn and ends at 124.
        if (x >= right)
            break;
    }
    // The heading ends at top + 21, so the rows start 2 units below it. With top 0 and bottom 100,
    // rows stand at 23, 44 and 65; a fourth at 86 would end at 107 and is left out.
    for (int r = 0, y = top + 23; r < pList->GetItemCount(); ++r, y += h + 4 * g) {
        if (y + h + 4 * g > bottom)
            break;
        x = left;
        for (int c = 0; c < cols; ++c) {
            const int w = m_pColumnWidths[size_t(c)];
            cell(x, y, w, pList->GetItemText(r, c), 0xFFFFFF, 0x000000, 28, false);
            x += w + 2 * g;
            if (x >= right)
                break;
        }
    }
}
