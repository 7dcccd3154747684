// Screens and observers. The screen documents themselves belong to the screens; the
// application asks for them through the screen host.
#include "app/Quillmark.h"

#include "korvane/QZObserver.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdio>

namespace {

// The diagram library's comparison of screen names: without regard to case
bool SameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

} // namespace

BOOL CQuillmarkApp::IsScreenFile(const CString& name)
{
    if (name.IsEmpty())
        return FALSE;
    // Only names longer than three characters yield an ending: "main.yjg" gives "YJG", while a
    // bare "yjg" leaves ext empty and is refused.
    CString ext = name.GetLength() > 3 ? name.Right(3) : CString();
    ext.MakeUpper();
    ext.Trim();
    if (ext != "YJG")
        return FALSE;
    const CString path = GetScreenFolder() + name;
    // The ending alone does not prove a dot, since "mainyjg" also passes the test above, so the
    // extension is taken again from the full path.
    CString real = GetFileExtension(path);
    real.MakeUpper();
    real.Trim();
    return FileExists(path) && real == "YJG" ? TRUE : FALSE;
}

// The result is TRUE on every path, so a caller cannot tell from it whether a screen opened.
BOOL CQuillmarkApp::ShowScreen(const CString& path)
{
    if (m_strProjectFile.IsEmpty() || !m_pWorkSpace || m_pWorkSpace->strMainApp.IsEmpty())
        return TRUE;
    const CString name = GetFileName(path);
    m_strCurrentScreen = name;
    if (!FileExists(path) || !CheckPageAccess(name))
        return TRUE;
    // With reuse, GetOpenScreenNames lists only visible screens. A visible one needs nothing more;
    // a hidden one is not found here and goes on to OpenOrReactivateScreen, which brings it
    // forward.
    if (ReusesOpenScreens()) {
        std::vector<CString> open;
        GetOpenScreenNames(open);
        for (const CString& n : open)
            if (SameName(n, name))
                return TRUE;
    }
    OpenOrReactivateScreen(path);
    return TRUE;
}

void CQuillmarkApp::OpenOrReactivateScreen(const CString& path)
{
    // Where screens are reused, a screen that has a document already comes forward again
    if (ReusesOpenScreens())
        if (void* doc = FindScreenView(GetFileBaseName(path))) {
            m_pHost->ReactivateScreen(doc);
            return;
        }
    m_pHost->OpenScreen(path);
}

void CQuillmarkApp::CloseScreen(const CString& name)
{
    // The loop goes on after a match, so every open document with this file name is closed,
    // whatever its folder.
    for (const CScreenInfo& s : m_pHost->GetOpenScreens()) {
        if (!SameName(GetFileName(s.strPath), name))
            continue;
        if (ReusesOpenScreens())
            m_pHost->ClosePage(s.hDocument);
        else
            m_pHost->CloseDocument(s.hDocument);
        m_pHost->FreshCache();
    }
}

void CQuillmarkApp::CloseScreensBeforeOpen(const CString& path)
{
    // A value of 1 read from the new screen's file keeps the others open. With no project, no main
    // screen or no such file, the value is not read and the closing below goes ahead.
    if (!m_strProjectFile.IsEmpty() && m_pWorkSpace && !m_pWorkSpace->strMainApp.IsEmpty() && FileExists(path) &&
        m_pHost->ReadKeepOthersOpen(path) == 1)
        return;
    for (const CScreenInfo& s : m_pHost->GetOpenScreens()) {
        if (!s.bGivesWay)
            continue;
        if (ReusesOpenScreens())
            m_pHost->ClosePage(s.hDocument);
        else
            m_pHost->CloseDocument(s.hDocument);
    }
}

void CQuillmarkApp::GetOpenScreenNames(std::vector<CString>& names)
{
    const bool reuse = ReusesOpenScreens() != 0;
    for (const CScreenInfo& s : m_pHost->GetOpenScreens())
        if (!reuse || s.bVisible)
            names.push_back(GetFileName(s.strPath));
}

// Hidden screens count here, unlike in GetOpenScreenNames under reuse; the first match wins.
void* CQuillmarkApp::FindScreenView(const CString& baseName)
{
    if (baseName.IsEmpty())
        return nullptr;
    for (const CScreenInfo& s : m_pHost->GetOpenScreens())
        if (SameName(GetFileBaseName(s.strPath), baseName))
            return s.hDocument;
    return nullptr;
}

void CQuillmarkApp::AttachObserver(CQZObserver* observer)
{
    if (!observer) {
        qWarning("QZ:Failed to attach observer.");
        return;
    }
    // An observer is listed once however often it attaches, so a single detach removes it.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CQuillmarkApp::DetachObserver(CQZObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end())
        m_observers.erase(it);
}

void CQuillmarkApp::NotifyObservers(long code, CObject* hint)
{
    // A copy: an observer may detach itself (or another) while it is told
    const std::vector<CQZObserver*> observers = m_observers;
    // Each pointer is looked up in the live list before the call, because a detached observer may
    // already be deleted. With A and B listed, if A detaches B, B is skipped.
    for (CQZObserver* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            o->UpdateObserver(this, code, hint);
}
