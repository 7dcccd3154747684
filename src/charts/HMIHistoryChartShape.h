#pragma once
// CHMIHistoryChartShape (type 903): the screen shape of the history chart window, which it
// makes over its rectangle on a running screen (made by class name when a screen file is read;
// the type has no case of its own in the screen model's factory). The window is enabled with
// its buttons, so the operator can query, print and clear its curves; the shape counts as bound
// once the window is made. It is left out of an SVG export of its screen.
//
// Stored form: the window-control base's; the shape stores nothing of its own.
#include "shapes/controls/HMIWndControlShape.h"

class CHMIHistoryChartWnd;

class CHMIHistoryChartShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIHistoryChartShape)
public:
    static constexpr UINT kTypeId = 903;

    CHMIHistoryChartShape();
    CHMIHistoryChartShape(const CHMIHistoryChartShape& src);
    CHMIHistoryChartShape& operator=(const CHMIHistoryChartShape& src);
    CQZDrawShape* Copy() override { return new CHMIHistoryChartShape(*this); }
    void Serialize(CArchive& ar) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override {}

    CHMIHistoryChartWnd* GetHistoryWnd() const;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
    int GetCreateResult() const override { return TRUE; }
};
