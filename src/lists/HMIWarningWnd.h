#pragma once
// CHMIWarningWnd: the alarm window of an alarm table: a caption strip ("Alarm Messages"), four
// buttons (Print 200, Confirm 201, Confirm All 202, No Voice 203) and the alarm list (500).
// The window owns its children. Resized, the caption takes the full width and 25 pixels, the
// list the full width from y = 48 down; the buttons keep their places. Tab walks the ring
// 200, 201, 202, 203, 500 (the caption passes to the list) and enables what it focuses;
// Escape is swallowed.
//
// The buttons act on the list without a message box afterwards; "No Voice" says "No voice",
// since the player sounds no alarm there is nothing to silence.
#include "lists/HMIAlarmListCtrl.h"
#include "lists/HMIOwnerDrawButton.h"
#include "lists/HMIStatic.h"

#include <memory>

constexpr UINT IDC_WARNING_PRINT = 200, IDC_WARNING_CONFIRM = 201, IDC_WARNING_CONFIRM_ALL = 202,
               IDC_WARNING_NO_VOICE = 203, IDC_WARNING_LIST = 500, IDC_WARNING_CAPTION = 540;

class CHMIWarningWnd : public CWnd {
    DECLARE_DYNCREATE(CHMIWarningWnd)
public:
    CHMIWarningWnd();
    ~CHMIWarningWnd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CHMIAlarmListCtrl* GetList() const { return m_pList.get(); }
    CHMIStatic* GetCaption() const { return m_pCaption.get(); }
    CHMIOwnerDrawButton* GetButton(UINT nID) const;
    void SetCaptionText(const CString& text);
    void AckRow(const int* pRow);

    void OnBtnPrint();
    void OnBtnConfirm();
    void OnBtnConfirmAll();
    void OnBtnNoVoice();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    BOOL MakeChildren();
    void DestroyChildren();

    CBrush m_brBack;
    std::unique_ptr<CHMIOwnerDrawButton> m_pBtnPrint, m_pBtnConfirm, m_pBtnConfirmAll, m_pBtnNoVoice;
    std::unique_ptr<CHMIStatic> m_pCaption;
    std::unique_ptr<CHMIAlarmListCtrl> m_pList;
};
