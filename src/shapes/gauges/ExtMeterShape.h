#pragma once
// The dial meter (type 803): an amber panel meter with a 60-degree scale band at the top,
// three ticks, a needle at the current value between the shape's minimum and maximum, the
// range labels at both ends, a unit text and a sunken window that shows the value as a
// number. The bound value moves the needle at the next paint; while the animation property
// (1924) is on, a 100 ms timer sweeps the value back and forth over the range instead.
//
// The class record is versionable (schema 1): a meter of any stored schema loads, and its
// record is the library ports shape's with nothing after it, whatever the schema.
//
// A missing value (NaN) puts the needle at the minimum end and shows "----" in the window; a
// range whose ends are equal puts it at the minimum end for values at or below them and at
// the maximum end above.
#include "korvane/QZPortShape.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/LayerCache.h"

#include <cstdint>
#include <memory>

class CExtMeterShape : public CQZDrawPortsShape {
    DECLARE_SERIAL(CExtMeterShape)
public:
    static constexpr UINT kTypeId = 803;
    static constexpr int kTimerPeriod = 100;
    static constexpr int kBandPoints = 26;

    CExtMeterShape();
    CExtMeterShape(const CExtMeterShape& src);
    ~CExtMeterShape() override;
    // The library state, the value, decimals, unit and needle colour; the sweep starts over.
    CExtMeterShape& operator=(const CExtMeterShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void DoAddCustProp() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    BOOL GetRotateSpotLocation(POINT& pt) override { return FALSE; }
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    virtual void SVG_GenDial(CString& strOut, const QZPRect& rc);
    virtual void SVG_GenNeedle(CString& strOut);
    virtual void SVG_GenValueText(CString& strOut);

    void DoDrawDial(CDC* pDC, const QZPRect& rc);
    void DoDrawNeedle(CDC* pDC);
    void DoDrawValueText(CDC* pDC);
    void SetDisplayValue(double d);
    void SetRange(double dMin, double dMax);
    void SetLabelDecimals(int n);
    void SetValueDecimals(int n);
    void SetUnitText(const CString& s);
    void SetNeedleColor(COLORREF cr);

    // The geometry of the last paint (or SVG output).
    int GetCenterX() const { return m_nCenterX; }
    int GetCenterY() const { return m_nCenterY; }
    int GetInnerRadius() const { return m_nInnerRadius; }
    int GetOuterRadius() const { return m_nOuterRadius; }
    const CRect& GetValueFrame() const { return m_rcValueFrame; }
    const POINT* GetDialPoints() const { return m_aDialPoints; }
    int GetTextHeight() const { return m_nTextHeight; }
    // The needle's angle in radians for the current value (60 to 120 degrees).
    double NeedleAngle() const;
    // The needle triangle: the two base corners, then the tip.
    void NeedlePoints(POINT pts[3]) const;
    // The value as the window shows it.
    CString ValueText() const;
    double GetSweepValue() const { return m_dSweepValue; }
    double GetSweepStep() const { return m_dSweepStep; }
    const CString& GetUnitText() const { return m_strUnit; }
    int GetLabelDecimals() const { return m_nLabelDecimals; }
    int GetValueDecimals() const { return m_nValueDecimals; }
    COLORREF GetNeedleColor() const { return m_crNeedle; }
    int GetTimerId() const { return m_nTimerId; }

protected:
    // Centre, radii, band and edge outlines and the value window of the rectangle.
    void Layout(const QZPRect& rc, POINT edge[kBandPoints]);
    // The text metrics position of the value and unit texts for a text height.
    void PlaceTexts(int nTextHeight);
    void SweepStep();
    void DrawBody(CDC* pDC);
    void DrawShape(CDC* pDC);
    // DoDrawDial in two steps: the layout, font and text places the needle and the value
    // need, then the dial's drawing (kept with the body between paints)
    void PrepareDial(CDC* pDC, const QZPRect& rc, POINT edge[kBandPoints]);
    void PaintDial(CDC* pDC, const QZPRect& rc, const POINT edge[kBandPoints]);
    // What the body and the dial are drawn from
    std::uint64_t FaceKey(const QZPRect& rc);

    int m_nCenterX = 0, m_nCenterY = 0;
    int m_nInnerRadius = 0, m_nOuterRadius = 0;
    int m_nTextHeight = 0;
    int m_nValueTextY = 0, m_nValueTextX = 0;
    double m_dMinAngle = 0.0, m_dMaxAngle = 0.0;
    CRect m_rcValueFrame;
    POINT m_aDialPoints[48] = {};
    std::unique_ptr<CFont> m_fontDial;
    COLORREF m_crWindow = 0, m_crHighlight = 0, m_crShadow = 0, m_crText = 0;
    int m_nLabelDecimals = 1;
    int m_nValueDecimals = 3;
    COLORREF m_crNeedle = 0x0000FF;
    CString m_strUnit = "Volts";
    int m_nTimerId = -1;
    double m_dSweepStep = 0.2;
    double m_dSweepValue = 0.0;
    CLayerCache m_face;
};
