#pragma once
// CQuillmarkDoc: one open screen. The document owns the screen's model for its whole life and
// never asks to be saved: a running screen is never modified in the framework's sense, so
// closing its window raises no save prompt.
#include "platform/win/DocView.h"

class CExtDataModel;
class CQuillmarkView;

class CQuillmarkDoc : public CDocument {
    DECLARE_DYNCREATE(CQuillmarkDoc)
public:
    CQuillmarkDoc();
    ~CQuillmarkDoc() override;

    CExtDataModel* GetModel() const { return m_pModel; }

    // Hands the archive to the model's screen serialization; the document adds nothing.
    virtual void Serialize(CArchive& ar);
    void SetTitle(LPCTSTR lpszTitle) override;
    BOOL IsModified() override { return FALSE; }
    void SetModifiedFlag(BOOL) override {}
    // Empties the model; the model object itself stays.
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // Reads the screen file through the model's checked load: a damaged file leaves the model
    // as it was and the reason (file, offset, what was expected) on standard error.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    void PreCloseFrame(CFrameWnd* pFrame);

    // The first view of the document, or null.
    CView* GetFirstView() const;
    CQuillmarkView* GetRuntimeView() const;
    // The file name of the document's path without folder and extension; "" without a path.
    CString GetScreenName() const;

private:
    CExtDataModel* m_pModel;
};
