#pragma once
// The seven-segment display (type 7832): a short text drawn one cell per character, each cell as
// up to seven bar segments and a decimal point, lit segments in the font colour and unlit ones in
// the background colour, over a vertical gradient. The bound value shows with two decimals; a
// text shorter than three characters is padded with zeros after its sign; with property 2381 a
// short text is right-aligned in five cells, the blank ones showing an unlit '8'. Cells beyond
// the shape's width are cut off. It stores its text after the base record.
#include "korvane/QZPortShape.h"
#include "korvane/QZPPolygon.h"

#include <array>
#include <vector>

class CHMILabelLedShape : public CQZDrawPortsShape {
    DECLARE_SERIAL(CHMILabelLedShape)
public:
    static constexpr UINT kTypeId = 7832;
    static constexpr int P_ID_LED_BLANK_CELLS = 2381;
    enum Segment { A, B, C, D, E, F, G, DP, kSegments };

    CHMILabelLedShape();
    CHMILabelLedShape(const CHMILabelLedShape& src);
    CHMILabelLedShape& operator=(const CHMILabelLedShape& src);
    CQZDrawShape* Copy() override { return new CHMILabelLedShape(*this); }
    void Serialize(CArchive& ar) override;
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void GeometryUpdated(CQZArea* pArea) override;
    void DoAddCustProp() override;
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    CString GenEditingLabel() override;
    void SetCurrentValue(const double& d) override;
    void SetCurrentTextValue(const CString& s) override;
    // The leading number of the text (0 when it has none).
    double GetLedValue() const;

    const CString& GetLedText() const { return m_strLedText; }
    void SetLedText(const CString& s) { m_strLedText = s; }
    // The text as drawn: zero-padded after its sign.
    CString PaddedText() const;
    // The lit segments of a character as bits 1 << Segment.
    static unsigned SegmentsOf(char ch);

private:
    void BuildSegmentPolygons(int w, int h, float t, float g);

    float m_fCellAspect = 0.5f;
    std::array<std::vector<POINT>, kSegments> m_aSegments;
    bool m_bSegmentsValid = false;
    int m_nSegmentsW = 0, m_nSegmentsH = 0;
    int m_nBorderWidth = 1;
    int m_nCellCount = 5;
    float m_fBevel = 0.25f;
    float m_fThicknessRatio = 0.2f;
    float m_fGapRatio = 0.05f;
    int m_nZeroPadDigits = 3;
    CString m_strLedText = "0.00";
};
