#pragma once
// The vertical busbar of a one-line diagram (type 710): a thick vertical bar in the line
// colour, its caption centred on the label point and a framed value box standing on the second
// text point (the box's bottom-left corner), with a multi-line value text. Links attach along
// the whole bar through its one busbar port (CNewPort).
//
// Its screen-file record is the library rectangle's, then the two text points and the value
// text (shapes/gauges/BusbarShared.h). Type 710 is shared with a dimension line: the busbar
// comes by class name only.
#include "korvane/QZRectShape.h"
#include "shapes/gauges/BusbarShared.h"

class CQZVertMatherLineShape : public CQZRectShape {
    DECLARE_SERIAL(CQZVertMatherLineShape)
public:
    static constexpr UINT kTypeId = 710;

    CQZVertMatherLineShape();
    // A copy starts with the box sizes of a new busbar, so that its hit area is sound before
    // its first draw measures them.
    CQZVertMatherLineShape(const CQZVertMatherLineShape& src);
    CQZVertMatherLineShape& operator=(const CQZVertMatherLineShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    // The bounding rectangle of the four corner points.
    QZPRect GetSnapRect() const override { return GetPointsBoundRect(); }
    void GeometryUpdated(CQZArea* pArea) override;
    void DoAddCustProp() override;
    void OnDrawTrackCustom(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void GetPlusSpotLocation(CQZPHandleList& list) override;
    int GetPlusSpotCount() const override;
    void OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int nMode) override;
    // The label is never turned.
    int GetRotateAngle() const override { return 0; }

    // Where a segment crosses the corners' rectangle (or it widened by 10 or 36): one crossing
    // gives TRUE and the point, moved 11 inward from the left or right side.
    virtual BOOL GetLineCrossPoint(const QZPLine& line, CPoint& pt);
    virtual BOOL GetLineCrossPointNear(const QZPLine& line, CPoint& pt);
    virtual BOOL GetLineCrossPointFar(const QZPLine& line, CPoint& pt);

    // The full height of the shape, P_ID_BUS_WIDTH (2 without the property) left and right of
    // its middle line.
    QZPRect GetBusLineRect() const;
    QZPRect GetPointsBoundRect() const { return hmibus::PointsBoundRect(*this); }
    BOOL IsShapeSelected() const { return hmibus::IsShapeSelected(*this); }
    QZPRect GetCaptionBoxRect() const { return hmibus::CentredBox(GetLabelPoint(), m_sizeCaption); }
    QZPRect GetValueBoxRect() const { return ValueBoxAt(GetExtAnchor().pt); }

    const CString& GetValueText() const { return m_strValueText; }
    void SetValueText(const CString& s) { m_strValueText = s; }
    CSize GetValueBoxSize() const { return m_sizeValueBox; }
    CSize GetCaptionSize() const { return m_sizeCaption; }

protected:
    static QZPRect BarOf(const QZPRect& r, int w);
    QZPRect ValueBoxAt(const POINT& p) const;

    CSize m_sizeValueBox{40, 60};
    CSize m_sizeCaption{40, 60};
    CString m_strValueText = "16.369\t\n1.052\t\n0.545";
};
