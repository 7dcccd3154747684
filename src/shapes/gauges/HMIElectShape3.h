#pragma once
// The electrical symbol of type 662: a switch. Two terminal circles on the left and a blade,
// closed (upright) or open (slanted), stroked in the symbol colour (HMIElectShape1.h). In the
// value colour the blade is closed for value 0; in the held colour it is closed for a value above
// 0, which matches the colours the blink timers give it (green for 0, red otherwise).
#include "shapes/gauges/HMIElectShape1.h"

class CHMIElectShape3 : public CQZRectShape, public CHMIElectState {
    DECLARE_SERIAL(CHMIElectShape3)
public:
    static constexpr UINT kTypeId = 662;
    CHMIElectShape3();
    CHMIElectShape3(const CHMIElectShape3& src);
    CHMIElectShape3& operator=(const CHMIElectShape3& src);
    CQZDrawShape* Copy() override { return new CHMIElectShape3(*this); }
    void Serialize(CArchive& ar) override;
    void OnDraw3d(CDC* pDC) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    virtual void SetStateValue(const double& v) { ClampStateValue(*this, v); }

    // Circles' pen width: 2, or 3 when wider than 30; the blade on screen is one less.
    static int PenWidth(const QZPRect& rc) { return rc.Width() > 30 ? 3 : 2; }
    // Whether the blade is closed, by the colour branch the drawing takes.
    BOOL IsBladeClosed() const;

private:
    void Blade(const QZPRect& rc, POINT& from, POINT& to) const;
};
