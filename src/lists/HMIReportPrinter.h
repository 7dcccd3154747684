#pragma once
// CHMIReportPrinter: any report-view list as a table, printed page after page or appended to a
// screen's SVG export. It reads the list through the list view's interface only: the header's
// item count and texts, the row count and each cell's text (hidden columns, colours and images
// play no part).
//
// Printed page (device pixels of the printer, g = 5):
//   title box   (50, 130) - (R, T), T = 130 + g + line(18 pt) + g + line(12 pt) + g; the title
//               in blue (0xFF0000), 18-point Arial, centred in (50, 155) - (R, 155 + its height)
//   heading row from y0 = T + 3g: per column a cell (x, y0) - (x + w + 2g, y0 + h + 4g) filled
//               grey (0xDCDCDC) inside, the heading in 10-point Arial, colour 0x106A72, centred;
//               w = 30 + the widest of the heading (12 point) and the column's cells (10 point, an
//               empty cell measured as "E"); h a 10-point line; x from 50
//   rows        one line each, th + 4g high (th an 18-point line), texts black on the left of
//               their cells; a row that would pass the page's bottom goes to a new page, whose
//               rows start at y = 130 without title or heading row
// A table wider than the page is drawn to the page's width: everything is scaled down alike.
// The document is named "Periodical List". Print answers FALSE, with nothing printed, for an
// empty list or a cancelled print dialog, and FALSE when the printer refused a step of the
// document (which is then abandoned); GetLastResult tells which.
//
// SVG table (units of the screen, g = 1, h = 17) in the rectangle left, top, right, bottom: a
// heading row at top and rows from top + 23, each cell w + 2g wide and h + 4g high, drawn as a
// rectangle (black outline; the heading's with an inner grey rectangle) and a text element
// centred 4 units above the text box's bottom, at size 12: headings cut to 25 characters in
// 0x106A72, cells to 28 characters in black. w = 10 times the most characters of the heading and
// the column's cells (an empty cell counts one), at most 300. A row ends after the first cell
// that reaches the right bound; rows stop before the first that would pass the bottom.
#include "platform/base/CString.h"
#include "platform/gdiplus/GdiObjects.h"

#include <memory>
#include <vector>

class CDC;
class CListCtrl;

class CHMIReportPrinter {
public:
    enum Result { Printed, EmptyList, Cancelled, PrinterFailed };

    CHMIReportPrinter();
    virtual ~CHMIReportPrinter();

    BOOL Print(CListCtrl* pList, const CString& strTitle);
    void GenerateSvgTable(CString& svg, CListCtrl* pList, int left, int top, int right, int bottom);
    Result GetLastResult() const { return m_result; }

    // The page layout of the last print, for callers that check it: the tops of the rows of
    // each page, in device pixels
    const std::vector<std::vector<int>>& GetPageRowTops() const { return m_pageRowTops; }
    double GetLastScale() const { return m_dScale; }

    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    CSize m_sizeText;
    CFont m_fontTitle;
    CFont m_fontBody;
    CFont m_fontHeading;
    int m_nY = 0;
    CDC* m_pDC = nullptr;
    int m_nGap = 5;
    std::vector<int> m_pColumnWidths;

private:
    // Prints onto a device context that has a document started
    BOOL PrintOn(CDC* pDC, CListCtrl* pList, const CString& strTitle);
    int PrintColumnWidth(CListCtrl* pList, int nCol);
    void PrintHeading(CListCtrl* pList, const CString& strTitle);
    BOOL PrintRows(CListCtrl* pList);
    int SvgColumnWidth(CListCtrl* pList, int nCol);
    CSize Measure(CFont& font, const CString& text);
    void CreateFonts(CDC* pDC);

    Result m_result = Printed;
    std::vector<std::vector<int>> m_pageRowTops;
    double m_dScale = 1.0;
    int m_nTitleRight = 0;
};
