#pragma once
// The screen host with real windows: the main frame, the screen document template and the
// screens' frames and views. The program installs it before the application starts:
//
//     static CQuillmarkApp theApp;
//     InstallFrameScreenHost(theApp);
//     return AfxWinMain(argc, argv);
//
// On the offscreen platform (no display) the player runs for QUILLMARK_OFFSCREEN_SECONDS
// (default 5), then writes, for every open screen, <name>.svg, <name>.html and <name>.png into
// QUILLMARK_EXPORT_DIR (default: the "export" folder of the program folder), names them on
// standard output and ends the run. QUILLMARK_OFFSCREEN_SECONDS=0 keeps it running.
#include "app/ScreenHost.h"

#include <memory>

class CMainFrame;
class CMultiDocTemplate;
class CQuillmarkDoc;
class CQuillmarkView;

class CFrameScreenHost : public CScreenHost {
public:
    CFrameScreenHost();
    ~CFrameScreenHost() override;

    BOOL CreateMainFrame(CQuillmarkApp& app) override;
    void ShowMainFrame() override;
    void ActivateMainFrame() override;
    // Closes the screens and destroys the main frame, unless the operator's close did already
    void DestroyMainFrame() override;
    // The main frame's OPC client
    void ConnectOpcServers(CQuillmarkApp& app) override;
    // The Exit command: the main frame's own close, which asks the operator
    void CloseMainFrame(CQuillmarkApp& app) override;
    // A real box, owned by the window in front (the active frame, a dialog waiting)
    int MessageBox(const CString& text, UINT type) override;
    BOOL CanShowMessages() override;
    void ShowAbout() override;
    void GetScreenSize(int& width, int& height) override;

    std::vector<CScreenInfo> GetOpenScreens() override;
    BOOL OpenScreen(const CString& path) override;
    void ReactivateScreen(void* hDocument) override;
    void ClosePage(void* hDocument) override;
    void CloseDocument(void* hDocument) override;
    int ReadKeepOthersOpen(const CString& path) override;

    // The operator dialogs, over the main frame
    BOOL LoginDialog(CQuillmarkApp& app, CString& userName) override;
    BOOL SignatureDialog(CQuillmarkApp& app, CString& userName) override;
    BOOL ChooseScreenToOpen(CQuillmarkApp& app, CString& name) override;
    BOOL ChooseScreenToClose(CQuillmarkApp& app, const std::vector<CString>& openNames, CString& name) override;

    // The main frame, or null once its window is gone (the operator closed it)
    CMainFrame* GetMainFrame() const { return m_mainFrameLife.expired() ? nullptr : m_pMainFrame; }
    CMultiDocTemplate* GetDocTemplate() const { return m_pTemplate; }
    std::vector<CQuillmarkDoc*> GetDocuments() const;

    // Writes SVG, HTML and PNG of every open screen into the folder; returns the files written.
    std::vector<CString> ExportOpenScreens(const CString& folder);

private:
    void CloseDocumentWhenIdle(void* hDocument, int nRetryMs);

    // The frame deletes itself when its window is destroyed; the token tells when
    CMainFrame* m_pMainFrame = nullptr;
    std::weak_ptr<int> m_mainFrameLife;
    // Handed to the application, which owns it and closes its documents when the main
    // window closes
    CMultiDocTemplate* m_pTemplate = nullptr;
};

// Installs the frame host into the application (the host lives as long as the program).
CFrameScreenHost& InstallFrameScreenHost(CQuillmarkApp& app);
