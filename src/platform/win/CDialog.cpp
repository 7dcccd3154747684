/*
 * Builds dialog windows from resource templates, runs them modal or modeless, and moves values
 * between controls and members. DoModal and Create both load a template, let CreateFromTemplate
 * make the window and its controls, then send WM_INITDIALOG, which leads to OnInitDialog and the
 * first UpdateData. Enter, Escape and the close box become WM_COMMAND with IDOK or IDCANCEL, which
 * OnCommand turns into OnOK or OnCancel and so into EndDialog. The DDX_ and DDV_ functions share a
 * CDataExchange, and a failed check leaves them by an exception that UpdateData turns into FALSE.
 */
#include "platform/win/CDialog.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/FontMap.h"
#include "platform/win/CWinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/MessageBox.h"

#include "platform/win/Res.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cstdio>
#include <cstdlib>

QWidget* QmCreateControlWidget(const char* cls, DWORD style, QWidget* parent);

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

// The dialog's widget: accept and reject (Enter on no default button, Escape) become IDOK
// and IDCANCEL commands, as the dialog manager makes them.
class QmDialogHost : public QDialog {
public:
    explicit QmDialogHost(QWidget* parent) : QDialog(parent) {}
    // Neither override calls QDialog's own version, so Qt does not close the dialog by itself;
    // whether it ends is up to the handler of the command.
    void accept() override { Command(IDOK); }
    void reject() override { Command(IDCANCEL); }

private:
    void Command(int id)
    {
        if (CWnd* w = CWnd::FromWidget(this))
            w->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0);
    }
};

// What one control word of a template stands for: the class name given to QmCreateControlWidget,
// the styles the control starts with, and a factory for its wrapper, which the caller then owns.
struct Kind {
    const char* name;
    const char* cls;
    DWORD style;
    CWnd* (*make)();
};
// The static_cast gives the lambdas one common return type, without which they would not convert
// to the make pointer. A template item whose word is not in this table gets no control.
const Kind kKinds[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, [] { return static_cast<CWnd*>(new CStatic); }},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, [] { return static_cast<CWnd*>(new CStatic); }},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, [] { return static_cast<CWnd*>(new CStatic); }},
    {"ICON", "STATIC", SS_ICON, [] { return static_cast<CWnd*>(new CStatic); }},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, [] { return static_cast<CWnd*>(new CEdit); }},
    {"COMBOBOX", "COMBOBOX", WS_TABSTOP, [] { return static_cast<CWnd*>(new CComboBox); }},
    {"LISTBOX", "LISTBOX", WS_BORDER, [] { return static_cast<CWnd*>(new CListBox); }},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, [] { return static_cast<CWnd*>(new CButton); }},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, [] { return static_cast<CWnd*>(new CButton); }},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, [] { return static_cast<CWnd*>(new CButton); }},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, [] { return static_cast<CWnd*>(new CButton); }},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON, [] { return static_cast<CWnd*>(new CButton); }},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, [] { return static_cast<CWnd*>(new CButton); }},
    {"PROGRESS", "msctls_progress32", WS_BORDER, [] { return static_cast<CWnd*>(new CProgressCtrl); }},
    {"DATETIMEPICKER", "SysDateTimePick32", WS_TABSTOP, [] { return static_cast<CWnd*>(new CDateTimeCtrl); }},
    {"LISTVIEW", "SysListView32", WS_BORDER | WS_TABSTOP, [] { return static_cast<CWnd*>(new CListCtrl); }},
};

// A control of a template gets its widget here rather than through Create, since the dialog
// lays it out itself.
class TemplateControl {
public:
    static void Bind(CWnd* wnd, QWidget* w, DWORD style, int id)
    {
        wnd->Attach(w);
        // Clears every style bit before setting the new ones, so nothing of the wrapper's earlier
        // style is left.
        wnd->ModifyStyle(~0u, style | WS_CHILD);
        wnd->SetDlgCtrlID(id);
    }
};

} // namespace

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog()
{
    // By now the derived part of the object is gone, so messages sent during this call reach
    // CDialog's own versions and no overrides of a derived class.
    if (m_hWnd)
        DestroyWindow();
    // the controls go before the dialog's widget, which deletes their widgets
    for (auto& c : m_controls)
        c->Detach();
    m_controls.clear();
}

CSize CDialog::BaseUnitsFor(const CString& face, int points)
{
    // The classic dialog font's own units at 96 dots per inch
    if (face.CompareNoCase("MS Sans Serif") == 0 && points == 8)
        return CSize(6, 13);
    if (face.CompareNoCase("MS Sans Serif") == 0 && points == 10)
        return CSize(7, 16);
    // Other fonts: the average width of the letters and the height of the mapped face
    LOGFONT lf{};
    // Points to pixels at 96 per inch: 8 points give 10.67, rounded to 11. The minus sign asks for
    // that character height rather than the height of the whole cell.
    lf.lfHeight = -MulDiv(points, 96, 72);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.GetString());
    QFontMetrics fm(FontFromLogFont(lf));
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The string has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it. A width of 330 gives 12, then 13 / 2 = 6.
    return CSize((width / 26 + 1) / 2, fm.height());
}

void CDialog::MapDialogRect(LPRECT r) const
{
    if (!r)
        return;
    // With base units of 6 x 13, the point (7, 7) becomes 10.5 and 11.375 and is rounded to (11,
    // 11). The rectangle is converted in place.
    r->left = MulDiv(r->left, m_baseUnits.cx, 4);
    r->right = MulDiv(r->right, m_baseUnits.cx, 4);
    r->top = MulDiv(r->top, m_baseUnits.cy, 8);
    r->bottom = MulDiv(r->bottom, m_baseUnits.cy, 8);
}

BOOL CDialog::CreateFromTemplate(const res::DialogTemplate& t, CWnd* pParentWnd)
{
    if (m_hWnd || !qApp)
        return FALSE;
    // Controls of an earlier DoModal lost their widgets with its window
    for (auto& c : m_controls)
        c->Detach();
    m_controls.clear();
    // Without a parent, the dialog belongs to the window in front (the frame that opened it, a
    // dialog waiting under it), so that the window manager keeps it above that window
    CWnd* owner = pParentWnd == this ? nullptr : pParentWnd;
    QWidget* ownerWidget = win::ModalOwner(owner);
    if (ownerWidget && CWnd::FromWidget(ownerWidget, false) == this)
        ownerWidget = nullptr;
    auto* dlg = new QmDialogHost(ownerWidget);
    DWORD style = 0, exStyle = 0;
    for (const CString& s : t.styles)
        StyleFromName(s, &style, &exStyle);
    AttachOwned(dlg);
    // WS_VISIBLE is left out because the window is not on screen yet; DoModal and Create show it
    // only after WM_INITDIALOG.
    SetStyleBits(style & ~(WS_VISIBLE | WS_CHILD), exStyle);
    ApplyWindowFlags();

    // Must come before any size is converted below, and replaces the units of an earlier template
    // for MapDialogRect too.
    m_baseUnits = BaseUnitsFor(t.fontFace, t.fontPoints);
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(t.fontPoints, 96, 72);
    lf.lfWeight = 400;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t.fontFace.GetString());
    // The font is a member because the controls are given its address further down; one left from
    // an earlier run is released first.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    dlg->setFont(FontFromLogFont(lf));
    SetWindowText(t.caption);

    // A template of 200 x 100 units at 6 x 13 gives a client area of 300 x 163 pixels, which the
    // user cannot resize.
    dlg->setFixedSize(MulDiv(t.cx, m_baseUnits.cx, 4), MulDiv(t.cy, m_baseUnits.cy, 8));

    for (const res::DialogItem& item : t.items) {
        const Kind* kind = nullptr;
        for (const Kind& k : kKinds)
            if (item.kind == k.name)
                kind = &k;
        if (!kind)
            continue;
        DWORD cstyle = kind->style | WS_VISIBLE, cex = 0;
        for (size_t si = 0; si < item.styles.size(); ++si) {
            // "NOT WS_VISIBLE" takes a default style away, as in resource scripts
            bool remove = item.styles[si] == "NOT" && si + 1 < item.styles.size();
            // After "NOT" the index moves on to the next entry, so that its name is not added
            // again as a style of its own. A "NOT" at the very end has nothing to remove and is
            // looked up like a name.
            const CString& name = remove ? item.styles[++si] : item.styles[si];
            DWORD bits = 0, exBits = 0;
            // An unknown name is only logged; the control is still made with its other styles.
            if (!StyleFromName(name, &bits, &exBits))
                qWarning("dialog %u: control %d: unknown style %s", t.id, item.id, name.GetString());
            if (remove)
                cstyle &= ~bits, cex &= ~exBits;
            else
                cstyle |= bits, cex |= exBits;
        }
        QWidget* w = QmCreateControlWidget(kind->cls, cstyle, dlg);
        std::unique_ptr<CWnd> wnd(kind->make());
        // WS_VISIBLE is held back here and set again at the end of the loop, once the control has
        // its text, font and place.
        TemplateControl::Bind(wnd.get(), w, cstyle & ~WS_VISIBLE, item.id);
        wnd->ModifyStyleEx(0, cex);
        wnd->SetFont(&m_font, FALSE);
        // The dialog manager converts position and size each on its own (not the corners)
        CRect r(MulDiv(item.x, m_baseUnits.cx, 4), MulDiv(item.y, m_baseUnits.cy, 8), 0, 0);
        // At a base width of 6, x = 5 and cx = 5 each give 7.5, rounded to 8, so the right edge is
        // 16. Converting the corner 10 instead would give 15.
        r.right = r.left + MulDiv(item.cx, m_baseUnits.cx, 4);
        r.bottom = r.top + MulDiv(item.cy, m_baseUnits.cy, 8);
        if (CString(kind->name) == "ICON") {
            // For an icon the item's text holds the number of the resource. Text that is no number
            // gives 0, and without such an icon the control keeps the template's size and stays
            // empty.
            UINT iconId = UINT(std::strtoul(item.text, nullptr, 10));
            if (auto* l = qobject_cast<QLabel*>(w); l && res::Exists(res::Kind::Icon, iconId)) {
                QImage img = res::Icon(iconId);
                l->setPixmap(QPixmap::fromImage(img));
                r.right = r.left + img.width(); // an icon control takes the icon's size
                r.bottom = r.top + img.height();
            }
        } else {
            wnd->SetWindowText(item.text);
        }
        // With a base height of 13 the edit part is at most 20 + 2 = 22 pixels high, however tall
        // the list in the template; a smaller template height is kept.
        if (CString(kind->name) == "COMBOBOX") {
            // The template height includes the drop-down list; the control shows its edit part
            r.bottom = r.top + std::min(r.Height(), MulDiv(12, m_baseUnits.cy, 8) + 2);
            w->setProperty("qm_list_height", r.Height());
        }
        w->setGeometry(r.left, r.top, r.Width(), r.Height());
        // The widget was made from the style bits, but its enabled state is set here explicitly,
        // which SetInitialFocus relies on to pass over it.
        if (cstyle & WS_DISABLED)
            w->setEnabled(false);
        if (qobject_cast<QGroupBox*>(w) || (kind->cls == CString("STATIC") && (cstyle & SS_TYPEMASK) >= SS_BLACKFRAME &&
                                              (cstyle & SS_TYPEMASK) != SS_ICON))
            w->lower(); // frames and group boxes lie behind the controls they surround
        if (cstyle & WS_VISIBLE)
            wnd->ModifyStyle(0, WS_VISIBLE); // shown with the dialog
        else
            w->hide(); // stays hidden when the dialog shows
        // The dialog owns the wrappers from here on and keeps them in template order, the order in
        // which SetInitialFocus looks for a control.
        m_controls.push_back(std::move(wnd));
    }
    return TRUE;
}

void CDialog::SetInitialFocus()
{
    for (auto& c : m_controls) {
        QWidget* w = c->GetWidget();
        // Visibility is not asked for, since the dialog itself is still hidden when this runs.
        // Static texts and group boxes drop out because their default styles lack WS_TABSTOP.
        if (w && w->isEnabled() && (c->GetStyle() & WS_TABSTOP)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->selectAll();
            return;
        }
    }
}

// Returns what was given to EndDialog, or -1 when the dialog is open already, its template cannot
// be loaded or its window cannot be made. The window is destroyed before the return, but the
// object remains, so members can still be read and DoModal called again.
INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    const res::DialogTemplate* t = nullptr;
    try {
        t = &res::Dialog(m_nIDTemplate);
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        return -1;
    }
    if (!CreateFromTemplate(*t, m_pParentWnd))
        return -1;
    // The state of an earlier run is reset, and the loop made known, before WM_INITDIALOG, because
    // OnInitDialog may already call EndDialog.
    m_bEnded = false;
    m_nModalResult = -1;
    win::ModalLoop loop("the dialog \"" + t->caption + "\"");
    m_pLoop = &loop;
    GetWidget()->setWindowModality(Qt::ApplicationModal);
    // Centred before its initialisation, as a dialog is placed when it is made; a dialog that
    // moves itself there keeps its place, one that only resizes is centred again
    CenterWindow();
    const QPoint placed = GetWidget()->pos();
    // FALSE from OnInitDialog means that it has set the focus itself, which is then left alone.
    if (SendMessage(WM_INITDIALOG, 0, 0))
        SetInitialFocus();
    // If OnInitDialog already ended the dialog, this is its result, and the dialog is neither
    // shown nor waited for.
    int result = m_nModalResult;
    if (!m_bEnded) {
        if (GetWidget()->pos() == placed)
            CenterWindow();
        LinkToOwner(GetWidget());
        GetWidget()->show();
        GetWidget()->raise();
        ActivateNow(GetWidget());
        result = loop.Run(this);
    }
    // The loop is a local object, so the pointer must not outlive this call; an EndDialog after it
    // takes the modeless path.
    m_pLoop = nullptr;
    if (m_hWnd)
        DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    const res::DialogTemplate* t = nullptr;
    try {
        t = &res::Dialog(nIDTemplate);
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        return FALSE;
    }
    if (!CreateFromTemplate(*t, pParentWnd))
        return FALSE;
    if (SendMessage(WM_INITDIALOG, 0, 0))
        SetInitialFocus();
    // OnInitDialog may have destroyed the window, hence the test of the handle here and in the
    // result.
    if (t->HasStyle("WS_VISIBLE") && m_hWnd)
        ShowWindow(SW_SHOW);
    return m_hWnd != nullptr;
}

// Handles Escape only when the key went to a widget whose top-level window is this dialog; a key
// meant for another window is left to the base class. TRUE reports the key as used up.
BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_ESCAPE || !GetWidget())
        return CWnd::PreTranslateMessage(pMsg);
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    if (!target || !target->GetWidget() || target->GetWidget()->window() != GetWidget())
        return CWnd::PreTranslateMessage(pMsg);
    SendMessage(WM_COMMAND, MAKEWPARAM(WORD(IDCANCEL), BN_CLICKED), 0);
    return TRUE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer of OnInitDialog travels back as the result of SendMessage, where DoModal and
    // Create use it to decide about the focus.
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

// Does not destroy anything. A modal dialog leaves its loop and DoModal destroys the window; a
// modeless one is just hidden and keeps its window until someone destroys it.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    if (m_pLoop)
        m_pLoop->End(nResult);
    else if (GetWidget())
        GetWidget()->hide();
}

BOOL CDialog::OnInitDialog()
{
    // Fills the controls from the members. An override that does not call this version has to do
    // the exchange itself.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed check has already told the user and moved the focus, so the dialog simply stays
    // open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Goes through WM_COMMAND rather than calling OnCancel, so the close box takes the same path as
// the Cancel button, including any handler that comes first in OnCommand.
void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class is asked first; a command it reports as handled does not reach OnOK or
    // OnCancel.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    if (code != BN_CLICKED)
        return FALSE;
    if (id == UINT(IDOK)) {
        // A disabled OK button cannot be pressed, by Enter either
        CWnd* ok = GetDlgItem(IDOK);
        // TRUE stops the command here, so that nobody else treats it as open.
        if (ok && !ok->IsWindowEnabled())
            return TRUE;
        OnOK();
        return TRUE;
    }
    if (id == UINT(IDCANCEL)) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

// TRUE copies controls to members, FALSE members to controls. The exchange stops at the first
// failure, so fields handled before it keep their new values. Only CUserException is caught; other
// exceptions pass on to the caller.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

// --- data exchange -------------------------------------------------------------------------

CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    // Remembered even if no such control exists, because Fail uses it to find the control that the
    // focus goes to.
    m_idLastControl = nIDC;
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_pDlgWnd)
        if (CWnd* c = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            c->SetFocus();
            if (auto* e = qobject_cast<QLineEdit*>(c->GetWidget()))
                e->selectAll();
        }
    // Thrown in either direction and with or without a control to focus, so code after a call of
    // Fail never runs.
    throw CUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // DoDataExchange runs on each UpdateData, but a member can be bound to its control only once;
    // later calls end here.
    if (rControl.m_hWnd)
        return;
    pDX->PrepareCtrl(nIDC);
    rControl.SubclassDlgItem(UINT(nIDC), pDX->m_pDlgWnd);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (!c)
        return;
    // When the control is missing, the value has been left untouched above; the other exchange
    // functions keep the same rule.
    if (pDX->m_bSaveAndValidate)
        c->GetWindowText(value);
    else
        c->SetWindowText(value);
}

// Common body of the numeric DDX_Text overloads; T selects the conversion and fmt must fit T.
// Blanks around the number are accepted, so " 42 " gives 42, while an empty field or "4x" fails.
template <class T>
static void TextNumber(CDataExchange* pDX, int nIDC, T& value, const char* fmt, const char* prompt)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate) {
        CString s;
        c->GetWindowText(s);
        s.Trim();
        bool ok = false;
        QString q = ToQString(s);
        if constexpr (std::is_same_v<T, double>)
            value = q.toDouble(&ok);
        else if constexpr (std::is_same_v<T, UINT>)
            value = q.toUInt(&ok);
        else
            value = q.toInt(&ok);
        if (!ok) {
            // The message comes first, since Fail does not return; the focus moves to the field
            // once the message is closed.
            AfxMessageBox(prompt, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else {
        CString s;
        if constexpr (std::is_same_v<T, double>)
            s.Format(fmt, value);
        else
            s.Format(fmt, value);
        c->SetWindowText(s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextNumber(pDX, nIDC, value, "%d", "Please enter an integer."); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextNumber(pDX, nIDC, value, "%u", "Please enter a positive integer."); }
// Fifteen significant digits show 0.1 as 0.1, where seventeen would show 0.10000000000000001.
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextNumber(pDX, nIDC, value, "%.15g", "Please enter a number."); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    auto* b = c ? qobject_cast<QAbstractButton*>(c->GetWidget()) : nullptr;
    if (!b)
        return;
    // Only two states are exchanged: any value other than BST_CHECKED clears the button.
    if (pDX->m_bSaveAndValidate)
        value = b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    else
        b->setChecked(value == BST_CHECKED);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    auto* b = c ? qobject_cast<QComboBox*>(c->GetWidget()) : nullptr;
    if (!b)
        return;
    if (pDX->m_bSaveAndValidate) {
        c->GetWindowText(value);
    } else if (b->isEditable()) {
        b->setEditText(ToQString(value));
    } else {
        // A fixed list can only select what it holds. The first entry that starts with the value
        // is taken, so "Rock" may select "Rock and Roll"; without a match the index is -1 and the
        // selection is cleared.
        int i = b->findText(ToQString(value), Qt::MatchStartsWith);
        b->setCurrentIndex(i);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    auto* b = c ? qobject_cast<QComboBox*>(c->GetWidget()) : nullptr;
    if (!b)
        return;
    // An index of -1 stands for no selection in both directions.
    if (pDX->m_bSaveAndValidate)
        index = b->currentIndex();
    else
        b->setCurrentIndex(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    auto* l = c ? qobject_cast<QListWidget*>(c->GetWidget()) : nullptr;
    if (!l)
        return;
    if (pDX->m_bSaveAndValidate) {
        QListWidgetItem* it = l->currentItem();
        // A list can have a current row that is not selected; that counts as no choice and gives
        // an empty string.
        value = it && it->isSelected() ? FromQString(it->text()) : CString();
    } else {
        auto found = l->findItems(ToQString(value), Qt::MatchStartsWith);
        l->setCurrentRow(found.isEmpty() ? -1 : l->row(found.front()));
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    auto* l = c ? qobject_cast<QListWidget*>(c->GetWidget()) : nullptr;
    if (!l)
        return;
    // As with the string version, a current row that is not selected is reported as -1.
    if (pDX->m_bSaveAndValidate)
        index = l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
    else
        l->setCurrentRow(index);
}

template <class T>
static void DateTimeExchange(CDataExchange* pDX, int nIDC, T& value)
{
    // The wrapper's class is tested here, not the Qt widget, so the control must be a
    // CDateTimeCtrl, as the DATETIMEPICKER entry makes it. Other controls are skipped silently.
    auto* c = dynamic_cast<CDateTimeCtrl*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        return;
    if (pDX->m_bSaveAndValidate)
        c->GetTime(value);
    else if constexpr (std::is_same_v<T, CTime>)
        c->SetTime(&value);
    else
        c->SetTime(value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) { DateTimeExchange(pDX, nIDC, value); }
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) { DateTimeExchange(pDX, nIDC, value); }

// Call it right after the DDX_Text of the same field: Fail puts the focus on the last control
// prepared. With a limit of 10, ten characters pass and eleven are refused. Nothing is checked
// when the controls are being filled.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString s;
        s.Format("Please enter no more than %d characters.", nChars);
        AfxMessageBox(s, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
