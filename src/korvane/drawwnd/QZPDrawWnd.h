#pragma once
// The library's drawing window: a window that shows one model through a canvas of its own. It
// paints the page and its shapes at the canvas's zoom on every paint, repaints what the canvas
// marks, makes the windows of window-control shapes as its children, and hands its window
// timers to the canvas. Keys go to the window's default handling; a window derived from it
// takes them in OnKeyDown and, with Alt held, in OnSysKeyDown.
//
// The model is not owned. It may be set before or after the window is made; the window shows
// an empty white client area without one.
#include "korvane/QZPCanvasCore.h"
#include "platform/win/CWnd.h"

#include <ostream>

class CQZDataModel;

class CQZPDrawWnd : public CWnd {
    DECLARE_DYNCREATE(CQZPDrawWnd)

public:
    CQZPDrawWnd();
    ~CQZPDrawWnd() override;

    CQZPCanvasCore& GetCanvas() { return m_canvas; }
    CQZDataModel* GetCurrentModel() const { return m_canvas.GetCurrentModel(); }
    // Shows another model and repaints
    void SetCurrentModel(CQZDataModel* pModel);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void AssertValid() const override;
    void Dump(std::ostream& dc) const override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void Unbind();

    CQZPCanvasCore m_canvas;
};
