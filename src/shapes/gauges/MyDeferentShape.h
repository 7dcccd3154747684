#pragma once
// The flow pipe (type 8014): a rectangle drawn as alternating bands in the fill and pattern
// colours that scroll toward the end edge every 400 ms while the bound value is 1.
//
// Screen-file record, after the library rectangle's (little-endian):
//   int  band length (m_nBandLength), the length of every full band along the flow
//   int  vertical flag (non-zero: bands stacked top to bottom)
// There are no version-dependent fields. A band length below 1 can only come from a damaged
// file; it is kept as stored (so the file round-trips) and every walk over the bands uses at
// least 1, so drawing and export always reach the end.
#include "korvane/QZRectShape.h"

class CMyDeferentShape : public CQZRectShape {
    DECLARE_SERIAL(CMyDeferentShape)
public:
    static constexpr UINT kTypeId = 8014;
    static constexpr int kTimerPeriod = 400;

    CMyDeferentShape();
    CMyDeferentShape(const CMyDeferentShape& src);
    ~CMyDeferentShape() override;
    CMyDeferentShape& operator=(const CMyDeferentShape& src);
    CQZDrawShape* Copy() override;

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SetCurrentValue(const double& d) override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    void CheckAnimateTimer();
    BOOL CanAnimate() const;

    int GetTimerId() const { return m_nTimerId; }
    int GetFlowPhase() const { return m_nFlowPhase; }
    void SetFlowPhase(int n) { m_nFlowPhase = n; }
    int GetBandLength() const { return m_nBandLength; }
    void SetBandLength(int n) { m_nBandLength = n; }
    BOOL IsVerticalFlow() const { return m_bVerticalFlow; }
    void SetVerticalFlow(BOOL b) { m_bVerticalFlow = b; }
    BOOL GetBandColor() const { return m_bBandColor; }
    void SetBandColor(BOOL b) { m_bBandColor = b; }

    // One band of a walk: its rectangle and colour, in drawing order.
    struct Band {
        QZPRect rc;
        COLORREF cr;
    };
    // Walks the bands over the snap rectangle as one paint does, with the same inversions of
    // m_bBandColor; drawing and the SVG export both use it.
    void WalkBands(std::vector<Band>& out);

protected:
    void DrawHook();
    void ScrollStep();
    int EffectiveBandLength() const { return m_nBandLength < 1 ? 1 : m_nBandLength; }
    void DrawBands(CDC* pDC);

    int m_nFlowPhase = 0;
    int m_nBandLength = 20;
    BOOL m_bVerticalFlow = FALSE;
    BOOL m_bBandColor = TRUE;
    int m_nTimerId = -1;
};
