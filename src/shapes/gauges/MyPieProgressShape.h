#pragma once
// The pie progress (type 8004): a value from 0 to 100 shown as a pie sector that grows
// counter-clockwise from the bottom of the shape, with the percentage in its middle. While its
// animation property (1924) is on, a 500 ms timer steps the position and starts again at 0
// after 100, so that the shape also serves as a busy indicator.
//
// Its screen-file record is the library rectangle's with nothing after it: the position, the
// range and the step are not stored, so a loaded pie starts at 5 of 0 ... 100 until its first
// value arrives.
#include "korvane/QZRectShape.h"

class CMyPieProgressShape : public CQZRectShape {
    DECLARE_SERIAL(CMyPieProgressShape)
public:
    static constexpr UINT kTypeId = 8004;
    static constexpr int kTimerPeriod = 500;

    CMyPieProgressShape();
    CMyPieProgressShape(const CMyPieProgressShape& src);
    ~CMyPieProgressShape() override;
    CMyPieProgressShape& operator=(const CMyPieProgressShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    int GetPlusSpotCount() const override { return 0; }
    void GetPlusSpotLocation(CQZPHandleList& list) override;
    CString GenEditingLabel() override { return GetObjectCaption(); }
    void GetPathSimplePolygon(QZPSimpleCompositePolygon& poly) override;
    QZPRect CalcLabelPosition(CDC* pDC, int& nAlign) override;
    // The value, truncated toward zero, becomes the position. A missing value (NaN) shows 0 %,
    // values beyond the int range count as its ends.
    void SetCurrentValue(const double& d) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    // The position, kept within the range.
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void StepIt() { SetPos(m_nPos + m_nStep); }
    void SetRange(int a, int b);
    void GetRange(int& nLower, int& nUpper) const;
    int OffsetPos(int nDelta);
    void SetStep(int nStep) { m_nStep = nStep; }

    // The whole percentage of the range the position has reached; a range with equal ends
    // has no way to go and shows 0.
    int GetPercent() const;
    // The sector's angle in degrees (percent of a full turn).
    double GetAngle() const { return GetPercent() / 100.0 * 360.0; }

    void CheckAnimateTimer();
    BOOL CanAnimate() const;
    int GetTimerId() const { return m_nTimerId; }

protected:
    void DrawPie(CDC* pDC);
    void DrawPercent(CDC* pDC);
    void AnimateStep();

    int m_nPos = 5;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 5;
    int m_nTimerId = -1;
};
