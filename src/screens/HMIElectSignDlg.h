#pragma once
// The electronic-signature dialog (template 28181): any project user with the log-in right
// signs with that user's own password; the current user does not change. It shows who is
// logged in and proposes that name (not the implicit built-in user's). The checks, the shared
// per-user attempt limit and the closing guards are those of the login dialog (HMILoginDlg.h).
#include "screens/HMILoginDlg.h"

class CHMIElectSignDlg : public CHMIUserCheckDlg {
    DECLARE_DYNAMIC(CHMIElectSignDlg)
public:
    static constexpr UINT kTemplate = 28181;
    static constexpr UINT kIdCurrentUser = 2032;

    explicit CHMIElectSignDlg(CWnd* pParent = nullptr, CQuillmarkApp* app = nullptr);

    BOOL OnInitDialog() override;
};
