#pragma once
// The date and time display (type 7777): the computer's date, time or weekday in one of eight
// formats (option 1732), drawn as the shape's label or as seven-segment digits of its own
// (option 1005 off), read from the wall clock at every paint and repainted by a clock timer
// while it runs on a screen (the canvas keeps timer periods to 10 ms at least). Not bound to a
// variable; made from screen files by class name only. Its field after the base's is the clock
// period.
#include "korvane/QZPortShape.h"

class CHMIDateTimeShape : public CQZDrawPortsShape {
    DECLARE_SERIAL(CHMIDateTimeShape)
public:
    static constexpr UINT kTypeId = 7777;
    static constexpr int P_ID_SHOW_AS_TEXT = 1005;
    static constexpr int P_ID_DATE_STYLE = 1732;

    CHMIDateTimeShape();
    CHMIDateTimeShape(const CHMIDateTimeShape& src);
    ~CHMIDateTimeShape() override;
    CHMIDateTimeShape& operator=(const CHMIDateTimeShape& src);
    CQZDrawShape* Copy() override;

    void Serialize(CArchive& ar) override;
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    // The option picked from the list: its index into option 1732.
    void DoSubMenuChange(const int& nIndex, const CString& strText);
    void OnTimer(UINT nID) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void DoAddCustProp() override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    // The library draws the label from here in text mode.
    void OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int nMode) override;
    // The text of the chosen format for the present wall-clock time.
    CString GenEditingLabel() override;

    virtual void OnDestroyShape() {}
    void CheckAnimateTimer();
    BOOL CanAnimate() const;
    // One seven-segment cell: the segments of the mask at x pixels into the rectangle.
    void DrawSegments(CDC* pDC, int nMask, int x, const QZPRect& rc);
    // The segments of a character (0: none, 256 a point, 257 a colon).
    static int SegmentMask(char ch);

    int GetTimerId() const { return m_nTimerID; }
    int GetAnimatePeriod() const { return m_nAnimatePeriod; }
    void SetAnimatePeriod(int n) { m_nAnimatePeriod = n; }

private:
    int m_nTimerID = -1;
    int m_nAnimatePeriod = 1000;
};
