#pragma once
// What the application object needs of the screens and of the outside world, behind two
// narrow interfaces, so that the engine runs (and is tested) without windows:
//
//   CScreenHost      the main frame, the screen documents and the dialogs. The headless host
//                    (the default) has no windows: message boxes go to standard error and take
//                    their default answer, the login is cancelled, no screen opens, and the
//                    main frame's polling timer is a plain Qt timer driving RefreshPass.
//   COutsideActions  programs and documents started on request and sounds. The default starts
//                    programs with an argument list (never a shell command string) and opens
//                    documents with the desktop's opener; tests record instead.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

class CQuillmarkApp;
class QTimer;

// One open screen document as the host reports it.
struct CScreenInfo {
    void* hDocument = nullptr;   // the host's own handle
    CString strPath;             // full path of the screen file
    BOOL bVisible = TRUE;        // the page is showing
    BOOL bGivesWay = TRUE;       // page property 2147: closes when another screen opens
};

class CScreenHost {
public:
    virtual ~CScreenHost();

    virtual int MessageBox(const CString& text, UINT type);
    // An operator sees the message boxes (a display, or a test that records them); without
    // one, a start-up failure is told on the log alone
    virtual BOOL CanShowMessages();
    // The login dialog: TRUE with the entered name on OK.
    virtual BOOL LoginDialog(CQuillmarkApp& app, CString& userName);
    // The electronic-signature dialog: TRUE with the signing user's name on OK.
    virtual BOOL SignatureDialog(CQuillmarkApp& app, CString& userName);
    virtual void ShowAbout();
    // Open Window / Close Window choosers; FALSE when nothing was chosen.
    virtual BOOL ChooseScreenToOpen(CQuillmarkApp& app, CString& name);
    virtual BOOL ChooseScreenToClose(CQuillmarkApp& app, const std::vector<CString>& openNames, CString& name);

    // The main frame: created at start-up (FALSE ends the program), shown, closed on exit.
    virtual BOOL CreateMainFrame(CQuillmarkApp& app);
    virtual void ShowMainFrame();
    virtual void DestroyMainFrame();
    // A second start of the player asked this one to come forward: restore the main frame,
    // raise it and make it the active window.
    virtual void ActivateMainFrame();
    // The Exit command's question to the operator; TRUE to go on and end the run.
    virtual BOOL ConfirmExit(CQuillmarkApp& app);
    // The Exit command: the main frame is asked to close. It asks the operator; on Yes the
    // application logs the exit (OnExitConfirmed) and the run ends. Without windows the same
    // question goes through ConfirmExit.
    virtual void CloseMainFrame(CQuillmarkApp& app);
    virtual void ConnectOpcServers(CQuillmarkApp& app);
    // Screen size in pixels.
    virtual void GetScreenSize(int& width, int& height);

    // Screen documents
    virtual std::vector<CScreenInfo> GetOpenScreens();
    virtual BOOL OpenScreen(const CString& path);
    virtual void ReactivateScreen(void* hDocument);
    virtual void ClosePage(void* hDocument);
    virtual void CloseDocument(void* hDocument);
    // Page property 2153 of a screen file (1: open screens stay open); 0 when unreadable.
    virtual int ReadKeepOthersOpen(const CString& path);
    virtual void FreshCache();

private:
    QTimer* m_pRefreshTimer = nullptr;
};

class COutsideActions {
public:
    virtual ~COutsideActions();
    // Starts a program with its arguments; FALSE when it cannot be started.
    virtual BOOL StartProgram(const std::string& program, const std::vector<std::string>& args);
    // Opens a file, folder or address with the desktop's opener.
    virtual BOOL OpenDocument(const std::string& pathOrUrl);
    // Plays a sound file to its end (called on the sound thread).
    virtual void PlaySoundFile(const std::string& path);
};
