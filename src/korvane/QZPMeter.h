#pragma once
// Gauge parts and the two gauge shapes of the library built from them. A gauge asks itself for
// its parts through virtual operations (a scale, a value indicator and, for dials, a digital
// number), so that a derived class makes them with its own settings; the gauge owns the parts
// it got, makes them on first use, gives them its value range, and makes them again when the
// range changes. The library's gauges do not store their parts: a loaded gauge makes them from
// its properties. A shape of the application that keeps parts of its own stores them with the
// parts' own records (Serialize, layouts in QZFormat.h).
#include "korvane/QZRectShape.h"
#include "platform/gdiplus/LayerCache.h"

class CArchive;

// A shape that places the linear scale it carries: the scale asks it for its geometry whenever
// the shape's geometry changes (the argument is the scale).
class CQZPMeterGeometry {
public:
    virtual ~CQZPMeterGeometry() = default;
    virtual CPoint GetMeterStartPoint(CObject* pScale) = 0;
    virtual CPoint GetMeterEndPoint(CObject* pScale) = 0;
    virtual CRect GetMeterRect(CObject* pScale) = 0;
};

#include <cstdint>
#include <memory>
#include <vector>

// A coloured band of values.
struct QZPPhase {
    double dLower = 0.0;
    double dUpper = 0.0;
    COLORREF crColor = 0;
};

enum QZPScaleLinearStyle { QZP_SCALE_NONE = 0, QZP_SCALE_TICKS = 1, QZP_SCALE_TICKS_LABELS = 2 };

class CQZPMeterScale {
public:
    virtual ~CQZPMeterScale() = default;
    virtual CQZPMeterScale* Copy() const { return new CQZPMeterScale(*this); }

    void SetMinimum(double d) { m_dMin = d; }
    void SetMaximum(double d) { m_dMax = d; }
    double GetMinimum() const { return m_dMin; }
    double GetMaximum() const { return m_dMax; }
    void SetTickUnit(double d) { m_dTickUnit = d > 0 ? d : 1.0; }
    double GetTickUnit() const { return m_dTickUnit; }
    void SetTickMajorFrequency(int n) { m_nMajor = n > 0 ? n : 1; }
    void SetScaleStyle(int n) { m_nStyle = n; }
    // Settings 1 to 5 that gauges pass through from their properties.
    void SetSetting(int i, double d)
    {
        if (i >= 1 && i <= 5)
            m_dSettings[i - 1] = d;
    }
    double GetSetting(int i) const { return (i >= 1 && i <= 5) ? m_dSettings[i - 1] : 0.0; }
    void SetMeterShape(CQZDrawShape* p) { m_pShape = p; }
    CQZDrawShape* GetMeterShape() const { return m_pShape; }
    int GetTickMajorFrequency() const { return m_nMajor; }
    int GetScaleStyle() const { return m_nStyle; }
    // Where the scale runs (linear scales) and the rectangle it is drawn in.
    void SetStartPoint(const QZPPoint& p) { m_ptStart = p; }
    void SetEndPoint(const QZPPoint& p) { m_ptEnd = p; }
    void SetMeterRect(const QZPRect& rc) { m_rcMeter = rc; }
    const QZPRect& GetMeterRect() const { return m_rcMeter; }
    // Takes the geometry from a shape that places the scale (CQZPMeterGeometry), then fills in
    // the rectangle the scale covers.
    virtual void GeometryUpdated(QZPRect& rc);
    // Position of a value on a linear scale (clamped to the range).
    virtual QZPPoint ValueToPoint(double v) const;
    // Fraction 0..1 of the range (0 for an empty range).
    double Fraction(double v) const;
    virtual void Draw(CDC* pDC);
    // The scale's record: range, ticks, style, settings and colours (not its geometry, which
    // its shape gives it). A record that is not whole, of another version or with a range or
    // setting that is no finite number fails the load at its offset.
    virtual void Serialize(CArchive& ar);
    // Mixes what the scale is drawn from into the key of a face it is part of
    virtual void AddToKey(CLayerKey& k) const
    {
        k << m_dMin << m_dMax << m_dTickUnit << std::uint64_t(m_nMajor) << std::uint64_t(m_nStyle);
        for (double d : m_dSettings)
            k << d;
        k << std::uint64_t(m_crColor) << std::uint64_t(m_crColor1) << std::uint64_t(m_crColor2)
          << RECT{m_rcMeter.left, m_rcMeter.top, m_rcMeter.right, m_rcMeter.bottom}
          << std::uint64_t(std::uint32_t(m_ptStart.x)) << std::uint64_t(std::uint32_t(m_ptStart.y))
          << std::uint64_t(std::uint32_t(m_ptEnd.x)) << std::uint64_t(std::uint32_t(m_ptEnd.y));
    }

    COLORREF m_crColor = 0xC0C0C0;  // scale face
    COLORREF m_crColor1 = 0;        // line and ticks
    COLORREF m_crColor2 = 0;        // labels

protected:
    double m_dMin = 0.0;
    double m_dMax = 100.0;
    double m_dTickUnit = 10.0;
    int m_nMajor = 5;
    int m_nStyle = QZP_SCALE_TICKS;
    double m_dSettings[5] = {1, 1, 1, 1, 1};
    CQZDrawShape* m_pShape = nullptr;
    QZPPoint m_ptStart, m_ptEnd;
    QZPRect m_rcMeter;
};

// A dial scale: an arc from the start angle over the sweep, in the meter rectangle. Angles are
// degrees measured clockwise on screen from three o'clock, as GDI+ measures them (110 with a
// sweep of 320 leaves the gap at the bottom).
class CQZPMeterEllipticalScale : public CQZPMeterScale {
public:
    CQZPMeterScale* Copy() const override { return new CQZPMeterEllipticalScale(*this); }
    void SetStartAngle(double d) { m_dStart = d; }
    void SetSweepAngle(double d) { m_dSweep = d; }
    double GetStartAngle() const { return m_dStart; }
    double GetSweepAngle() const { return m_dSweep; }
    // Angle of a value: the start angle at the minimum, start + sweep at the maximum.
    double ValueToAngle(double v) const;
    QZPPoint PointAt(double angleDeg, double radiusFactor) const;
    QZPPoint ValueToPoint(double v) const override { return PointAt(ValueToAngle(v), 1.0); }
    void Draw(CDC* pDC) override;
    // The scale's record, then the two angles.
    void Serialize(CArchive& ar) override;
    void AddToKey(CLayerKey& k) const override
    {
        CQZPMeterScale::AddToKey(k);
        k << m_dStart << m_dSweep;
    }

private:
    double m_dStart = 225.0;
    double m_dSweep = 270.0;
};

class CQZPIndicator {
public:
    virtual ~CQZPIndicator() = default;
    virtual CQZPIndicator* Copy() const = 0;
    void AddPhase(const QZPPhase& p) { m_phases.push_back(p); }
    const std::vector<QZPPhase>& GetPhases() const { return m_phases; }
    void SetValue(double d) { m_dValue = d; }
    double GetValue() const { return m_dValue; }
    // Values are shown in steps of this unit (0: as they are).
    void SetQuantizeUnit(double d) { m_dQuantize = d > 0 ? d : 0.0; }
    double GetQuantizeUnit() const { return m_dQuantize; }
    double ShownValue() const;
    // The colour of the band that holds the value; fallback when none does.
    COLORREF PhaseColor(double v, COLORREF crFallback) const;
    virtual void Draw(CDC* pDC, CQZPMeterScale* pScale) = 0;
    // Draw in two steps, for a gauge that keeps its face: what stays where it is whatever the
    // value (bands, a knob's body), drawn with the face, then what moves with the value.
    virtual void DrawFace(CDC*, CQZPMeterScale*) {}
    virtual void DrawValue(CDC* pDC, CQZPMeterScale* pScale) { Draw(pDC, pScale); }
    // Mixes what DrawFace draws from into a face's key
    void AddToKey(CLayerKey& k) const
    {
        k << m_dWidth << std::uint64_t(m_crColor);
        for (const QZPPhase& p : m_phases)
            k << p.dLower << p.dUpper << std::uint64_t(p.crColor);
    }
    // The indicator's record: value, quantize unit, width, colour and bands. At most
    // kMaxPhases bands are read; a count beyond that or beyond what is left fails the load.
    virtual void Serialize(CArchive& ar);
    static constexpr int kMaxPhases = 256;

    double m_dWidth = 10.0;  // bar or needle width in pixels
    COLORREF m_crColor = RGB(255, 0, 0);

protected:
    std::vector<QZPPhase> m_phases;
    double m_dValue = 0.0;
    double m_dQuantize = 0.0;
};

// A bar from the scale's start towards the value, in the colour of the value's band.
class CQZPIndicatorBar : public CQZPIndicator {
public:
    CQZPIndicator* Copy() const override { return new CQZPIndicatorBar(*this); }
    void Draw(CDC* pDC, CQZPMeterScale* pScale) override;
};

// The bands as arcs along a dial scale, and a needle at the value.
class CQZPIndicatorElliptical : public CQZPIndicator {
public:
    CQZPIndicator* Copy() const override { return new CQZPIndicatorElliptical(*this); }
    void Draw(CDC* pDC, CQZPMeterScale* pScale) override;
    void DrawFace(CDC* pDC, CQZPMeterScale* pScale) override;   // the bands
    void DrawValue(CDC* pDC, CQZPMeterScale* pScale) override;  // the needle and its hub
};

// A round knob with a pointer mark at the value.
class CQZPIndicatorKnob : public CQZPIndicator {
public:
    CQZPIndicator* Copy() const override { return new CQZPIndicatorKnob(*this); }
    void Draw(CDC* pDC, CQZPMeterScale* pScale) override;
    void DrawFace(CDC* pDC, CQZPMeterScale* pScale) override;   // the knob
    void DrawValue(CDC* pDC, CQZPMeterScale* pScale) override;  // the pointer mark
};

// The value as digits in a box below the dial's centre.
class CQZPIndicatorNumber {
public:
    virtual ~CQZPIndicatorNumber() = default;
    virtual CQZPIndicatorNumber* Copy() const { return new CQZPIndicatorNumber(*this); }
    void SetQuantizeUnit(double d) { m_dQuantize = d > 0 ? d : 0.0; }
    virtual void Draw(CDC* pDC, double dValue, const QZPRect& rcDial, COLORREF crText);

    CSize m_size{60, 30};
    DWORD m_dwColors = 0x0057003D;  // box colour in the low word pair, as the library packs it
    int m_nDecimals = 0;

private:
    double m_dQuantize = 0.0;
};

// A dial gauge: the face filled as the shape's ellipse, the scale, the indicator and the number.
class CQZPGaugeCircularShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPGaugeCircularShape)
public:
    CQZPGaugeCircularShape();
    CQZPGaugeCircularShape(const CQZPGaugeCircularShape& src) : CQZRectShape() { *this = src; }
    // Copies the library state; the parts are made again from it.
    CQZPGaugeCircularShape& operator=(const CQZPGaugeCircularShape& src);
    CQZDrawShape* Copy() override { return new CQZPGaugeCircularShape(*this); }

    virtual CQZPMeterScale* CreateMeterScale();
    virtual CQZPIndicator* CreateMeterIndicator();
    virtual CQZPIndicatorNumber* CreateNumberIndicator();
    CQZPMeterScale* GetMeterScale();
    CQZPIndicator* GetMeterIndicator();
    CQZPIndicatorNumber* GetNumberIndicator();
    // Drops the parts; they are made again at the next use.
    void ResetParts();

    void SetCurrentValue(const double& d) override;
    void OnPropertyChange(int nID) override;
    void OnGeometryChanged() override;
    void OnDrawFlat(CDC* pDC) override;

protected:
    void LayoutScale();
    // What the face (body and scale) is drawn from: a new value means a new picture
    std::uint64_t FaceKey() const;
    std::unique_ptr<CQZPMeterScale> m_pScale;
    std::unique_ptr<CQZPIndicator> m_pIndicator;
    std::unique_ptr<CQZPIndicatorNumber> m_pNumber;
    // The face is kept as a picture between paints; only the needle and the number are drawn
    // at each one. Any property or geometry change, or new parts, make it again.
    CLayerCache m_face;
    std::uint64_t m_nFaceRevision = 0;
};

// A vertical bar gauge: a linear scale from bottom to top and a bar indicator.
class CQZPGaugeVertLineShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPGaugeVertLineShape)
public:
    CQZPGaugeVertLineShape();
    CQZPGaugeVertLineShape(const CQZPGaugeVertLineShape& src) : CQZRectShape() { *this = src; }
    CQZPGaugeVertLineShape& operator=(const CQZPGaugeVertLineShape& src);
    CQZDrawShape* Copy() override { return new CQZPGaugeVertLineShape(*this); }

    virtual CQZPMeterScale* CreateMeterScale();
    virtual CQZPIndicator* CreateMeterIndicator();
    CQZPMeterScale* GetMeterScale();
    CQZPIndicator* GetMeterIndicator();
    void ResetParts();

    void SetCurrentValue(const double& d) override;
    void OnPropertyChange(int nID) override;
    void OnGeometryChanged() override;
    void OnDrawFlat(CDC* pDC) override;

protected:
    void LayoutScale();
    std::unique_ptr<CQZPMeterScale> m_pScale;
    std::unique_ptr<CQZPIndicator> m_pIndicator;
};
