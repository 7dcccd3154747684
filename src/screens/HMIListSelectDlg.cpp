/*
 * Turns a CR-LF separated text into list rows and hands back the row picked. OnInitDialog fills
 * the list and sets the selection; OnOK, also reached by a double-click, reads the index through
 * the exchange and copies that row's text to m_strSelect.
 */
#include "screens/HMIListSelectDlg.h"

#include "app/Quillmark.h"

IMPLEMENT_DYNAMIC(CHMIListSelectDlg, CDialog)

CHMIListSelectDlg::CHMIListSelectDlg(CWnd* pParent) : CDialog(kTemplate, pParent)
{
    MapNotify(LBN_DBLCLK, kIdList, [this] { OnOK(); });
}

void CHMIListSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdList, m_list);
    DDX_LBIndex(pDX, kIdList, m_nSelect);
}

int CHMIListSelectDlg::SplitFirstLine(CString& text, CString& line)
{
    const int at = text.Find("\r\n");
    if (at < 0) {
        line = text;
        text.Empty();
        return -1;
    }
    line = text.Left(at);
    text = text.Mid(at + 2);
    return at;
}

BOOL CHMIListSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* app = dynamic_cast<CQuillmarkApp*>(AfxGetApp());
    if (app && app->m_fontDefault.GetSafeHandle())
        m_list.SetFont(&app->m_fontDefault);
    CString rest = m_strList;
    CString line;
    int found = 0;
    // "a\r\nb" gives "a" with found 1, then "b" with found -1, which ends the loop. A blank line
    // in the middle still becomes a row, a trailing CR-LF adds none.
    while (!rest.IsEmpty() && found != -1) {
        found = SplitFirstLine(rest, line);
        m_list.AddString(line);
    }
    if (m_nSelect >= 0)
        m_list.SetCurSel(m_nSelect);
    // Runs after the index selection, so a matching text wins over m_nSelect.
    if (!m_strSelect.IsEmpty())
        m_list.SelectString(-1, m_strSelect);
    return TRUE;
}

void CHMIListSelectDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nSelect >= 0)
        m_list.GetText(m_nSelect, m_strSelect);
    m_bHasEnded = TRUE;
    EndDialog(IDOK);
}

void CHMIListSelectDlg::OnCancel()
{
    m_bHasEnded = TRUE;
    CDialog::OnCancel();
}
