#pragma once
// The "Windows" dialogs (template 188) that let the operator pick a screen by its file name:
// CHMIYjgOpenDlg lists the screen files ("*.yjg") directly in the project's screen folder,
// CHMIYjgCloseDlg only those that are open. After IDOK m_strSelected holds the chosen file
// name with its extension; it stays as it was when nothing was selected. A double click on an
// item chooses it at once.
//
// The names are listed in file-name order, not regarding case, so the list does not change
// from run to run with the order the file system happens to return.
#include "platform/win/CDialog.h"
#include "shapes/controls/KDExtBmpListBox.h"

#include <optional>
#include <vector>

class CQuillmarkApp;

class CHMIYjgWindowsDlg : public CDialog {
    DECLARE_DYNAMIC(CHMIYjgWindowsDlg)
public:
    static constexpr UINT kTemplate = 188;
    static constexpr UINT kIdList = 1004;

    KDExtBmpListBox m_listWindows;
    CString m_strSelected;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // TRUE once OK or Cancel has ended the dialog
    BOOL HasEnded() const { return m_bHasEnded; }
    void OnDblClkList() { OnOK(); }
    virtual void FillList() = 0;
    // Adds the script files ("*.scp") directly in the folder to the end of the list
    void AddScriptFiles(const CString& folder);

    // The file names matching the pattern directly in the folder (no folders, no sub-folders),
    // in name order; empty when the folder does not exist
    static std::vector<CString> FindFiles(const CString& folder, const char* pattern);

protected:
    CHMIYjgWindowsDlg(CWnd* pParent, CQuillmarkApp* app);
    CQuillmarkApp* App() const { return m_pApp; }
    // The screen folder when the application has a project and the folder exists
    BOOL GetScreenFolder(CString& folder) const;

private:
    CQuillmarkApp* m_pApp;
    BOOL m_bHasEnded = FALSE;
};

class CHMIYjgOpenDlg : public CHMIYjgWindowsDlg {
    DECLARE_DYNAMIC(CHMIYjgOpenDlg)
public:
    explicit CHMIYjgOpenDlg(CWnd* pParent = nullptr, CQuillmarkApp* app = nullptr);
    void FillList() override;
};

class CHMIYjgCloseDlg : public CHMIYjgWindowsDlg {
    DECLARE_DYNAMIC(CHMIYjgCloseDlg)
public:
    static constexpr const char* kCaption = "Showing YJG Files";

    explicit CHMIYjgCloseDlg(CWnd* pParent = nullptr, CQuillmarkApp* app = nullptr);
    // The open screens' file names when the caller has them already; otherwise the dialog asks
    // the application (GetOpenScreenNames)
    void SetOpenNames(const std::vector<CString>& names) { m_openNames = names; }
    BOOL OnInitDialog() override;
    void FillList() override;

private:
    std::optional<std::vector<CString>> m_openNames;
};
