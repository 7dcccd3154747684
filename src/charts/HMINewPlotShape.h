#pragma once
// CHMINewPlotShape (type 637): the screen shape of the XY plot, a CHMIGraphCtrl over its
// rectangle. Its one custom property is the series definition text (2128): one element per
// series in its colour and with its label, for its variable. The window is made disabled (the
// canvas keeps the mouse) and the shape then counts as bound, so the refresh pass feeds it:
// each refresh adds one point per series at an x that counts the refreshes since the window was
// made, the x axis running from 0 to that count. Scripts reach the graph through GetGraphCtrl.
//
// Stored form: the window-control base's; the shape stores nothing of its own.
#include "shapes/controls/HMIWndControlShape.h"

class CHMIGraphCtrl;

class CHMINewPlotShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMINewPlotShape)
public:
    static constexpr UINT kTypeId = 637;
    static constexpr int P_ID_SERIES_DATA = 2128;

    CHMINewPlotShape();
    CHMINewPlotShape(const CHMINewPlotShape& src);
    CHMINewPlotShape& operator=(const CHMINewPlotShape& src);
    CQZDrawShape* Copy() override { return new CHMINewPlotShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    // The end of a property edit: the series text read again (the graph is cleared; its
    // refresh count and series range stay).
    void DoEndPropChange();
    void RefreshFromTags();
    // Null while the shape has no window.
    CHMIGraphCtrl* GetGraphCtrl() const;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    BOOL KeepsWindowDisabled() const override { return TRUE; }
};
