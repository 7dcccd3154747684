#pragma once
// Lines (a polyline through the shape's points, with optional arrow heads) and paths (points
// with Bezier flags, open or closed, filled when closed).
#include "korvane/QZDrawShape.h"
#include "korvane/QZPPolygon.h"

// The filled arrow head of a line or link ending at `to`, pointing along from -> to, its size
// growing with the line width.
void QZDrawArrowHead(CDC* pDC, const POINT& from, const POINT& to, int nLineWidth, COLORREF cr);
// The same head as an SVG polygon, outlined nOutline wide (0: none) as the line's pen draws it.
void QZArrowHeadSVG(CString& strOut, const POINT& from, const POINT& to, int nLineWidth, int nOutline, COLORREF cr);

class CQZLineShape : public CQZDrawShape {
    DECLARE_SERIAL(CQZLineShape)
public:
    CQZLineShape();
    CQZLineShape(const CQZLineShape& src) : CQZDrawShape() { *this = src; }
    CQZLineShape& operator=(const CQZLineShape& src);
    CQZDrawShape* Copy() override { return new CQZLineShape(*this); }

    // A line from the rectangle's top-left to its bottom-right corner.
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    // A polyline along the points (none: FALSE and nothing changed).
    BOOL Create(const POINT* pts, int nCount);
    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;
    int GetStartArrowType() const override { return m_nStartArrow; }
    void SetStartArrowType(int n) { m_nStartArrow = n; }
    void SetStartArrowType2(const int& n) override { SetStartArrowType(n); }
    int GetEndArrowType() const override { return m_nEndArrow; }
    void SetEndArrowType(int n) { m_nEndArrow = n; }
    void SetEndArrowType2(const int& n) override { SetEndArrowType(n); }

protected:
    int m_nStartArrow = 0;
    int m_nEndArrow = 0;
};

class CQZPathShape : public CQZDrawShape {
    DECLARE_SERIAL(CQZPathShape)
public:
    CQZPathShape();
    CQZPathShape(const CQZPathShape& src) : CQZDrawShape() { *this = src; }
    CQZPathShape& operator=(const CQZPathShape& src);
    CQZDrawShape* Copy() override { return new CQZPathShape(*this); }

    // Empties the path (points and flags).
    void ResetPath();
    // Appends a point; flag 2 marks a Bezier control point (QZPPolygon.h).
    void AddPathPoint(const POINT& pt, BYTE flag);
    // The point flags follow inserted and deleted points (an inserted point is a line point).
    BOOL InsertPoint(int i, const POINT& pt) override;
    BOOL DeletePoint(int i) override;
    BYTE GetFlagAt(int i) const { return (i >= 0 && size_t(i) < m_flags.size()) ? m_flags[size_t(i)] : 0; }
    BOOL IsShapeClosed() const { return m_bClosed; }
    void SetClosed(BOOL b) { m_bClosed = b; }
    int GetSubPathCount() const { return m_points.empty() ? 0 : 1; }
    // The path as the library's flagged polygon (for the proxy and for hit tests).
    QZPSimplePolygon GetPathSimplePolygon() const;

    void Serialize(CArchive& ar) override;
    BOOL HitTest(const POINT& pt, int nTolerance) const override;
    void OnDrawFlat(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override;

private:
    // The points and one flag per point, as the proxy and the SVG writer take them.
    void GetFlaggedPoints(std::vector<qzpPointExt>& pts, std::vector<BYTE>& flags) const;

    std::vector<BYTE> m_flags;
    BOOL m_bClosed = FALSE;
};
