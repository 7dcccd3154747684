#pragma once
// A shape that shows a real child window over its rectangle. The canvas asks the shape to make
// its window (CreateWnd, with the canvas window as parent) when the shape is placed on a canvas
// that has a window, and takes it down with DestroyWnd; the window layer registers how windows
// are destroyed (QZSetWindowDestroyer), since the library itself knows windows only by pointer.
#include "korvane/QZDrawShape.h"

class CWnd;

class CQZWndControlShape : public CQZDrawShape {
    DECLARE_SERIAL(CQZWndControlShape)
public:
    CQZWndControlShape();
    CQZWndControlShape(const CQZWndControlShape& src) : CQZDrawShape() { *this = src; }
    ~CQZWndControlShape() override;
    // Copies the library state, never the window.
    CQZWndControlShape& operator=(const CQZWndControlShape& src);
    CQZDrawShape* Copy() override { return new CQZWndControlShape(*this); }

    // Makes the window; the library base makes none. Returns the class's result.
    virtual int CreateWnd(CWnd* pParent);
    virtual void DestroyWnd();
    CWnd* GetWnd() const { return m_pWnd; }
    void SetWnd(CWnd* pWnd) { m_pWnd = pWnd; }
    UINT GetCtrlID() const { return m_nCtrlID; }
    void SetCtrlID(UINT n) { m_nCtrlID = n; }

    void Serialize(CArchive& ar) override;
    // Without a window the shape draws its frame so that the screen shows where it sits.
    void OnDrawFlat(CDC* pDC) override;

protected:
    CWnd* m_pWnd = nullptr;
    UINT m_nCtrlID = 0;
};

using QZWindowDestroyer = void (*)(CWnd* pWnd);
void QZSetWindowDestroyer(QZWindowDestroyer pfn);
