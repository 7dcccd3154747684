#pragma once
// What the report dialogs share about their views: a heading's width in the dialog's font (the
// columns are that many times as wide as their headings), and an emptied report list.
#include "platform/base/CString.h"

class CWnd;
class CHMIGridList;

// The text's width in pixels, in the window's font
int ReportTextWidth(CWnd* pWnd, const char* text);
// Every row, then every column from the last down to the first
void ClearReportList(CHMIGridList& list);
