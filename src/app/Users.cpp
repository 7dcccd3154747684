// The current user, rights checks, login and electronic signature. The dialogs belong to the
// screens; they are reached through the screen host and check passwords through
// CheckUserPassword, as the script entries do, on the counts kept here per user for the run.
#include "app/Quillmark.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/PlayerSettings.h"

#include <cstdlib>

CString CQuillmarkApp::BuiltInUserName()
{
    const QString name = playersettings::Text("player/builtin_user").trimmed();
    return name.isEmpty() ? CString("VANTOR") : FromQString(name);
}

CString CQuillmarkApp::GetCurrentUserName() const { return m_pCurrentUser ? m_pCurrentUser->m_strName : CString(); }

void CQuillmarkApp::SetCurrentUser(CUserObj* user)
{
    std::lock_guard g(m_varLock);
    if (m_pBuiltInUser && user != m_pBuiltInUser) {
        if (m_pCurrentUser == m_pBuiltInUser)
            m_pCurrentUser = nullptr;
        delete m_pBuiltInUser;
        m_pBuiltInUser = nullptr;
    }
    m_pCurrentUser = user;
}

BOOL CQuillmarkApp::CheckPageAccess(const CString& page)
{
    if (!m_pCurrentUser || IsBuiltInUser(m_pCurrentUser) || m_pCurrentUser->CanOpenPage(page))
        return TRUE;
    MessageBox("You do not have the right to open this page.", MB_ICONSTOP);
    return FALSE;
}

BOOL CQuillmarkApp::CurrentUserHasArea(const int& area) const
{
    if (area < 0)
        return TRUE;
    return m_pCurrentUser && m_pCurrentUser->HasArea(area) ? TRUE : FALSE;
}

BOOL CQuillmarkApp::CheckShapeAccessText(const CString& accessList) const
{
    if (!m_pCurrentUser || IsBuiltInUser(m_pCurrentUser))
        return TRUE;
    if (accessList.IsEmpty())
        return FALSE;
    for (const CString& item : SplitProjectText(accessList, ",")) {
        if (item.IsEmpty())
            continue;
        if (CurrentUserHasArea(std::atoi(item.GetString())))
            return TRUE;
    }
    return FALSE;
}

BOOL CQuillmarkApp::CanOperateVariable(CParamObj* param) const
{
    if (!m_pCurrentUser || IsBuiltInUser(m_pCurrentUser))
        return TRUE;
    return param ? CurrentUserHasArea(param->m_nSafetyZone) : FALSE;
}

BOOL CQuillmarkApp::UserExists(const CString& name) const { return FindUserExact(name) ? TRUE : FALSE; }

CUserObj* CQuillmarkApp::FindUserExact(const CString& name) const
{
    if (name.IsEmpty() || !m_pWorkSpace)
        return nullptr;
    for (CUserObj* u : m_pWorkSpace->m_Users)
        if (u->m_strName == name)
            return u;
    return nullptr;
}

CQuillmarkApp::PasswordCheck CQuillmarkApp::CheckUserPassword(CUserObj* user, const CString& password,
                                                              const char* eventName, const CString& failedText,
                                                              UINT eventType)
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (!user) {
        LogEvent(eventName, now, eventType, failedText);
        return PasswordCheck::NoSuchUser;
    }
    // Counted under the user's own name, however the entry found the user, so that every
    // entry spends the same attempts
    const CString name = user->m_strName;
    if (IsLoginLocked(name)) {
        LogEvent(eventName, now, eventType, failedText + " (locked)");
        return PasswordCheck::Locked;
    }
    if (user->m_strPassword != password) {
        RecordFailedLogin(name);
        LogEvent(eventName, now, eventType, IsLoginLocked(name) ? failedText + " (now locked)" : failedText);
        return PasswordCheck::Refused;
    }
    return PasswordCheck::Accepted;
}

BOOL CQuillmarkApp::VerifyUser(const CString& name, const CString& password) const
{
    if (name.IsEmpty() || !m_pWorkSpace || IsLoginLocked(name))
        return FALSE;
    for (CUserObj* u : m_pWorkSpace->m_Users)
        if (u->m_strName == name && u->m_strPassword == password)
            return TRUE;
    return FALSE;
}

int CQuillmarkApp::RecordFailedLogin(const CString& name)
{
    std::lock_guard g(m_varLock);
    return ++m_loginFailures[name];
}

int CQuillmarkApp::GetFailedLogins(const CString& name) const
{
    auto it = m_loginFailures.find(name);
    return it == m_loginFailures.end() ? 0 : it->second;
}

BOOL CQuillmarkApp::IsLoginLocked(const CString& name) const
{
    if (!m_pWorkSpace)
        return FALSE;
    int limit = 5;
    for (CUserObj* u : m_pWorkSpace->m_Users)
        if (u->m_strName == name) {
            limit = u->m_nMaxLoginTries;
            break;
        }
    return GetFailedLogins(name) >= (limit > 0 ? limit : 1) ? TRUE : FALSE;
}

BOOL CQuillmarkApp::LoginAtStart()
{
    if (m_pWorkSpace && m_pWorkSpace->m_bLoginAtStart) {
        CString name;
        if (!m_pHost->LoginDialog(*this, name))
            return FALSE;
        CUserObj* user = m_pWorkSpace->FindUser(name);
        if (!user)
            return FALSE;
        SetCurrentUser(user);
    } else {
        auto* builtIn = new CUserObj;
        builtIn->m_strName = BuiltInUserName();
        SetCurrentUser(nullptr);
        m_pBuiltInUser = builtIn;
        m_pCurrentUser = builtIn;
    }
    LogEvent("login", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Login with" + GetCurrentUserName());
    return TRUE;
}

void CQuillmarkApp::OnLogin()
{
    CString name;
    if (!m_pHost->LoginDialog(*this, name))
        return;
    CUserObj* user = m_pWorkSpace ? m_pWorkSpace->FindUser(name) : nullptr;
    if (!user)
        return;
    SetCurrentUser(user);
    LogEvent("login", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Login with" + GetCurrentUserName());
}

BOOL CQuillmarkApp::CheckSignature()
{
    CString name;
    if (!m_pHost->SignatureDialog(*this, name))
        return FALSE;
    LogEvent("Electronic Signature", COleDateTime::GetCurrentTime(), QM_EVENT_SIGNATURE,
             "Electronic Signature with" + name);
    return TRUE;
}
