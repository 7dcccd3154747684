// Shared pieces of the report dialogs' views.
#include "database/reports/ReportViews.h"

#include "platform/gdiplus/CDC.h"
#include "shapes/controls/HMIGridList.h"

#include <cstring>

// Measures a heading in the window's own font, or counts 8 pixels a character when there is no
// window or device context ("Quality" gives 56), and empties report lists.
int ReportTextWidth(CWnd* pWnd, const char* text)
{
    int w = 8 * int(std::strlen(text));
    if (CDC* pDC = pWnd ? pWnd->GetDC() : nullptr) {
        CFont* old = pDC->SelectObject(pWnd->GetFont());
        w = pDC->GetTextExtent(text).cx;
        pDC->SelectObject(old);
        pWnd->ReleaseDC(pDC);
    }
    return w;
}

void ClearReportList(CHMIGridList& list)
{
    list.DeleteAllItems();
    // Going down from the last column keeps the indexes of the remaining ones valid.
    for (int c = list.GetColumnCount() - 1; c >= 0; --c)
        list.DeleteColumn(c);
}
