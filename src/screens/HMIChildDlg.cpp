// Popup screens: a screen file shown as a modal dialog over the running page.
#include "screens/QuillmarkView.h"

void CQuillmarkView::ShowPopupScreen(const CString&, const CString&, const CSize&) {}

BOOL CQuillmarkView::IsInPopupDialog() const { return FALSE; }

BOOL CQuillmarkView::CloseParentDialog() { return FALSE; }
