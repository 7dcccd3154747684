// The preview window.
#include "database/reports/HMIPrviewWnd.h"

// Forwards window creation, key, timer and diagnostic calls to CQZPDrawWnd with arguments and
// results unchanged, so a change of behaviour in that base reaches this window too. The macro
// supplies the run-time class record for dynamic creation, which relies on the constructor that
// takes no arguments.
IMPLEMENT_DYNCREATE(CHMIPrviewWnd, CQZPDrawWnd)

CHMIPrviewWnd::CHMIPrviewWnd() : m_nReserved(0) {}

CHMIPrviewWnd::~CHMIPrviewWnd() = default;

BOOL CHMIPrviewWnd::PreCreateWindow(CREATESTRUCT& cs) { return CQZPDrawWnd::PreCreateWindow(cs); }

void CHMIPrviewWnd::AssertValid() const { CQZPDrawWnd::AssertValid(); }

void CHMIPrviewWnd::Dump(std::ostream& dc) const { CQZPDrawWnd::Dump(dc); }

int CHMIPrviewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CQZPDrawWnd::OnCreate(lpCreateStruct); }

void CHMIPrviewWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CQZPDrawWnd::OnKeyDown(nChar, nRepCnt, nFlags); }

void CHMIPrviewWnd::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CQZPDrawWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void CHMIPrviewWnd::OnTimer(UINT_PTR nIDEvent) { CQZPDrawWnd::OnTimer(nIDEvent); }
