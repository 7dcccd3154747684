#pragma once
// The library's polygon descriptions that travel between shapes and the visual proxy: flagged
// polygons (points with a parallel flag array, 2 marking a Bezier control point), composite
// polygons made of several of them, flattened point polygons, gradients with colour stops and
// the port placements of the default ports.
#include "korvane/QZPGeometry.h"

#include <functional>
#include <vector>

class CDC;

// One stop of the library's gradient: position and opacity from 0 to 1.
struct QZ_COLORSTOP {
    float fPosition = 0.0f;
    COLORREF crColor = 0;
    float fOpacity = 1.0f;
};

class QZPGradient {
public:
    WORD GetAngle() const { return m_wAngle; }
    void SetAngle(WORD a) { m_wAngle = a; }
    std::vector<QZ_COLORSTOP>& GetStops() { return m_stops; }
    const std::vector<QZ_COLORSTOP>& GetStops() const { return m_stops; }

private:
    WORD m_wAngle = 0;
    std::vector<QZ_COLORSTOP> m_stops;
};

// Point flags of a flagged polygon.
enum : BYTE {
    QZP_PT_LINE = 0,
    QZP_PT_MOVE = 1,
    QZP_PT_BEZIER = 2,
    QZP_PT_CLOSE = 3,
};

// Walks a flagged point list as the library's figures read it: two points flagged Bezier and
// the point after them, when that one is not flagged Bezier, are a cubic curve from the point
// before them (step called with the index of its first control point and TRUE); every other
// point after the first is a straight step to it (its index and FALSE).
void QZPWalkFlagged(const BYTE* flags, int count, const std::function<void(int i, BOOL bCurve)>& step);

enum : int { QZP_ARC_OPEN = 0, QZP_ARC_SECTOR = 1, QZP_ARC_CHORD = 2 };

class QZPSimplePolygon {
public:
    explicit QZPSimplePolygon(int nInitialSize = 16, int nGrowBy = 16);
    // An elliptical arc about the centre, of the given width and height, from nStart10 to
    // nEnd10 (tenths of a degree, counter-clockwise on screen, 0 straight below the centre, as
    // the library's progress shapes fill), flattened to steps of at most 5 degrees. nKind:
    // QZP_ARC_OPEN and QZP_ARC_CHORD the arc's points (a chord when filled), QZP_ARC_SECTOR
    // the centre first, so that a fill closes the sector.
    QZPSimplePolygon(const POINT& ptCentre, int nWidth, int nHeight, int nStart10, int nEnd10, int nKind);
    int GetPointCount() const { return int(m_points.size()); }
    qzpPointExt* GetPoints() { return m_points.empty() ? nullptr : m_points.data(); }
    const qzpPointExt* GetPoints() const { return m_points.empty() ? nullptr : m_points.data(); }
    // The flag array, or null when the polygon has only straight segments.
    BYTE* DoGetFlagAry() { return m_bHasFlags ? m_flags.data() : nullptr; }
    void AddPoint(LONG x, LONG y, BYTE flag = QZP_PT_LINE);
    void RemoveAll();
    QZPRect GetBoundRect() const;
    // Takes GDI+ style path types (0 start, 1 line, 3 Bezier, 0x80 close) for count points.
    // bReplace 1 empties the polygon first.
    void ParsePath(const POINT* pts, const BYTE* types, int count, int bReplace);

private:
    std::vector<qzpPointExt> m_points;
    std::vector<BYTE> m_flags;
    bool m_bHasFlags = false;
};

class QZPSimpleCompositePolygon {
public:
    int GetPolygonCount() const { return int(m_polys.size()); }
    QZPSimplePolygon& GetPolygon(int i) { return m_polys[size_t(i)]; }
    QZPSimplePolygon& AddPolygon() { return m_polys.emplace_back(); }
    void RemoveAll() { m_polys.clear(); }

private:
    std::vector<QZPSimplePolygon> m_polys;
};

// A flattened polygon: Bezier segments replaced by line segments.
class QZPPolygon {
public:
    int GetPointCount() const { return int(m_points.size()); }
    POINT* GetPoints() { return m_points.empty() ? nullptr : m_points.data(); }
    std::vector<POINT>& Points() { return m_points; }

private:
    std::vector<POINT> m_points;
};

// Flattens src into dst; nSegments per Bezier curve (0 picks 16). The device context is unused.
void QZPCreatePolygon(CDC* pDC, QZPSimplePolygon& src, QZPPolygon& dst, int nSegments);

// A default port's place as fractions of the shape's size.
struct QZP_PortScale {
    double dx = 0.5;
    double dy = 0.5;
};

// Port values handed to the composite factory.
struct tagQZ_PORTVALUE {
    double dx = 0.5;
    double dy = 0.5;
    int nType = 0;
};
