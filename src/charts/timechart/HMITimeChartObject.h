#pragma once
// The elements of a time chart: the common base (a rectangle, state flags, a colour, the
// owning chart and a resize tracker), free text labels and data notations. Series and axes
// build on the same base. The chart owns its elements, draws them and writes their fields
// without class tags (see HMITimeChartStream.h for the stored form).
#include "charts/timechart/HMITimeChartDC.h"

#include "platform/archive/CArchive.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/RectTracker.h"

#include <memory>

class CHMITimeChartShape;

// A data point of a series: 16 bytes, stored raw.
struct HMITimeChartPoint {
    double x = 0;
    double y = 0;
};
static_assert(sizeof(HMITimeChartPoint) == 16);

class CHMITimeChartObject : public CObject {
    DECLARE_SERIAL(CHMITimeChartObject)
public:
    CHMITimeChartObject() = default;
    CHMITimeChartObject(const CHMITimeChartObject&) = default;
    CHMITimeChartObject& operator=(const CHMITimeChartObject&) = default;
    ~CHMITimeChartObject() override = default;

    void Serialize(CArchive& ar) override;
    virtual CHMITimeChartObject* Clone() const { return new CHMITimeChartObject(*this); }
    virtual void Draw(CHMITimeChartDC*) {}
    virtual void BeginEdit() {}
    virtual void EndEdit() {}
    virtual void Select();
    virtual void Deselect() { m_bSelected = false; }
    virtual void OnContextMenu() {}

    CHMITimeChartShape* GetOwner() const { return m_pOwner; }
    void SetOwner(CHMITimeChartShape* p) { m_pOwner = p; }

    CRect m_rcBounds;
    bool m_bHighlighted = false;
    bool m_bEditing = false;
    bool m_bSpareA = false;
    bool m_bSpareB = false;
    bool m_bSelected = false;
    bool m_bVisible = true;
    bool m_bEditable = true;
    COLORREF m_crColor = RGB(0, 255, 0);
    CHMITimeChartShape* m_pOwner = nullptr;
    CRectTracker m_tracker;
};

class CHMITimeChartLabel : public CHMITimeChartObject {
    DECLARE_SERIAL(CHMITimeChartLabel)
public:
    CHMITimeChartLabel();
    CHMITimeChartLabel(const CHMITimeChartLabel& src);
    CHMITimeChartLabel& operator=(const CHMITimeChartLabel& src);

    void Serialize(CArchive& ar) override;
    CHMITimeChartObject* Clone() const override { return new CHMITimeChartLabel(*this); }
    void Draw(CHMITimeChartDC* pDC) override;
    // There is no in-place editor window: editing keeps the text as it stands.
    void BeginEdit() override;
    void EndEdit() override;

    void SetFont(const LOGFONT* lf);
    const LOGFONT& GetLogFont() const { return m_lfFont; }
    const CFont& GetFont() const { return m_font; }

    CString m_strText = " ";
    COLORREF m_crBackground;
    COLORREF m_crSecond = 0;
    bool m_bBorder = true;
    bool m_bTransparent = false;
    UINT m_nTextFormat = 0;
    int m_nAnchorSeries = -1;

private:
    LOGFONT m_lfFont{};
    CFont m_font;
};

class CHMITimeChartDataNotation : public CHMITimeChartObject {
    DECLARE_SERIAL(CHMITimeChartDataNotation)
public:
    CHMITimeChartDataNotation() : CHMITimeChartDataNotation(0, 0, 0, 0) {}
    CHMITimeChartDataNotation(double x, double y, int nSeries, int nPoint);
    CHMITimeChartDataNotation(const CHMITimeChartDataNotation&) = default;
    CHMITimeChartDataNotation& operator=(const CHMITimeChartDataNotation&) = default;

    void Serialize(CArchive& ar) override;
    CHMITimeChartObject* Clone() const override { return new CHMITimeChartDataNotation(*this); }
    void Draw(CHMITimeChartDC* pDC) override;

    double m_dX = 0;
    double m_dY = 0;
    int m_nSeries = 0;
    int m_nPoint = 0;
    CString m_strText;
    int m_nSpare = 0;
};

// A default chart font record: face, height, weight, escapement, default character set,
// character clipping, antialiased quality.
LOGFONT MakeChartLogFont(const char* lpszFace, int nHeight, int nWeight, int nEscapement = 0);
