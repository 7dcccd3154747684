#pragma once
// The tank level gauge (type 601): a vertical cylinder with a linear scale and a level bar
// inside it, showing the value of its variable. It makes its two parts (a CQZPMeterScale and a
// CQZPIndicatorBar) itself, on first need, from its custom properties, places the scale
// (CQZPMeterGeometry) and, while its animation property is on, runs a 500 ms fill animation.
//
// Screen-file record, after the library rectangle's:
//   scale record        CQZPMeterScale's own (korvane/QZFormat.h), no class tag
//   indicator record    CQZPIndicatorBar's own, no class tag
//   double              current value
// A loaded tank first makes its parts from the properties just read, then lets them read their
// stored state.
//
// Scale settings come from int properties and are kept within their ranges: a value outside
// one, or a missing property, counts as 1.
#include "korvane/QZPMeter.h"
#include "korvane/QZRectShape.h"
#include "platform/gdiplus/LayerCache.h"

#include <cstdint>
#include <memory>

enum : int {
    P_ID_TANK_SCALE_SETTING5 = 1908,
    P_ID_TANK_SCALE_SETTING4 = 1909,
    P_ID_TANK_SCALE_SETTING1 = 1911,
    P_ID_TANK_SCALE_SETTING3 = 1912,
    P_ID_TANK_SCALE_SETTING2 = 1913,
    P_ID_TANK_SCALE_COLOR2 = 1914,
    P_ID_TANK_SCALE_COLOR1 = 1915,
};

class CQZPGaugeTankShape : public CQZRectShape, public CQZPMeterGeometry {
    DECLARE_SERIAL(CQZPGaugeTankShape)
public:
    static constexpr UINT kTypeId = 601;
    static constexpr int kTimerPeriod = 500;

    CQZPGaugeTankShape();
    // Starts without parts and idle, then takes the source's state and copies of its parts.
    CQZPGaugeTankShape(const CQZPGaugeTankShape& src);
    ~CQZPGaugeTankShape() override;
    CQZPGaugeTankShape& operator=(const CQZPGaugeTankShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void GeometryUpdated(CQZArea* pArea) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void DoAddCustProp() override;
    void OnPropertyChange(int nID) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    CString GenEditingLabel() override { return GetObjectCaption(); }
    QZPRect CalcLabelPosition(CDC* pDC, int& nAlign) override;
    // The value above the scale's maximum is kept as that maximum; the level bar and the
    // notification take the value as it came. The same value taken in again changes nothing.
    void SetCurrentValue(const double& d) override;

    CPoint GetMeterStartPoint(CObject* pScale) override;
    CPoint GetMeterEndPoint(CObject* pScale) override;
    CRect GetMeterRect(CObject* pScale) override;

    virtual CQZPMeterScale* CreateMeterScale();
    virtual CQZPIndicatorBar* CreateMeterIndicator();
    // The parts, made on first use; the scale is linked to this tank on every call.
    CQZPMeterScale* GetMeterScale();
    CQZPIndicatorBar* GetMeterIndicator();
    BOOL HasParts() const { return m_pScale || m_pIndicator; }

    void CheckAnimateTimer();
    BOOL CanAnimate() const;
    int GetTimerId() const { return m_nTimerId; }

    // An int setting of the scale, as the tank reads it: within 0 ... nMax, else 1.
    int ReadSetting(int nID, int nMax) const;

protected:
    void ApplySetting(int nID);
    // What the face (body, lid and scale) is drawn from
    std::uint64_t FaceKey();

    int m_nTimerId = -1;
    std::unique_ptr<CQZPMeterScale> m_pScale;
    std::unique_ptr<CQZPIndicatorBar> m_pIndicator;
    // The face kept between paints; only the level is drawn at each one
    CLayerCache m_face;
    std::uint64_t m_nFaceRevision = 0;
};
