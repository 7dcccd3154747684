#pragma once
// The drawn sliders, vertical (type 8011, here) and horizontal (8012, shapes/controls): an
// integer position between the minimum (property 1105, 0 when absent) and the maximum (1106,
// 100) shown by a thumb on a track. The position is kept as text ("%u", so -5 is stored as
// 4294967291 and read back as -5), which is also the shape's edit text and its record after
// the base's. The operator drags the thumb; every move of a drag and every release set the
// position under the pointer and hand it to the canvas as a slider value (the variable
// write), and the release also reports a button click (-1). A value from the variable, or an
// edit text, only moves the thumb: nothing goes back to the variable.
//
// The pointer maps onto the whole range: position = min + e * (max - min) / span, e the
// pointer's distance from the track's start (8 in from the edge), span the track's length,
// held to min ... max; a track of no length or a range of no width gives the minimum. The
// thumb is drawn at the place of its position held to the track.
#include "korvane/QZDrawShape.h"

class CSliderShape : public CQZDrawShape {
public:
    // bVertical: the track runs down the shape (the smallest position at the top); otherwise
    // it runs across (the smallest at the left).
    CSliderShape(UINT nType, BOOL bVertical);
    CSliderShape& operator=(const CSliderShape& src);

    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void Serialize(CArchive& ar) override;

    void SetCurrentValue(const double& d) override;
    void GetCurrentEditText(CString& s) const override;
    void SetCurrentEditText(const CString& s) override;

    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnMouseMove(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    void OnCancelMode() override;

    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetRangeMin(const int& n) { SetMinValue(n); }
    void SetRangeMax(const int& n) { SetMaxValue(n); }
    const CString& GetValueText() const { return m_strValue; }
    // The text as it stands; the canvas hears of it as an edit-text change.
    void SetValueText(const CString& s);
    int GetPosition() const;
    // Stores the position; bOperator hands it to the canvas as the operator's slider value.
    void SetPosition(int nPos, BOOL bOperator);
    // The position under a canvas point.
    int PositionAt(const CPoint& pt) const;
    // The thumb's pixel offset from the track's start for the position, within 0 ... span.
    int ThumbOffset(int nPos, int nSpan) const;

    BOOL IsDragging() const { return m_bDragging; }
    const QZPRect& GetThumbRect() const { return m_rcThumb; }

protected:
    // The drawing rectangle grown to the slider's smallest size (24 across the track, 60
    // along it); the shape takes that size when it had less.
    QZPRect EnsureMinimumSize();

    BOOL m_bVertical;
    BOOL m_bDragging = FALSE;
    QZPRect m_rcThumb;
    CString m_strValue;
};

class CMyVertSliderShape : public CSliderShape {
    DECLARE_SERIAL(CMyVertSliderShape)
public:
    static constexpr UINT kTypeId = 8011;
    CMyVertSliderShape() : CSliderShape(kTypeId, TRUE) {}
    CMyVertSliderShape(const CMyVertSliderShape& src) : CMyVertSliderShape() { *this = src; }
    CMyVertSliderShape& operator=(const CMyVertSliderShape& src) = default;
    CQZDrawShape* Copy() override { return new CMyVertSliderShape(*this); }

    // A black track down the left of the shape and a grey raised thumb with two grip ridges.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

private:
    void DrawSlider(CDC* pDC, BOOL bFill);
    // Track and thumb of the drawing rectangle r (the thumb is kept for the next press).
    void Layout(const QZPRect& r, QZPRect& rcTrack);
};
