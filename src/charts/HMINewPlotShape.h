#pragma once
// CHMINewPlotShape (type 637): the screen shape of the XY plot, a CHMIGraphCtrl over its
// rectangle. Its custom properties are the series definition text (2128): one element per
// series in its colour and with its label, for its variable; and the graph's mouse mode (1354,
// the option picked from the state list "none@read-out@zoom@pan@pan x@pan y", the graph's modes
// 0 to 5), zoom by default: a rubber band zooms, the right button goes back. In mode 0 the
// window is kept disabled and the canvas takes the mouse. Once made the shape counts as bound,
// so the refresh pass feeds it: each refresh adds one point per series at an x that counts the
// refreshes since the window was made, the x axis running from 0 to that count. Scripts reach
// the graph through GetGraphCtrl.
//
// Stored form: the window-control base's (with its custom properties); nothing of its own.
#include "shapes/controls/HMIWndControlShape.h"

class CHMIGraphCtrl;

class CHMINewPlotShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMINewPlotShape)
public:
    static constexpr UINT kTypeId = 637;
    static constexpr int P_ID_SERIES_DATA = 2128;
    static constexpr int P_ID_MENU_OPTION = 1354;
    static constexpr int kDefaultMouseMode = 2;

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
    BOOL KeepsWindowDisabled() const override { return MouseMode() == 0; }

private:
    int MouseMode() const;
};
