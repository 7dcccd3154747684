#pragma once
// Scrolling text: a box whose text runs through it, from where it stands (at first the box's
// left edge), coming in again at one side once it has left at the other, while its value is
// not 0; while the value is 0 it stands where it is. The second
// value, when above 0, is the step in pixels per tick (else the stored step). The text is the
// shape's own, or its caption when that is empty.
//
// Record (after the rectangle shape's): record version (int, 1); text (archive string);
// direction (int: 0 to the left, 1 to the right); step in pixels (int); tick period in ms
// (int).
#include "korvane/QZRectShape.h"
#include "korvane/QZShapeTimer.h"
#include "korvane/QZValueShapeKinds.h"

enum : unsigned { QZ_TYPE_MARQUEE = 962 };

class CQZMarqueeShape : public CQZRectShape, public CQZSecondValueShape {
    DECLARE_SERIAL(CQZMarqueeShape)
public:
    CQZMarqueeShape();
    CQZMarqueeShape(const CQZMarqueeShape& src) : CQZRectShape() { *this = src; }
    ~CQZMarqueeShape() override;
    // The look and the text; never the timer or the place the text has run to.
    CQZMarqueeShape& operator=(const CQZMarqueeShape& src);
    CQZDrawShape* Copy() override { return new CQZMarqueeShape(*this); }

    double GetSecondValue() const override { return m_dSecondValue; }
    void SetSecondValue(const double& d) override { m_dSecondValue = d; }
    void SetCurrentValue(const double& d) override;

    CString GetShownText() const { return m_strText.IsEmpty() ? m_strCaption : m_strText; }
    const CString& GetText() const { return m_strText; }
    void SetText(const CString& s) { m_strText = s; }
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int n) { m_nDirection = n; }
    int GetStep() const { return m_nStep; }
    void SetStep(int n) { m_nStep = n; }
    int GetPeriod() const { return m_nPeriod; }
    void SetPeriod(int n) { m_nPeriod = n; }
    BOOL IsScrolling() const { return m_timer.IsRunning(); }
    int GetTimerId() const { return m_timer.GetId(); }
    // Where the text starts (its left edge) as drawn now.
    int GetTextLeft() const;

    void Serialize(CArchive& ar) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void OnDrawFlat(CDC* pDC) override;

private:
    QZPRect TextBox() const;
    // One tick's run, wrapping once the text has left the box.
    void Advance();

    CString m_strText;
    int m_nDirection = 0;
    int m_nStep = 2;
    int m_nPeriod = 50;
    double m_dSecondValue = 0.0;
    int m_nPos = 0;  // the text's left edge from the box's
    int m_nTextWidth = 0;  // measured by the last drawing
    CQZShapeTimer m_timer;
};
