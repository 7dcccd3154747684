#pragma once
// The preview window: a drawing window meant to show a screen model for preview. It keeps the
// drawing window's behaviour whole (every handler passes straight on) and can be made by class
// name; the player itself never opens one.
#include "korvane/drawwnd/QZPDrawWnd.h"

class CHMIPrviewWnd : public CQZPDrawWnd {
    DECLARE_DYNCREATE(CHMIPrviewWnd)

public:
    CHMIPrviewWnd();
    ~CHMIPrviewWnd() override;

    // Kept with the class's layout; nothing reads it
    int m_nReserved;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void AssertValid() const override;
    void Dump(std::ostream& dc) const override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnTimer(UINT_PTR nIDEvent) override;
};
