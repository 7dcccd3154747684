/*
 * Adapts the shared user check to signing: OnInitDialog shows the current user and preselects that
 * name, and QmRunSignatureDialog runs the dialog modally and hands back the name it ended with.
 */
#include "screens/HMIElectSignDlg.h"

#include "screens/HMILoginDlgApp.h"

IMPLEMENT_DYNAMIC(CHMIElectSignDlg, CHMIUserCheckDlg)

CHMIElectSignDlg::CHMIElectSignDlg(CWnd* pParent, CQuillmarkApp* app)
    : CHMIUserCheckDlg(kTemplate, pParent, app, "Electronic Signature", dlgapp::SignatureEventType(),
                       "Electronic Signature refused with")
{
}

BOOL CHMIElectSignDlg::OnInitDialog()
{
    CHMIUserCheckDlg::OnInitDialog();
    CUserObj* current = dlgapp::CurrentUser(App());
    SetDlgItemText(kIdCurrentUser, dlgapp::UserName(current));
    // The built-in user stands for "no login"; it cannot sign, so it is not proposed
    if (current && !dlgapp::IsBuiltInUser(App(), current)) {
        m_strUser = dlgapp::UserName(current);
        m_cbUser.SetWindowText(m_strUser);
        FollowUser(LookUpUser(m_strUser));
    }
    return TRUE;
}

// userName is written only when DoModal gives IDOK; on any other ending the caller's string stays
// as it was.
BOOL QmRunSignatureDialog(CQuillmarkApp& app, CString& userName, CWnd* pParent)
{
    CHMIElectSignDlg dlg(pParent, &app);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    userName = dlg.m_strUser;
    return TRUE;
}
