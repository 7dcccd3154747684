#pragma once
// What the cylinder and the thermometer share: the construction (colours, option list "From
// bottom to up@From left to right" kept in option 1354), a shape with no ports that starts at the
// value 20, the value as its one screen-file field after the base's, and the drawing order in
// which the shadow and the ports go through plain GDI while the body draws with GDI+ (both
// styles draw the same body).
#include "korvane/QZRectShape.h"

#include <string>

namespace Gdiplus {
class Color;
}

class CHMIFillBodyShape : public CQZRectShape {
public:
    CHMIFillBodyShape(UINT nType, int nPointSize);
    CHMIFillBodyShape& operator=(const CHMIFillBodyShape& src);

    void Serialize(CArchive& ar) override;
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    // The option picked from the list: its index into option 1354.
    void DoSubMenuChange(const int& nIndex, const CString& strText);
    void DoAddCustProp() override;
    void OnCancelMode() override {}
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }

    // Option 1354 other than 0.
    BOOL IsLying() const;

protected:
    // A library colour as an opaque GDI+ colour.
    static Gdiplus::Color Opaque(COLORREF cr);
    // A text of the project's code page for GDI+ (the shapes' own texts and face names).
    static std::u16string Wide(const CString& s);
};
