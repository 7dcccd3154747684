/*
 * Ties documents, views and templates together by back pointers that both ends keep in step.
 * OpenDocumentFile creates the document, then the frame; a view that receives the creation context
 * in OnCreate adds itself to the document, which is then loaded or emptied before the initial
 * update. Closing runs the other way: OnCloseDocument destroys the frames, the views leave the
 * list, and the document deletes itself if m_bAutoDelete was set. Views delete themselves with
 * their windows, so both kinds of object belong on the heap.
 */
#include "platform/win/DocView.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/win/CWinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PaintDC.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

// --- document ------------------------------------------------------------------------------

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // A view that outlives the document would otherwise call RemoveView on it from its own
    // destructor.
    for (CView* v : m_viewList)
        v->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    // The later of the two separators counts: in data\x/list.txt they stand at 4 and 6, so the
    // title starts at 7, list.txt. Without a separator both searches give -1 and the whole path
    // becomes the title.
    int cut = std::max(m_strPathName.ReverseFind('\\'), m_strPathName.ReverseFind('/'));
    SetTitle(m_strPathName.Mid(cut + 1));
}

void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

// Losing the last view deletes the document here, so a caller of RemoveView must not touch the
// document afterwards unless m_bAutoDelete is off or a close is running.
void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete && !m_bClosing)
        delete this;
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(UINT_PTR(1));
}

// A position is a one-based index, with null kept for the end. With two views, position 1 returns
// the first and becomes 2, and position 2 returns the second and becomes null. Adding or removing
// views during the walk shifts what an index means.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    UINT_PTR i = reinterpret_cast<UINT_PTR>(rPosition);
    if (i == 0 || i > m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = i < m_viewList.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return m_viewList[i - 1];
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    try {
        CFile file(lpszPathName, CFile::modeRead | CFile::shareDenyWrite);
        DeleteContents();
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (const std::exception& e) {
        CString text;
        text.Format("Failed to open document %s: %s", lpszPathName ? lpszPathName : "", e.what());
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        // Serialize may have thrown halfway, so whatever it had loaded is dropped.
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    try {
        CFile file(lpszPathName, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        // Closed inside the try, so that an exception from closing also fails the save and leaves
        // the modified flag as it was.
        ar.Close();
    } catch (const std::exception& e) {
        CString text;
        text.Format("Failed to save document %s: %s", lpszPathName ? lpszPathName : "", e.what());
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying a frame removes its view from the list, and the last one would delete the
    // document under this loop: hold that off until the end.
    bool autoDelete = m_bAutoDelete;
    m_bClosing = true;
    while (!m_viewList.empty()) {
        CView* v = m_viewList.front();
        CFrameWnd* frame = v->GetParentFrame();
        if (frame && IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        else if (IsWindow(v->m_hWnd))
            v->DestroyWindow();
        // The view may be deleted by now, so its pointer is compared but not followed. If it still
        // heads the list, taking it out here keeps the loop from running forever.
        if (!m_viewList.empty() && m_viewList.front() == v)
            RemoveView(v); // a view without a window
    }
    m_bClosing = false;
    DeleteContents();
    if (autoDelete)
        delete this;
}

// --- view ----------------------------------------------------------------------------------

CView::CView()
{
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(FALSE); });
    MapCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(TRUE); });
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

CView::~CView()
{
    // If this was the last view, the call may delete the document.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    // The cast is unchecked: create parameters passed to a view must be a CCreateContext or null.
    auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
    if (ctx && ctx->m_pCurrentDoc)
        ctx->m_pCurrentDoc->AddView(this);
    return 0;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITIALUPDATE) {
        OnInitialUpdate();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) { Invalidate(TRUE); }

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnDestroy()
{
    // The view deletes itself once its window is gone, so the frame must not keep it as the active
    // one.
    if (CFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() == this)
            frame->SetActiveView(nullptr, FALSE);
}

void CView::PostNcDestroy()
{
    // Views belong to their windows, as in the framework
    delete this;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The view's own handlers come first; the document gets the commands they leave.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- template ------------------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    for (CDocument* d : m_docList)
        d->m_pDocTemplate = nullptr;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    auto it = std::find(m_docList.begin(), m_docList.end(), pDoc);
    if (it != m_docList.end())
        m_docList.erase(it);
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

POSITION CDocTemplate::GetFirstDocPosition() const
{
    return m_docList.empty() ? nullptr : reinterpret_cast<POSITION>(UINT_PTR(1));
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const
{
    UINT_PTR i = reinterpret_cast<UINT_PTR>(rPos);
    if (i == 0 || i > m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    rPos = i < m_docList.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return m_docList[i - 1];
}

void CDocTemplate::CloseAllDocuments(BOOL bEndSession)
{
    // Closing a document can delete it, which takes it out of m_docList, so the loop runs over a
    // copy. The search skips a document that went away while another was closing.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* d : docs)
        if (std::find(m_docList.begin(), m_docList.end(), d) != m_docList.end())
            d->OnCloseDocument();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* obj = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    // An object of the wrong class counts as a failure and is deleted below.
    auto* doc = obj && obj->IsKindOf(RUNTIME_CLASS(CDocument)) ? static_cast<CDocument*>(obj) : nullptr;
    if (!doc) {
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context lives on the stack, so its address is good only until this function returns.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* obj = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = obj && obj->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(obj) : nullptr;
    if (!frame) {
        delete obj;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (!IsWindow(frame->m_hWnd))
            delete frame; // never had a window, so nothing else deletes it
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    bool autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE; // a frame that fails must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    if (lpszPathName == nullptr) {
        if (!doc->OnNewDocument()) {
            // Automatic deletion is back on here: when it is set, the document goes with the
            // frame's last view and needs no delete of its own.
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        // Held off during loading too, so that the document still exists when the result is
        // checked.
        doc->m_bAutoDelete = FALSE;
        BOOL ok = doc->OnOpenDocument(lpszPathName);
        doc->m_bAutoDelete = autoDelete;
        if (!ok) {
            // Off once more, or destroying the frame would delete the document before the explicit
            // delete below.
            doc->m_bAutoDelete = FALSE;
            frame->DestroyWindow();
            delete doc;
            return nullptr;
        }
        doc->SetPathName(lpszPathName);
    }
    // The views are updated last, when contents, path and title are in place.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
