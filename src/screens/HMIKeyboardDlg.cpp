/*
 * Runs an on-screen keyboard over one text field and checks the entry before OK may close the
 * dialog. The keys and the user's own typing meet in the edit control, while m_strText holds the
 * text before the dialog opens and again once OK has read it back. The setters prepare that text,
 * OnInitDialog fits the window to the options and starts the timers, and OnOK applies the length,
 * character and history rules in turn. One timer counts down to an automatic close, the other
 * makes the on-screen Shift follow the physical key.
 */
#include "screens/HMIKeyboardDlg.h"

#include "app/Quillmark.h"
#include "platform/win/MessageBox.h"

#include <QGuiApplication>
#include <QWidget>

#include <cctype>
#include <cstring>

IMPLEMENT_DYNAMIC(CHMIKeyBoardDlg, CDialog)

namespace {
constexpr const char* kStringLengthMany = "Please enter at least %1 characters and no more than %2 characters."; // 7701
constexpr const char* kStringLengthOne = "Please enter at least %1 character and no more than %2 characters.";   // 7702
constexpr const char* kStringOnlyAlnum = "The password may contain only alphabetic and numeric characters.";     // 7703
constexpr const char* kStringNeedSpecial = "The password must contain at least one special character.";           // 7704
constexpr const char* kStringNeedDigitOrSpecial = "The password must contain at least one numeric or special character."; // 7705
constexpr const char* kStringInHistory = "The password is too similar to a recently used password.";              // 7706
constexpr const char* kStringNoNonSpace = "The password must contain at least 1 non-space character.";            // 7707
// Filled by Format, hence %s and %d; the length messages are filled by Replace and use %1 and %2.
constexpr const char* kStringCountdown = "%s - Dialog will close in %d seconds";                                  // 7708
constexpr const char* kDigits = "0123456789";

// The last seen state of the physical Shift key, shared by all keyboard dialogs
bool g_lastPhysicalShift = false;
// While set, it stands in for the keyboard query in every keyboard dialog; an empty function
// brings the query back.
std::function<bool()> g_shiftReader;

bool PhysicalShift()
{
    if (g_shiftReader)
        return g_shiftReader();
    // Asks for the state at this moment. keyboardModifiers() would give the state as of the last
    // event received, which can lag behind between timer ticks.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

// The cast matters: isalnum is undefined for a negative char, which bytes above 127 are where char
// is signed.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

CString Upper(CString s)
{
    s.MakeUpper();
    return s;
}
} // namespace

const CString& CHMIKeyBoardDlg::SpecialChars()
{
    // Built once, on first use, from both key layers, so a character added to a layer that is
    // neither letter nor digit counts as special without further changes.
    static const CString set = [] {
        CString s;
        for (const char* layer : {kUnshifted, kShifted})
            for (const char* p = layer; *p; ++p)
                if (!IsAlnum(*p))
                    s += *p;
        return s;
    }();
    return set;
}

void CHMIKeyBoardDlg::SetShiftKeyReader(std::function<bool()> reader) { g_shiftReader = std::move(reader); }

CHMIKeyBoardDlg::CHMIKeyBoardDlg(CWnd* pParent) : CDialog(kTemplate, pParent)
{
    MapCommandRange(kIdFirstKey, kIdFirstKey + kKeyCount - 1, [this](UINT id) { OnKey(id); });
    MapCommand(kIdShiftLeft, [this] { OnShift(); });
    MapCommand(kIdShiftRight, [this] { OnShift(); });
    MapCommand(kIdSpace, [this] { OnSpace(); });
    MapCommand(kIdShowText, [this] { OnShowText(); });
    MapNotify(EN_UPDATE, kIdEdit, [this] { OnTextUpdate(); });
    MapCommand(kIdBackspace, [this] { OnBackspace(); });
    MapCommand(kIdClear, [this] { OnClear(); });
}

// Mode 0 forces upper case and 1 lower case; any other value leaves the text alone.
void CHMIKeyBoardDlg::ApplyCase(CString& text) const
{
    if (m_nCase == 0)
        text.MakeUpper();
    else if (m_nCase == 1)
        text.MakeLower();
}

void CHMIKeyBoardDlg::SetText(const CString& text)
{
    m_strText = text;
    ApplyCase(m_strText);
    if (!m_bAllowSpaces)
        m_strText.Remove(' ');
}

// The stored text goes through SetText again so that it obeys the new mode. What an earlier mode
// changed is lost: "Ab" stored under mode 0 is "AB" and stays so under a mode that keeps case.
void CHMIKeyBoardDlg::SetCaseMode(int mode)
{
    m_nCase = mode;
    SetText(m_strText);
}

void CHMIKeyBoardDlg::SetAllowSpaces(BOOL allow)
{
    m_bAllowSpaces = allow;
    SetText(m_strText);
}

void CHMIKeyBoardDlg::DDV_MinMaxString(CDataExchange* pDX, const CString& value, int nMin, int nMax)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const int len = value.GetLength();
    // A maximum of 0 or less means no upper limit: with nMin 4 and nMax 0, 20 characters pass and
    // 3 do not.
    if (len >= nMin && (nMax <= 0 || len <= nMax))
        return;
    CString message = nMin == 1 ? kStringLengthOne : kStringLengthMany;
    CString n;
    n.Format("%u", unsigned(nMin));
    message.Replace("%1", n);
    n.Format("%u", unsigned(nMax));
    message.Replace("%2", n);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

void CHMIKeyBoardDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kIdSpace, m_btnSpace);
    DDX_Control(pDX, kIdShowText, m_chkShowText);
    DDX_Control(pDX, kIdEdit, m_edit);
    DDX_Control(pDX, kIdShiftRight, m_btnShiftRight);
    DDX_Control(pDX, kIdShiftLeft, m_btnShiftLeft);
    DDX_Text(pDX, kIdEdit, m_strText);
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxString(pDX, m_strText, m_nMinLength, m_nMaxLength);
}

CString CHMIKeyBoardDlg::KeyCaption(int k) const
{
    if (k < 0 || k >= int(kKeyCount))
        return CString();
    const char c = (m_bShift ? kShifted : kUnshifted)[k];
    // Under rule 1 the keys OnKey would refuse are shown blank; they stay in place and can still
    // be pressed.
    if (m_nCharRule == 1 && !IsAlnum(c))
        return CString(" ");
    // A single ampersand in a button caption marks the next character as a shortcut and is not
    // drawn; two show one.
    if (c == '&')
        return CString("&&");
    return CString(c);
}

void CHMIKeyBoardDlg::UpdateCaptions()
{
    for (int k = 0; k < int(kKeyCount); ++k)
        if (CWnd* key = GetDlgItem(int(kIdFirstKey) + k))
            key->SetWindowText(KeyCaption(k));
    const char* shift = m_bShift ? "*SHIFT*" : "SHIFT";
    if (m_btnShiftLeft.GetSafeHwnd())
        m_btnShiftLeft.SetWindowText(shift);
    if (m_btnShiftRight.GetSafeHwnd())
        m_btnShiftRight.SetWindowText(shift);
}

void CHMIKeyBoardDlg::ShowTitle()
{
    if (m_nCloseSeconds > 0) {
        CString title;
        title.Format(kStringCountdown, m_strTitle.GetString(), m_nCloseSeconds);
        SetWindowText(title);
    } else {
        SetWindowText(m_strTitle);
    }
}

BOOL CHMIKeyBoardDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* app = dynamic_cast<CQuillmarkApp*>(AfxGetApp());
    if (app && app->m_fontDefault.GetSafeHandle())
        m_edit.SetFont(&app->m_fontDefault);
    // The Shift keys keep the dialog's own font

    if (!m_bAllowSpaces) {
        m_btnSpace.ShowWindow(SW_HIDE);
        m_btnSpace.EnableWindow(FALSE);
        CRect space, group;
        m_btnSpace.GetWindowRect(&space);
        ScreenToClient(&space);
        if (CWnd* g = GetDlgItem(int(kIdGroup))) {
            g->GetWindowRect(&group);
            ScreenToClient(&group);
            // The distance that brings the group to 6 above the hidden space bar's old top. With
            // the bar at 200 and the group at 230, d is -36: the group lands at 194, the other
            // controls move up by 36 and the dialog loses 36 in height.
            const int d = space.top - group.top - 6;
            for (UINT id : {kIdGroup, kIdEdit, kIdShowText, UINT(IDOK), UINT(IDCANCEL)})
                if (CWnd* c = GetDlgItem(int(id))) {
                    CRect r;
                    c->GetWindowRect(&r);
                    ScreenToClient(&r);
                    r.OffsetRect(0, d);
                    c->MoveWindow(&r);
                }
            // The dialog's client size is fixed from its template, so MoveWindow cannot grow it
            if (QWidget* w = GetWidget())
                w->setFixedSize(w->width(), w->height() + d);
        }
    }

    UpdateCaptions();
    m_chkShowText.SetWindowText(m_strShowTextLabel);
    m_edit.SetWindowText(m_strText);
    m_edit.SetSel(m_strText.GetLength(), m_strText.GetLength());
    m_chkShowText.SetCheck(m_bShowText ? BST_CHECKED : BST_UNCHECKED);

    m_edit.SetPasswordChar('*');
    if (m_nCase == 0)
        m_edit.ModifyStyle(0, ES_UPPERCASE);
    else if (m_nCase == 1)
        m_edit.ModifyStyle(0, ES_LOWERCASE);
    // The same switch as the check box, from the other state, lands on m_bShowText
    m_bShowText = !m_bShowText;
    OnShowText();

    // Only -1 in both leaves the dialog where it is; if either differs, both are used as screen
    // coordinates.
    if (m_nLeft != -1 || m_nTop != -1) {
        CRect w;
        GetWindowRect(&w);
        MoveWindow(m_nLeft, m_nTop, w.Width(), w.Height());
    }

    ShowTitle();
    if (m_nCloseSeconds > 0)
        SetTimer(kCloseTimer, 1000);
    SetTimer(kShiftTimer, 50);
    m_edit.SetReadOnly(m_bReadOnly);
    m_edit.SetFocus();
    // FALSE tells the dialog code that the focus has been set here; TRUE lets it choose the first
    // control, as happens for read-only text.
    return m_bReadOnly ? TRUE : FALSE;
}

BOOL CHMIKeyBoardDlg::ContainsAnyOf(const CString& text, const CString& set) const
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (set.Find(text[i]) >= 0)
            return TRUE;
    return FALSE;
}

// Compares without regard to case and only over the shorter of the two lengths, so one text merely
// has to begin with the other. With "plan" in the list, "PLANT7" is refused (n is 4), and so is
// "Pl" (n is 2). An empty entry is skipped because a comparison over 0 characters would match
// everything.
BOOL CHMIKeyBoardDlg::IsInHistory(const CString& text, const std::vector<CString>& list) const
{
    const CString upper = Upper(text);
    for (const CString& entry : list) {
        if (entry.IsEmpty())
            continue;
        const int n = std::min(entry.GetLength(), text.GetLength());
        if (Upper(entry).Left(n) == upper.Left(n))
            return TRUE;
    }
    return FALSE;
}

void CHMIKeyBoardDlg::OnOK()
{
    // Fails when the length check in DoDataExchange does. That check has already shown its
    // message, so the dialog just stays open.
    if (!UpdateData(TRUE))
        return;
    // The blank test works on a copy, so that spaces inside an allowed text survive it.
    CString trimmed = m_strText;
    trimmed.Remove(' ');
    if (trimmed.IsEmpty()) {
        AfxMessageBox(kStringNoNonSpace, MB_ICONEXCLAMATION);
        return;
    }
    if (!m_bAllowSpaces)
        m_strText.Remove(' ');
    const CString& special = SpecialChars();
    if (m_nCharRule == 1 && ContainsAnyOf(m_strText, special)) {
        AfxMessageBox(kStringOnlyAlnum, MB_ICONEXCLAMATION);
        return;
    }
    if (m_nCharRule == 2 && !ContainsAnyOf(m_strText, special)) {
        AfxMessageBox(kStringNeedSpecial, MB_ICONEXCLAMATION);
        return;
    }
    if (m_nCharRule == 3 && !ContainsAnyOf(m_strText, special) && !ContainsAnyOf(m_strText, kDigits)) {
        AfxMessageBox(kStringNeedDigitOrSpecial, MB_ICONEXCLAMATION);
        return;
    }
    ApplyCase(m_strText);
    if (IsInHistory(m_strText, m_arrHistory)) {
        AfxMessageBox(kStringInHistory, MB_ICONEXCLAMATION);
        return;
    }
    // Puts the final text, with its case and spaces settled, back into the edit, so that control
    // and m_strText agree when the dialog ends.
    UpdateData(FALSE);
    Finish(IDOK);
}

// The way out for OK (IDOK) and for the countdown (IDABORT), which lets the caller tell a timeout
// from a cancel. Both timers stop before the dialog ends. OnCancel repeats these steps but leaves
// the ending to the base class.
void CHMIKeyBoardDlg::Finish(int code)
{
    m_bHasEnded = TRUE;
    KillTimer(kCloseTimer);
    KillTimer(kShiftTimer);
    EndDialog(code);
}

void CHMIKeyBoardDlg::OnCancel()
{
    m_bHasEnded = TRUE;
    KillTimer(kCloseTimer);
    KillTimer(kShiftTimer);
    CDialog::OnCancel();
}

void CHMIKeyBoardDlg::OnKey(UINT nID)
{
    const int k = int(nID) - int(kIdFirstKey);
    if (k < 0 || k >= int(kKeyCount))
        return;
    CString text;
    m_edit.GetWindowText(text);
    const char c = (m_bShift ? kShifted : kUnshifted)[k];
    const bool accepted = m_nCharRule == 0 || m_nCharRule == 2 || IsAlnum(c);
    // A maximum of 0 means no limit. With a maximum of 8, a key pressed at 7 characters is added
    // and one pressed at 8 is dropped; the text is written back either way, which moves the caret
    // to the end.
    if (accepted && (text.GetLength() < m_nMaxLength || m_nMaxLength == 0))
        text += c;
    m_edit.SetWindowText(text);
    m_edit.SetSel(text.GetLength(), text.GetLength());
}

void CHMIKeyBoardDlg::OnSpace()
{
    CString text;
    m_edit.GetWindowText(text);
    text += ' ';
    m_edit.SetWindowText(text);
    m_edit.SetSel(text.GetLength(), text.GetLength());
}

void CHMIKeyBoardDlg::OnBackspace()
{
    CString text;
    m_edit.GetWindowText(text);
    if (text.IsEmpty())
        return;
    // Takes the last character, wherever the caret stands.
    text = text.Left(text.GetLength() - 1);
    m_edit.SetWindowText(text);
    m_edit.SetSel(text.GetLength(), text.GetLength());
}

void CHMIKeyBoardDlg::OnClear() { m_edit.SetWindowText(""); }

// Typing straight into the edit does not pass through OnKey, so the space and character rules are
// applied to the edit's content here.
void CHMIKeyBoardDlg::OnTextUpdate()
{
    if (!m_edit.GetSafeHwnd())
        return;
    CString text;
    m_edit.GetWindowText(text);
    bool changed = false;
    if (!m_bAllowSpaces && text.Find(' ') >= 0) {
        text.Remove(' ');
        changed = true;
    }
    if (m_nCharRule == 1) {
        const CString& special = SpecialChars();
        for (int i = 0; i < text.GetLength(); ++i)
            if (special.Find(text[i]) >= 0) {
                text.Delete(i, 1);
                changed = true;
                break;
            }
    }
    // Writing back only after a change leaves the caret alone during ordinary typing in the middle
    // of the text.
    if (changed) {
        m_edit.SetWindowText(text);
        m_edit.SetSel(text.GetLength(), text.GetLength());
    }
}

void CHMIKeyBoardDlg::OnShift()
{
    m_bShift = !m_bShift;
    UpdateCaptions();
}

// Flips the state first and then applies it, so a caller that wants a given state must set the
// opposite beforehand, as OnInitDialog does. The style bit and the mask character change together;
// a mask character of 0 shows plain text.
void CHMIKeyBoardDlg::OnShowText()
{
    m_bShowText = !m_bShowText;
    if (m_bShowText) {
        m_edit.ModifyStyle(ES_PASSWORD, 0);
        m_edit.SetPasswordChar(0);
    } else {
        m_edit.ModifyStyle(0, ES_PASSWORD);
        m_edit.SetPasswordChar('*');
    }
    m_edit.Invalidate();
}

void CHMIKeyBoardDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kCloseTimer) {
        // Started with 3, the title shows 3, then 2 and 1 after the first two ticks, and the third
        // tick ends the dialog with IDABORT.
        --m_nCloseSeconds;
        if (m_nCloseSeconds > 0) {
            ShowTitle();
        } else {
            KillTimer(kCloseTimer);
            Finish(IDABORT);
        }
    } else if (nIDEvent == kShiftTimer) {
        const bool down = PhysicalShift();
        // Acts only when the physical key has changed since the last tick. A Shift clicked on the
        // screen therefore stays on while the real key is up, and holding the real key does not
        // toggle it every 50 ms. If the on-screen Shift is already on, pressing the real key
        // changes nothing and releasing it turns Shift off.
        if ((down && !g_lastPhysicalShift && !m_bShift) || (!down && g_lastPhysicalShift && m_bShift))
            OnShift();
        g_lastPhysicalShift = down;
    }
    CDialog::OnTimer(nIDEvent);
}
