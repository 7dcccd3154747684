#pragma once
// The electrical symbol of type 661: two stacked chevrons pointing up at the top edge and two
// pointing down at the bottom edge, each pair with a short stem toward the middle, stroked in the
// symbol colour (HMIElectShape1.h) with a pen of 2, or 4 when wider than 30. The offsets are whole
// pixels from the edges and do not scale.
#include "shapes/gauges/HMIElectShape1.h"

class CHMIElectShape2 : public CQZRectShape, public CHMIElectState {
    DECLARE_SERIAL(CHMIElectShape2)
public:
    static constexpr UINT kTypeId = 661;
    CHMIElectShape2();
    CHMIElectShape2(const CHMIElectShape2& src);
    CHMIElectShape2& operator=(const CHMIElectShape2& src);
    CQZDrawShape* Copy() override { return new CHMIElectShape2(*this); }
    void Serialize(CArchive& ar) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    virtual void SetStateValue(const double& v) { ClampStateValue(*this, v); }

    // The ten strokes, in drawing order, for a drawing rectangle.
    static void Strokes(const QZPRect& rc, POINT from[10], POINT to[10]);
    static int PenWidth(const QZPRect& rc) { return rc.Width() > 30 ? 4 : 2; }
};
