#pragma once
// The horizontal busbar of a one-line diagram (type 709): a thick bar across the middle of its
// rectangle in the line colour, its caption in a box centred on the label anchor and a framed
// multi-line value text in a box hanging from the value anchor. It carries one busbar port
// (CNewPort, made through its class record by name) at its centre; the port's link routing
// asks it for the bar (GetBusLineRect) and places every link end on the bar.
//
// Its screen-file record is the library rectangle's, then the two anchors and the value text
// (BusbarShared.h). Type 709 is shared with a dimension line: the busbar comes by class name
// only, and code that asks whether a shape is a busbar tests its class.
#include "korvane/QZRectShape.h"
#include "shapes/gauges/BusbarShared.h"

class CQZPortShape;

class CQZMatherLineShape : public CQZRectShape {
    DECLARE_SERIAL(CQZMatherLineShape)
public:
    static constexpr UINT kTypeId = 709;

    CQZMatherLineShape();
    // A copy starts with the box sizes of a new busbar; the next draw measures them.
    CQZMatherLineShape(const CQZMatherLineShape& src);
    CQZMatherLineShape& operator=(const CQZMatherLineShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    // The bar rectangle.
    QZPRect GetSnapRect() const override { return GetBusLineRect(); }
    void GeometryUpdated(CQZArea* pArea) override;
    void DoAddCustProp() override;
    void OnDrawTrackCustom(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void GetPlusSpotLocation(CQZPHandleList& list) override;
    int GetPlusSpotCount() const override;
    void OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int nMode) override;

    // Where a segment crosses the bar (or the bar widened by 10 or 36): one crossing gives TRUE
    // and the point, moved 11 into the bar from its top or bottom side.
    virtual BOOL GetBarCrossPoint(const QZPLine& line, CPoint& pt);
    virtual BOOL GetBarCrossPointNear(const QZPLine& line, CPoint& pt);
    virtual BOOL GetBarCrossPointFar(const QZPLine& line, CPoint& pt);
    // The busbar's port.
    virtual CQZPortShape* GetBusPort();

    // The full width of the shape, P_ID_BUS_WIDTH (2 without the property) above and below its
    // middle line.
    QZPRect GetBusLineRect() const;
    QZPRect GetPointsBoundRect() const { return hmibus::PointsBoundRect(*this); }
    BOOL IsShapeSelected() const { return hmibus::IsShapeSelected(*this); }
    BOOL IntersectsBusLine(const QZPRect& rc) const;
    QZPRect GetValueBoxRect() const;
    QZPRect GetLabelBoxRect() const { return hmibus::CentredBox(GetAnchor().pt, m_sizeLabelBox); }
    static BOOL IsPointInRect(int x, int y, int left, int top, int right, int bottom);
    static BOOL IsRectInRect(QZPRect inner, QZPRect outer);

    const CString& GetValueText() const { return m_strValueText; }
    void SetValueText(const CString& s) { m_strValueText = s; }
    CSize GetValueBoxSize() const { return m_sizeValueBox; }
    CSize GetLabelBoxSize() const { return m_sizeLabelBox; }

protected:
    // The bar of a rectangle: its full width, w above and below its middle line.
    static QZPRect BarOf(const QZPRect& r, int w);

    CSize m_sizeValueBox{60, 40};
    CSize m_sizeLabelBox{60, 40};
    CString m_strValueText = "14.048\t\n1.277\t\n1.000";
};
