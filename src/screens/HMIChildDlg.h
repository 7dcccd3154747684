#pragma once
// Popup screens: a screen file shown as a modal dialog over the running page.
//
//   CHMIChildDlg   the dialog (template 102): its hidden placeholder 1000 gives the first
//                  place of a frame, and the frame holds the popup's run-time view YJVView.
//                  Size, position, title and decorations come from the popup's screen model.
//   CQZPFrameWnd   the frame around the view, a child window of the dialog
//
// The opener owns the screen model: it makes an empty one, runs the dialog, and deletes the
// model once the dialog has ended and its windows (the view with its engines) are gone.
// Enter and Escape never end the popup; the click action "close this window", the script
// method CloseThisDialog and the close box do. The dialog ends when control is back in its
// modal loop, so a script that closes it finishes its run first.
#include "platform/gdiplus/Geometry.h"
#include "platform/win/CDialog.h"
#include "platform/win/CFrameWnd.h"

class CExtDataModel;
class YJVView;

constexpr UINT QM_IDD_POPUP_SCREEN = 102;
constexpr UINT QM_IDC_POPUP_PLACEHOLDER = 1000;
// The view's child id: the framework's first pane id plus one
constexpr UINT QM_ID_POPUP_VIEW = AFX_IDW_PANE_FIRST + 1;

// The library's frame window, as the popup uses it: a child window (not a top-level frame)
// that its view's GetParentFrame finds, and that deletes itself when destroyed.
class CQZPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CQZPFrameWnd)
protected:
    QWidget* CreateWidget(QWidget* parent, bool topLevel) override;
};

class CHMIChildDlg : public CDialog {
    DECLARE_DYNCREATE(CHMIChildDlg)
public:
    enum { IDD = QM_IDD_POPUP_SCREEN };
    explicit CHMIChildDlg(CWnd* pParent = nullptr);
    ~CHMIChildDlg() override;

    BOOL OnInitDialog() override;
    // Ends the dialog with IDOK
    void ClosePopup();
    // Enter and Escape are swallowed; everything else goes on
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnNcActivate(BOOL bActive) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    // Icon, border, caption and caption buttons from the screen model
    void ApplyWindowStyle();
    void DoDataExchange(CDataExchange* pDX) override { CDialog::DoDataExchange(pDX); }

    YJVView* m_pView = nullptr;       // a child window that deletes itself
    CQZPFrameWnd* m_pFrame = nullptr; // likewise
    CExtDataModel* m_pModel = nullptr; // not owned: the opener's
    CString m_strPath;

    // What OnInitDialog worked out: the page area (width and height) and the dialog's outer
    // rectangle on the screen
    CSize m_sizePage{0, 0};
    CRect m_rcPlacement;

private:
    BOOL m_bPlaced = FALSE; // the placement has been applied to the shown dialog
};
