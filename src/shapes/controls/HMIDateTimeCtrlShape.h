#pragma once
// CHMIDateTimeCtrlShape: a date-time picker on a screen (type id 633), with up-down buttons and
// no drop-down calendar, so every change the operator makes is reported to the canvas
// (DoClickSelItem) as "%d-%d_%d %d-%d-%d": year, month, day, hour, minute, second without
// leading zeros. The display mode is P_ID_MENU_OPTION: 0 date and time, 1 date only, any other
// value time only (2, a new shape). The shape's edit text is the control's moment as
// "%Y-%m_%d %H-%M-%S"; setting it parses the text. The bound value does not move the control,
// and the shape stores no moment: a re-made window starts from the control's own default.
//
// CHMIDateTimePicker: the control, reporting to its owner shape; it notes when a calendar is
// dropped down (a picker made with one) and reports nothing meanwhile.
#include "platform/win/Controls.h"
#include "shapes/controls/HMIWndControlShape.h"

class CHMIDateTimeCtrlShape;

class CHMIDateTimePicker : public CDateTimeCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The report text of a moment: "2024-3_5 7-8-9".
    static CString ReportText(const SYSTEMTIME& st);

    CHMIDateTimeCtrlShape* m_pOwner = nullptr;  // not owned
    BOOL m_bDroppedDown = FALSE;
};

class CHMIDateTimeCtrlShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CHMIDateTimeCtrlShape)
public:
    static constexpr int kTypeId = 633;
    static constexpr DWORD kStyle = 0x50800029;

    CHMIDateTimeCtrlShape();
    CHMIDateTimeCtrlShape(const CHMIDateTimeCtrlShape& src);
    CHMIDateTimeCtrlShape& operator=(const CHMIDateTimeCtrlShape& src);
    CQZDrawShape* Copy() override { return new CHMIDateTimeCtrlShape(*this); }
    void Serialize(CArchive& ar) override;
    void DoAddCustProp() override;

    // The control's format for a display mode.
    static const char* FormatOfMode(int nMode);
    // Takes effect on an existing window; a later change of the property waits for the next one.
    void SetDisplayMode(int nMode);
    // The control's moment as "%Y-%m_%d %H-%M-%S"; without a window the text is left as it was.
    using CHMIWndControlShape::GetCurrentEditText;
    void GetCurrentEditText(CString& s) const override;
    // A text the date parser cannot read is refused: the control keeps its moment.
    void SetCurrentEditText(const CString& s) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;

    CHMIDateTimePicker* GetPicker() const;

protected:
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override;
    void FillWindow(CWnd* pWnd) override;
};
