#pragma once
// The image boxes' one implementation: a rectangle that shows one of n pictures from the media
// folder, one per state ("101", "102", ...). The bound value picks the state; a second value
// (clamped to the value range, integer part) of 1 starts a timer that steps through the states,
// 0 stops it. The pictures are loaded when the box is read or copied, never stored; the record
// after the base's is: transparent flag, transparent colour, the picture names, the period.
//
// The two-, three- and four-image boxes differ only in their counts, their value rule and the
// names they store; each is one small class over this one.
#include "korvane/QZRectShape.h"
#include "shapes/gauges/ImageSlot.h"

#include <array>

class CHMIImageBox : public CQZRectShape {
public:
    static constexpr int kMaxStates = 4;
    static constexpr int kDefaultPeriod = 400;
    // Shortest timer period taken from a screen file; 0 or less would make a busy timer.
    static constexpr int kMinPeriod = 50;
    static constexpr COLORREF kBackColor = 0xE3E0BB;

    ~CHMIImageBox() override;

    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    void OnTimer(UINT nID) override;
    int DoAnimate() override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    BOOL SVG_DrawsFigure() const override { return FALSE; }
    void SetCurrentValue(const double& d) override;
    virtual void DoSubMenuChange(const int& nIndex, const CString& strText);

    virtual CRect CalcImageRect(int cx, int cy);
    virtual BOOL LoadStateImages(const BOOL& bResize);
    virtual void ImageBoxHook(int) {}
    virtual double GetSecondValue() const { return m_dSecondValue; }
    virtual void SetSecondValue(const double& d);

    void FitToImage();
    void SetTransparentColor(COLORREF cr);
    void SetTransparent(int b);
    void SetAnimatePeriod(const int& n);
    void CheckAnimateTimer();

    int GetStateNumber() const;
    int GetTimerId() const { return m_nTimerId; }
    int GetAnimateIndex() const { return m_nAnimateIndex; }
    const ImageSlot& GetSlot(int i) const { return m_slots[size_t(i)]; }
    const CString& GetImageName(int i) const { return m_strImages[size_t(i)]; }
    void SetImageName(int i, const CString& s) { m_strImages[size_t(i)] = s; }
    int GetAnimatePeriod() const { return m_nAnimatePeriod; }

protected:
    // nStates pictures shown, nNames names stored; the state list is "101@102@...".
    CHMIImageBox(UINT nType, int nStates, int nNames);
    // Takes the source's settings and names; the pictures are loaded from the names.
    void CopyFrom(const CHMIImageBox& src);
    // The state index a bound value picks (0: "101").
    virtual int StateForValue(double v) const = 0;

    int m_nAnimateIndex = -1;
    int m_nTimerId = -1;
    double m_dSecondValue = 0.0;
    int m_nAnimatePeriod = kDefaultPeriod;
    std::array<CString, kMaxStates> m_strImages;
    std::array<ImageSlot, kMaxStates> m_slots;
    int m_bTransparent = 0;
    COLORREF m_crTransparent = 0xFFFFFF;

private:
    int EffectivePeriod() const;
    void SetStateIndex(int i);
    const int m_nStates;
    const int m_nNames;
};
