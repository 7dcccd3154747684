#pragma once
// The junction dot of a one-line diagram (type 711): a filled circle at the centre of its
// rectangle in the line colour. It is a busbar by class, so busbar ports treat it as one and
// ask it for the inherited bar rectangle, but it draws no bar and no boxes, offers no handles
// and carries a library port instead of a busbar port.
//
// Its screen-file record is the library rectangle's followed by the value text alone: no
// anchors, whatever the version of the record. Type 711 comes by class name only.
#include "shapes/gauges/QZMatherLineShape.h"

class CQZMatherDotShape : public CQZMatherLineShape {
    DECLARE_SERIAL(CQZMatherDotShape)
public:
    static constexpr UINT kTypeId = 711;

    CQZMatherDotShape();
    CQZMatherDotShape(const CQZMatherDotShape& src);
    CQZMatherDotShape& operator=(const CQZMatherDotShape& src)
    {
        CQZMatherLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void GeometryUpdated(CQZArea* pArea) override;
    void DoAddCustProp() override;
    void OnDrawTrackCustom(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void GetPlusSpotLocation(CQZPHandleList& list) override;
    int GetPlusSpotCount() const override { return 0; }

    // The whole shape's corners (not the bar), crossings moved 11 inward from any side.
    BOOL GetBarCrossPoint(const QZPLine& line, CPoint& pt) override;
    BOOL GetBarCrossPointNear(const QZPLine& line, CPoint& pt) override;
    BOOL GetBarCrossPointFar(const QZPLine& line, CPoint& pt) override;
    CQZPortShape* GetBusPort() override;

    // The dot's square: the radius (P_ID_BUS_WIDTH, nPreset without it) about the centre.
    QZPRect GetDotRect(const QZPRect& rcShape, int nPreset) const;
};
