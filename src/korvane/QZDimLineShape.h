#pragma once
// Dimension lines: two measured points (the shape's points 0 and 1), a dimension line beside
// them with an extension line from each point to it, arrows at its ends as the line's arrow
// kinds say, and the measured length as text (the visual proxy's GenerateDimText) at the label
// point, through which the dimension line runs.
//
// CQZDimLineShape measures between the points at any angle: its dimension line runs parallel
// to them at a distance at each end (the two offsets; once set, they stand until the anchor is
// moved). CQZPHorzDimLineShape measures the horizontal distance, with a horizontal dimension
// line at the label point's height; CQZPVertDimLineShape the vertical distance, with a vertical
// dimension line at the label point's x.
//
// The creation operations take the measured points (and a point for the text); the length a
// caller passes is not used, since the shape measures it.
#include "korvane/QZLineShape.h"

class CQZDimLineShape : public CQZLineShape {
    DECLARE_SERIAL(CQZDimLineShape)
public:
    CQZDimLineShape();
    CQZDimLineShape(const CQZDimLineShape& src) : CQZLineShape() { *this = src; }
    CQZDimLineShape& operator=(const CQZDimLineShape& src);
    CQZDrawShape* Copy() override { return new CQZDimLineShape(*this); }

    using CQZLineShape::Create;
    // The two-point creation (CreateByTwoPoints with an empty caption).
    BOOL Create(const POINT& pt1, const POINT& pt2, long nLength);
    // The label point is the first point moved -20 at right angles to the measured points
    // (for points from right to left: 20 below), then moved with the dimension line to the
    // text point.
    virtual BOOL CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText, CString strCaption);
    // The label point is the first point moved 20 at right angles (the other side).
    virtual BOOL CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long nValue, CString strCaption);

    // Moves the label point, and the dimension line with it, by the offset (the offsets
    // become the label point's distance, which only this class's dimension line uses).
    BOOL OffsetAnchorPoint(const POINT& ptOffset) override;
    BOOL TrackOffsetAnchorPoint(const POINT& ptOffset) override;

    double GetOffset1() const { return m_dOffset1; }
    double GetOffset2() const { return m_dOffset2; }
    BOOL IsOffsetSet() const { return m_bOffsetSet; }
    void SetOffsets(double d1, double d2);
    // The ends of the dimension line, on the extension lines from points 0 and 1.
    virtual void GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const;
    // The measured length, rounded to a whole number.
    virtual int GetMeasuredLength() const;
    // The text drawn at the label point.
    virtual CString GetDimText() const;

    void GeometryUpdated(CQZArea* pArea) override;
    void OnDrawFlat(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void Serialize(CArchive& ar) override;

protected:
    // The shared steps of the creations: the points, the label point (both forms), the label
    // shown from the start, and the library's creation over the rectangle.
    void SetUpMeasure(const POINT& pt1, const POINT& pt2, const POINT& ptLabel);
    // The creation of the horizontal and vertical kinds: the points in the order kept, the label
    // point, rotation protected, the library's creation over the shape's bound; with a text
    // point, the anchor moved there.
    BOOL CreateAligned(const POINT& pt0, const POINT& pt1, const POINT& ptLabel, const POINT* pText,
                       CString strCaption);
    // The label point's distance from the measured points, across them.
    double LabelDistance() const;
    QZPRect TextBox() const;

    double m_dOffset1 = 0.0;
    double m_dOffset2 = 0.0;
    BOOL m_bOffsetSet = FALSE;
    CSize m_sizeText{0, 0};  // the text's extent at the last draw
};

class CQZPHorzDimLineShape : public CQZDimLineShape {
    DECLARE_SERIAL(CQZPHorzDimLineShape)
public:
    CQZPHorzDimLineShape();
    CQZPHorzDimLineShape(const CQZPHorzDimLineShape& src) : CQZDimLineShape() { *this = src; }
    CQZPHorzDimLineShape& operator=(const CQZPHorzDimLineShape& src)
    {
        CQZDimLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPHorzDimLineShape(*this); }

    // The points are kept second first; the label point is 20 above the second point's height
    // (three points, then moved to the text point) or 20 below it (two points), at the first
    // point's x.
    BOOL CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText, CString strCaption) override;
    BOOL CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long nValue, CString strCaption) override;
    void GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const override;
    int GetMeasuredLength() const override;
};

class CQZPVertDimLineShape : public CQZDimLineShape {
    DECLARE_SERIAL(CQZPVertDimLineShape)
public:
    CQZPVertDimLineShape();
    CQZPVertDimLineShape(const CQZPVertDimLineShape& src) : CQZDimLineShape() { *this = src; }
    CQZPVertDimLineShape& operator=(const CQZPVertDimLineShape& src)
    {
        CQZDimLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPVertDimLineShape(*this); }

    // The label point is 20 left of the second point's x (three points, then moved to the text
    // point) or 20 right of it (two points), at the first point's height.
    BOOL CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText, CString strCaption) override;
    BOOL CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long nValue, CString strCaption) override;
    void GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const override;
    int GetMeasuredLength() const override;
};

class CQZPRadiusDimLineShape : public CQZDimLineShape {
    DECLARE_SERIAL(CQZPRadiusDimLineShape)
public:
    CQZPRadiusDimLineShape();
    CQZPRadiusDimLineShape(const CQZPRadiusDimLineShape& src) : CQZDimLineShape() { *this = src; }
    CQZPRadiusDimLineShape& operator=(const CQZPRadiusDimLineShape& src)
    {
        CQZDimLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPRadiusDimLineShape(*this); }

    BOOL CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long nValue, CString strCaption) override;
    void GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const override;
    CString GetDimText() const override;
};
