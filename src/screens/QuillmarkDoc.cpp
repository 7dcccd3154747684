/*
 * Connects one screen file to the document framework: opening, saving and clearing are handed to
 * the model that the constructor creates and the destructor deletes. Opening and saving by path
 * call the model directly and do not pass through Serialize. The run-time view is found through
 * the framework's view list.
 */
#include "screens/QuillmarkDoc.h"

#include "app/Quillmark.h"
#include "platform/archive/CArchive.h"
#include "screens/ExtDataModel.h"
#include "screens/QuillmarkView.h"

#include <QtGlobal>

#include <cstdio>

IMPLEMENT_DYNCREATE(CQuillmarkDoc, CDocument)

CQuillmarkDoc::CQuillmarkDoc() : m_pModel(new CExtDataModel) {}

CQuillmarkDoc::~CQuillmarkDoc() { delete m_pModel; }

void CQuillmarkDoc::Serialize(CArchive& ar)
{
    int flags = 0;
    m_pModel->SerializeS2(ar, flags);
}

void CQuillmarkDoc::SetTitle(LPCTSTR lpszTitle)
{
    // The model's caption is a page property of the screen file; the title does not change it
    CDocument::SetTitle(lpszTitle);
}

void CQuillmarkDoc::DeleteContents()
{
    CDocument::DeleteContents();
    m_pModel->ResetContent();
}

BOOL CQuillmarkDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL CQuillmarkDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The null test comes first, so the model is not asked to open a missing path.
    if (!lpszPathName || !m_pModel->OpenDocument(lpszPathName)) {
        qWarning("cannot open screen %s: %s", lpszPathName ? lpszPathName : "(none)",
                     m_pModel->GetLastError().GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL CQuillmarkDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !m_pModel->SaveDocument(lpszPathName))
        return FALSE;
    // The model has a modified flag of its own, cleared only after a successful save.
    m_pModel->SetModifiedFlag(FALSE);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CQuillmarkDoc::OnCloseDocument() { CDocument::OnCloseDocument(); }

void CQuillmarkDoc::PreCloseFrame(CFrameWnd*)
{
    // The player embeds no items that could be open or active in place.
}

CView* CQuillmarkDoc::GetFirstView() const
{
    POSITION pos = GetFirstViewPosition();
    return pos ? GetNextView(pos) : nullptr;
}

// Null both when there is no view and when the first view is of another class.
CQuillmarkView* CQuillmarkDoc::GetRuntimeView() const { return dynamic_cast<CQuillmarkView*>(GetFirstView()); }

CString CQuillmarkDoc::GetScreenName() const
{
    if (GetPathName().IsEmpty())
        return CString();
    return CQuillmarkApp::GetFileBaseName(GetPathName());
}
