#pragma once
// CHMIProListColSetDlg: "Show or Hide columns" (dialog 28177). The caller fills the hidden and
// the shown columns as (column number, heading); the operator moves headings between the list
// of hidden columns (1005) and the list of shown ones (1038) and orders the shown ones; OK
// rebuilds both from the lists, in list order. A heading in both lists when the dialog opens
// is offered as shown only.
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

#include <utility>
#include <vector>

class CHMIProListColSetDlg : public CDialog {
    DECLARE_DYNAMIC(CHMIProListColSetDlg)
public:
    static constexpr UINT kTemplate = 28177;
    static constexpr int kIdHidden = 1005, kIdShown = 1038, kIdShow = 1039, kIdHide = 1040, kIdShowAll = 1151,
                         kIdHideAll = 1152, kIdUp = 1149, kIdDown = 1150;

    explicit CHMIProListColSetDlg(CWnd* pParent = nullptr);

    using Entry = std::pair<DWORD_PTR, CString>;
    std::vector<Entry> m_arrHidden;
    std::vector<Entry> m_arrShown;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The dialog's buttons, also for callers that drive it
    void MoveSelected(CListBox& from, CListBox& to);
    void MoveAll(CListBox& from, CListBox& to);
    void MoveShownUp();
    void MoveShownDown();

    CListBox m_listShown;
    CListBox m_listAll;

private:
    static void Exchange(CListBox& list, int a, int b);
};
