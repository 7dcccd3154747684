/*
 * Lets an operator split a list's columns into hidden and shown ones and put the shown ones in
 * order. The caller fills the two vectors before the dialog runs, OnInitDialog copies them into
 * the list boxes, and the button and double-click handlers set up in the constructor then work on
 * the boxes alone. OnOK reads the boxes back into the vectors. The column number travels as item
 * data beside its heading, so a step that moves a heading has to move the number too.
 */
#include "lists/HMIProListColSetDlg.h"

IMPLEMENT_DYNAMIC(CHMIProListColSetDlg, CDialog)

CHMIProListColSetDlg::CHMIProListColSetDlg(CWnd* pParent) : CDialog(kTemplate, pParent)
{
    MapCommand(kIdShow, [this] { MoveSelected(m_listAll, m_listShown); });
    MapCommand(kIdHide, [this] { MoveSelected(m_listShown, m_listAll); });
    MapCommand(kIdShowAll, [this] { MoveAll(m_listAll, m_listShown); });
    MapCommand(kIdHideAll, [this] { MoveAll(m_listShown, m_listAll); });
    MapCommand(kIdUp, [this] { MoveShownUp(); });
    MapCommand(kIdDown, [this] { MoveShownDown(); });
    MapNotify(LBN_DBLCLK, kIdHidden, [this] { MoveSelected(m_listAll, m_listShown); });
    MapNotify(LBN_DBLCLK, kIdShown, [this] { MoveSelected(m_listShown, m_listAll); });
}

void CHMIProListColSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdShown, m_listShown);
    DDX_Control(pDX, kIdHidden, m_listAll);
}

BOOL CHMIProListColSetDlg::OnInitDialog()
{
    // The base call runs the data exchange that binds both list boxes, so it has to come before
    // anything touches them.
    CDialog::OnInitDialog();
    auto trimmed = [](CString s) {
        s.Trim();
        return s;
    };
    m_listAll.ResetContent();
    for (const Entry& e : m_arrHidden) {
        const CString h = trimmed(e.second);
        // Headings are compared trimmed and without regard to case, so a hidden " Speed" is left
        // out when "speed" is shown.
        const bool shownToo = std::any_of(m_arrShown.begin(), m_arrShown.end(),
                                          [&](const Entry& s) { return trimmed(s.second).CompareNoCase(h) == 0; });
        if (!shownToo)
            m_listAll.SetItemData(m_listAll.AddString(h), e.first);
    }
    m_listShown.ResetContent();
    for (const Entry& e : m_arrShown)
        m_listShown.SetItemData(m_listShown.AddString(trimmed(e.second)), e.first);
    if (m_listAll.GetCount() > 0)
        m_listAll.SetCurSel(0);
    if (m_listShown.GetCount() > 0)
        m_listShown.SetCurSel(0);
    return TRUE;
}

void CHMIProListColSetDlg::MoveSelected(CListBox& from, CListBox& to)
{
    const int sel = from.GetCurSel();
    if (sel < 0)
        return;
    // Text, data and the entry to select next are all read before DeleteString shifts the indexes:
    // moving C out of A, B, C remembers B, moving B remembers C.
    CString text, next;
    from.GetText(sel, text);
    const DWORD_PTR data = from.GetItemData(sel);
    // What to select in the source afterwards: the entry after, else the first (when the moved
    // one was at index 0 or 1) or the one before
    if (sel + 1 < from.GetCount())
        from.GetText(sel + 1, next);
    else if (sel <= 1 && from.GetCount() > 1)
        from.GetText(0, next);
    else if (sel > 1)
        from.GetText(sel - 1, next);
    if (next == text && from.GetCount() == 1)
        next.Empty();
    const int at = to.AddString(text);
    to.SetItemData(at, data);
    from.DeleteString(UINT(sel));
    to.SetCurSel(at);
    if (!next.IsEmpty())
        from.SelectString(-1, next);
    else
        from.SetCurSel(-1);
}

void CHMIProListColSetDlg::MoveAll(CListBox& from, CListBox& to)
{
    const int sel = from.GetCurSel();
    for (int i = 0; i < from.GetCount(); ++i) {
        CString text;
        from.GetText(i, text);
        const int at = sel >= 0 ? to.InsertString(sel + i, text) : to.AddString(text);
        to.SetItemData(at, from.GetItemData(i));
    }
    from.ResetContent();
}

void CHMIProListColSetDlg::Exchange(CListBox& list, int a, int b)
{
    // The lower entry goes to the upper index and its old copy away, then the other way
    const int lo = std::min(a, b), hi = std::max(a, b);
    CString upper, lower;
    list.GetText(lo, upper);
    list.GetText(hi, lower);
    const DWORD_PTR dUpper = list.GetItemData(lo), dLower = list.GetItemData(hi);
    // Deleting the higher index first keeps lo valid, and inserting at lo first makes hi right
    // again: swapping 0 and 3 of A, B, C, D goes through B, C and D, B, C to D, B, C, A.
    list.DeleteString(UINT(hi));
    list.DeleteString(UINT(lo));
    list.SetItemData(list.InsertString(lo, lower), dLower);
    list.SetItemData(list.InsertString(hi, upper), dUpper);
}

void CHMIProListColSetDlg::MoveShownUp()
{
    const int sel = m_listShown.GetCurSel(), n = m_listShown.GetCount();
    if (sel < 0)
        return;
    // The ends wrap round: with four entries, the one at index 0 changes places with the one at
    // index 3.
    Exchange(m_listShown, sel, sel == 0 ? n - 1 : sel - 1);
    m_listShown.SetCurSel(-1);
}

void CHMIProListColSetDlg::MoveShownDown()
{
    const int sel = m_listShown.GetCurSel(), n = m_listShown.GetCount();
    if (sel < 0)
        return;
    Exchange(m_listShown, sel, sel == n - 1 ? 0 : sel + 1);
    m_listShown.SetCurSel(-1);
}

void CHMIProListColSetDlg::OnOK()
{
    // The boxes are read before CDialog::OnOK ends the dialog. Cancel does not come here, so the
    // vectors then keep what the caller put in.
    UpdateData(TRUE);
    auto read = [](CListBox& list, std::vector<Entry>& out) {
        out.clear();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            out.push_back({list.GetItemData(i), text});
        }
    };
    read(m_listShown, m_arrShown);
    read(m_listAll, m_arrHidden);
    CDialog::OnOK();
}
