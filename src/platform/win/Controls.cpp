/*
 * Carries out the calls of Windows-style controls on Qt widgets. QmCreateControlWidget turns a
 * window class name and style bits into a wired widget, and the CreateWidget overrides here go
 * through it. Qt signals travel back through Notify as WM_COMMAND codes, offered to the control
 * first and then to its parent, while QuietScope keeps changes made by the program from looking
 * like the operator's. An edit that routes its input receives keys, clicks and paints as messages,
 * and CEdit::DefWindowProc returns the unhandled ones to QmEditWidget, which still holds the Qt
 * event. Methods look their widget up by cast and do nothing or report failure without one.
 */
#include "platform/win/Controls.h"

#include "platform/codepage/CodePage.h"
#include "platform/win/CWinApp.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ListCtrl.h"
#include "platform/win/OpaqueImage.h"
#include "platform/win/WndBridge.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/gdiplus/SysColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <cstring>
#include <limits>

// Gives the control classes their run-time class information with CWnd as the base, which the
// framework's IsKindOf checks rely on.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL StyleFromName(const char* name, DWORD* pStyle, DWORD* pExStyle)
{
    // One style name with its bits; ex tells whether they belong to the extended style word, which
    // is kept apart from the ordinary one.
    struct Entry {
        const char* name;
        DWORD value;
        bool ex;
    };
    // Numbers of the two style words may coincide, so a wrong ex flag would set an unrelated
    // style. The LVS_ entries carry their values as literals.
    static const Entry table[] = {
        {"WS_POPUP", WS_POPUP, false},           {"WS_CHILD", WS_CHILD, false},
        {"WS_VISIBLE", WS_VISIBLE, false},       {"WS_DISABLED", WS_DISABLED, false},
        {"WS_CAPTION", WS_CAPTION, false},       {"WS_BORDER", WS_BORDER, false},
        {"WS_DLGFRAME", WS_DLGFRAME, false},     {"WS_VSCROLL", WS_VSCROLL, false},
        {"WS_HSCROLL", WS_HSCROLL, false},       {"WS_SYSMENU", WS_SYSMENU, false},
        {"WS_THICKFRAME", WS_THICKFRAME, false}, {"WS_GROUP", WS_GROUP, false},
        {"WS_TABSTOP", WS_TABSTOP, false},       {"WS_MINIMIZEBOX", WS_MINIMIZEBOX, false},
        {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX, false}, {"DS_MODALFRAME", DS_MODALFRAME, false},
        {"DS_SETFONT", DS_SETFONT, false},       {"DS_CENTER", DS_CENTER, false},
        {"SS_LEFT", SS_LEFT, false},             {"SS_CENTER", SS_CENTER, false},
        {"SS_RIGHT", SS_RIGHT, false},           {"SS_ICON", SS_ICON, false},
        {"SS_BLACKFRAME", SS_BLACKFRAME, false}, {"SS_ETCHEDHORZ", SS_ETCHEDHORZ, false},
        {"SS_ETCHEDVERT", SS_ETCHEDVERT, false}, {"SS_ETCHEDFRAME", SS_ETCHEDFRAME, false},
        {"SS_NOPREFIX", SS_NOPREFIX, false},     {"SS_NOTIFY", SS_NOTIFY, false},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON, false}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON, false},
        {"BS_CHECKBOX", BS_CHECKBOX, false},     {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX, false},
        {"BS_RADIOBUTTON", BS_RADIOBUTTON, false}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON, false},
        {"BS_GROUPBOX", BS_GROUPBOX, false},     {"ES_LEFT", ES_LEFT, false},
        {"ES_CENTER", ES_CENTER, false},         {"ES_RIGHT", ES_RIGHT, false},
        {"ES_MULTILINE", ES_MULTILINE, false},   {"ES_UPPERCASE", ES_UPPERCASE, false},
        {"ES_LOWERCASE", ES_LOWERCASE, false},   {"ES_PASSWORD", ES_PASSWORD, false},
        {"ES_AUTOVSCROLL", ES_AUTOVSCROLL, false}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL, false},
        {"ES_READONLY", ES_READONLY, false},     {"ES_NUMBER", ES_NUMBER, false},
        {"LBS_NOTIFY", LBS_NOTIFY, false},       {"LBS_SORT", LBS_SORT, false},
        {"LBS_MULTIPLESEL", LBS_MULTIPLESEL, false}, {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED, false},
        {"LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE, false}, {"LBS_HASSTRINGS", LBS_HASSTRINGS, false},
        {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT, false}, {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL, false},
        {"CBS_SIMPLE", CBS_SIMPLE, false},       {"CBS_DROPDOWN", CBS_DROPDOWN, false},
        {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST, false}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL, false},
        {"CBS_SORT", CBS_SORT, false},           {"DTS_SHORTDATEFORMAT", DTS_SHORTDATEFORMAT, false},
        {"DTS_UPDOWN", DTS_UPDOWN, false},       {"DTS_SHOWNONE", DTS_SHOWNONE, false},
        {"DTS_LONGDATEFORMAT", DTS_LONGDATEFORMAT, false}, {"DTS_TIMEFORMAT", DTS_TIMEFORMAT, false},           {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE, true},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE, true}, {"WS_EX_TOPMOST", WS_EX_TOPMOST, true},
        {"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP, true}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS, false},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN, false}, {"BS_OWNERDRAW", BS_OWNERDRAW, false},
        {"BS_FLAT", BS_FLAT, false},             {"LVS_REPORT", 0x1, false},
        {"LVS_SINGLESEL", 0x4, false},           {"LVS_SHOWSELALWAYS", 0x8, false},
        {"LVS_EDITLABELS", 0x200, false},        {"LVS_OWNERDRAWFIXED", 0x400, false},
        {"LVS_NOCOLUMNHEADER", 0x4000, false},   {"LVS_NOSORTHEADER", 0x8000, false},
    };
    // The match is exact, case included. Names that stand for zero, such as SS_LEFT, still give
    // TRUE although they add no bit.
    for (const Entry& e : table)
        if (std::strcmp(e.name, name) == 0) {
            // The bits are added to what the caller already has, so both words must be initialised
            // beforehand: WS_CHILD followed by WS_VISIBLE leaves both bits set.
            if (e.ex)
                *pExStyle |= e.value;
            else
                *pStyle |= e.value;
            return TRUE;
        }
    // An unknown name leaves both words as they were, and the caller learns of it from the result
    // alone.
    return FALSE;
}

namespace {

// True while a QuietScope is open on the widget. A widget that has had no scope has no such
// property, and the missing value reads as false.
bool Quiet(const QWidget* w) { return w->property("qm_quiet").toBool(); }

// Marks a widget while the program changes it, so that the signal handlers which ask Quiet send no
// notification. The mark is a plain flag and not a counter: a second scope on the same widget
// would clear it when it closes, before the outer one ends, so scopes must not be nested.
struct QuietScope {
    QWidget* w;
    explicit QuietScope(QWidget* widget) : w(widget) { w->setProperty("qm_quiet", true); }
    ~QuietScope() { w->setProperty("qm_quiet", false); }
};

// Sends a control's notification code as WM_COMMAND. A widget not attached to a CWnd has nobody to
// tell and is passed over, which covers signals emitted before the attachment.
void Notify(QWidget* w, UINT code)
{
    CWnd* ctrl = CWnd::FromWidget(w);
    if (!ctrl)
        return;
    // WM_COMMAND packs two numbers in one: the control's ID in the low word and the notification
    // code in the high word.
    const WPARAM wp = MAKEWPARAM(WORD(ctrl->GetDlgCtrlID()), WORD(code));
    // Offered to the control itself first (the framework's reflection): a class that handles
    // its own notification consumes it
    HWND self = ctrl->m_hWnd;
    // The handler may destroy the control it belongs to. The handle copied beforehand is therefore
    // tested before ctrl is touched again, and a vanished control notifies no parent.
    if (ctrl->Dispatch(OCM_COMMAND, wp, LPARAM(self)) || !IsWindow(self))
        return;
    CWnd* parent = ctrl->GetParent();
    if (parent)
        parent->SendMessage(WM_COMMAND, wp, LPARAM(ctrl->m_hWnd));
}

// Hands the painting and sizing of an owner-drawn list box's items to its CListBox
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The delegate is a child of the list and is deleted with it, so m_list stays valid for the
    // delegate's life.
    OwnerDrawDelegate(QListWidget* list, bool variable) : QStyledItemDelegate(list), m_list(list), m_variable(variable) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Looked up at each paint and not kept, because the CWnd can be attached after the widget
        // is made or detached before it goes. Without a CListBox the item is painted as an
        // ordinary Qt item.
        auto* box = dynamic_cast<CListBox*>(CWnd::FromWidget(m_list));
        if (!box) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect r = option.rect;
        // The item is drawn into an image of its own size first. An empty rectangle is widened to
        // 1 by 1, since a painter cannot work on a null image.
        QImage img(r.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            CDC dc(&img);
            // DrawItem expects the list's coordinates while the image starts at 0,0. The shifted
            // origin joins the two: for an item whose top is 40, drawing at y 40 lands in image
            // row 0.
            dc.SetViewportOrg(-r.left(), -r.top());
            if (CFont* f = box->GetFont())
                dc.SelectObject(f); // the control's font is in the device context, as under Windows
            // The owner's drawing code reads its whole situation from this structure, so Qt's
            // state flags are translated to the ODS_ bits. The action is the same for any repaint:
            // the entire item.
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_LISTBOX;
            dis.CtlID = UINT(box->GetDlgCtrlID());
            dis.itemID = UINT(index.row());
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                            ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0) |
                            ((option.state & QStyle::State_Enabled) ? 0 : ODS_DISABLED);
            dis.hwndItem = box->m_hWnd;
            // hDC holds a pointer to the CDC object, and it is valid during the DrawItem call
            // alone.
            dis.hDC = &dc;
            // QRect's right and bottom are the last pixels inside, whereas a RECT's lie one past
            // them. An item at left 0 with width 100 has right() 99 and so gets 100 here.
            dis.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            dis.itemData = box->GetItemData(index.row());
            box->DrawItem(&dis);
            // The device context lets go of the image, and the block ends its life, before the
            // image itself is painted onto the list.
            dc.Detach();
        }
        DrawOpaqueImage(*painter, r.topLeft(), img);
    }

    // Gives the item's size in three steps: a height stored by SetItemHeight, otherwise the answer
    // of the box's MeasureItem, and without a CListBox Qt's own size.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* box = dynamic_cast<CListBox*>(CWnd::FromWidget(m_list));
        if (!box)
            return QStyledItemDelegate::sizeHint(option, index);
        // A height the owner set with SetItemHeight stands until the entry goes
        const QVariant set = index.data(Qt::SizeHintRole);
        if (set.isValid())
            return set.toSize();
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = UINT(box->GetDlgCtrlID());
        // With the fixed style one height serves the whole list, so item 0 is named whatever row
        // Qt asks about; the variable style names the real row.
        mis.itemID = m_variable ? UINT(index.row()) : 0;
        mis.itemWidth = UINT(m_list->viewport()->width());
        // Filled in before the call, so a MeasureItem that does nothing, as the one in CListBox,
        // leaves a height of one line of the font.
        mis.itemHeight = UINT(QFontMetrics(m_list->font()).height());
        mis.itemData = box->GetItemData(index.row());
        box->MeasureItem(&mis);
        return QSize(int(mis.itemWidth), int(mis.itemHeight));
    }

private:
    QListWidget* m_list;
    bool m_variable;
};

// Hands the wheel over a list box to its CWnd first (WM_MOUSEWHEEL, one message per wheel event
// whatever its distance); Qt scrolls only when the handler leaves it unhandled.
class ListWheelFilter : public QObject {
public:
    ListWheelFilter(QListWidget* list) : QObject(list), m_list(list) {}

protected:
    // A true result stops the event, so a wheel message that was answered with a nonzero value
    // does not scroll the list as well.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* e = static_cast<QWheelEvent*>(event);
        const int delta = e->angleDelta().y();
        CWnd* w = CWnd::FromWidget(m_list);
        // A zero vertical distance means a purely horizontal movement, for which WM_MOUSEWHEEL has
        // no meaning; Qt keeps it.
        if (!w || delta == 0)
            return false;
        const QPoint g = e->globalPosition().toPoint();
        // Flags go in the low word and the signed distance in the high word. The cast to short
        // keeps the sign in 16 bits: -120 becomes 0xFF88, which the receiver reads back as -120.
        // The position beside it is in screen coordinates, as this message requires.
        const WPARAM wp = MAKEWPARAM(WORD(QtMouseFlags(e->buttons(), e->modifiers())), WORD(short(delta)));
        return w->SendMessage(WM_MOUSEWHEEL, wp, MAKELPARAM(WORD(short(g.x())), WORD(short(g.y())))) != 0;
    }

private:
    QListWidget* m_list;
};

} // namespace

// A three-state check box: the automatic one steps through unchecked, checked and indeterminate
// as Windows' does; the other one changes only when its owner sets it.
class QmThreeStateBox : public QCheckBox {
public:
    // Tristate is needed in both kinds, because GetCheck and SetCheck use it to recognise a box
    // that can be indeterminate.
    QmThreeStateBox(QWidget* parent, bool automatic) : QCheckBox(parent), m_bAuto(automatic) { setTristate(true); }

protected:
    // Called by Qt for a click. When m_bAuto is false the state stays as it is, yet Qt still emits
    // clicked, so the owner receives BN_CLICKED and can set the state it wants.
    void nextCheckState() override
    {
        if (m_bAuto)
            setCheckState(checkState() == Qt::Unchecked ? Qt::Checked
                          : checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    }

private:
    bool m_bAuto;
};

// A radio button (Qt's own, under a name of ours so that the button class can find it)
class QmRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
};

// The line edit of every EDIT control. For a CEdit that routes its messages it turns Qt's
// events into the edit's messages and holds the standard edit's answers to them.
class QmEditWidget : public QLineEdit {
public:
    explicit QmEditWidget(QWidget* parent) : QLineEdit(parent) { setProperty("qm_focus_message", true); }

    // Gives the CEdit that wants the edit's events as messages, or null when they are to stay with
    // Qt. It is asked anew for every event, since the attachment can change during the widget's
    // life.
    CEdit* Routed() const
    {
        auto* e = dynamic_cast<CEdit*>(CWnd::FromWidget(this));
        return e && e->RoutesInputMessages() ? e : nullptr;
    }
    // A routed edit keeps its limit in the property, because Qt's maxLength would also cut texts
    // set by the program. Without the property maxLength is the limit.
    int Limit() const
    {
        QVariant v = property("qm_limit");
        return v.isValid() ? v.toInt() : maxLength();
    }
    // The text set as WM_SETTEXT sets it: whatever the limit, with no notification
    void SetRawText(const QString& s)
    {
        // Without the quiet mark, textChanged would send EN_UPDATE and EN_CHANGE for a text the
        // program set itself.
        QuietScope q(this);
        setText(s);
        setProperty("qm_text", s);
    }
    // Inserts over the selection as much of the text as the limit leaves room for
    void InsertLimited(const QString& s)
    {
        if (isReadOnly())
            return;
        // The selection is about to be replaced, so its length counts as free. With a limit of 10,
        // a text of 9 and 3 selected, the room is 10 - 9 + 3 = 4 characters. It can be negative
        // when a longer text was set by WM_SETTEXT.
        const int room = Limit() - int(text().size()) + int(selectedText().size());
        if (room <= 0)
            return;
        insert(s.left(room));
    }

    // The standard reaction to WM_KEYDOWN. During a real key press m_pKey holds Qt's event and
    // supplies the modifiers; for a message sent by the program the keyboard's present state is
    // taken.
    void DefaultKeyDown(CEdit* edit, UINT vk)
    {
        Qt::KeyboardModifiers mods = m_pKey ? m_pKey->modifiers() : QGuiApplication::keyboardModifiers();
        const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier;
        // The clipboard keys come to the edit's own messages, as Windows' edit sends them
        if (vk == VK_DELETE && shift && !ctrl) {
            edit->SendMessage(WM_CUT);
            return;
        }
        // Exactly one of the two modifiers must be down: Shift+Insert pastes and Ctrl+Insert
        // copies. With both or neither the key goes on to the handling below.
        if (vk == VK_INSERT && (shift != ctrl)) {
            edit->SendMessage(shift ? WM_PASTE : WM_COPY);
            return;
        }
        // The message still stands for the key Qt delivered, so the original event can be used. A
        // handler that passes on another key than the one pressed falls through to the table
        // instead.
        if (m_pKey && QtKeyToVk(m_pKey->key()) == vk) {
            // A key that yields a character is left for WM_CHAR, otherwise the letter would be
            // inserted twice. Return, Escape and Tab go to Qt here as well, because they mean more
            // to the line edit than a character.
            if (!CharOf(m_pKey) || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB)
                QLineEdit::keyPressEvent(m_pKey);
            return;
        }
        // Movement and Delete keys that arrive as a bare message have no Qt event, so one is built
        // for them. Other keys without an event have no effect here.
        static const std::pair<UINT, int> keys[] = {
            {VK_LEFT, Qt::Key_Left}, {VK_RIGHT, Qt::Key_Right}, {VK_UP, Qt::Key_Up}, {VK_DOWN, Qt::Key_Down},
            {VK_HOME, Qt::Key_Home}, {VK_END, Qt::Key_End}, {VK_DELETE, Qt::Key_Delete}};
        for (const auto& [v, key] : keys)
            if (v == vk) {
                QKeyEvent ev(QEvent::KeyPress, key, mods);
                QLineEdit::keyPressEvent(&ev);
            }
    }

    // The standard reaction to WM_CHAR. Control characters are commands and the rest is typed
    // text, inserted under the edit's limit and style.
    void DefaultChar(CEdit* edit, UINT ch)
    {
        switch (ch) {
        // These codes are the letters' places in the alphabet, as CharOf makes them: Ctrl+A is 1,
        // Ctrl+C 3, Ctrl+V 0x16, Ctrl+X 0x18 and Ctrl+Z 0x1A. The clipboard ones are sent as
        // messages, so a derived edit that handles WM_PASTE sees the keyboard's paste too.
        case 1: selectAll(); return;
        case 3: edit->SendMessage(WM_COPY); return;
        case 0x16: edit->SendMessage(WM_PASTE); return;
        case 0x18: edit->SendMessage(WM_CUT); return;
        case 0x1A: if (!isReadOnly()) undo(); return;
        case 8: if (!isReadOnly()) backspace(); return;
        case 10:
        case 13:
            // A line break is text in a multi-line edit alone. In a single-line one Enter inserts
            // nothing, and DefaultKeyDown has already given the key to Qt.
            if (edit->GetStyle() & ES_MULTILINE)
                InsertLimited(QStringLiteral("\r\n"));
            return;
        default:
            break;
        }
        // The control characters without a command of their own end here and are not put into the
        // text.
        if (ch < 0x20)
            return;
        if ((edit->GetStyle() & ES_NUMBER) && (ch < '0' || ch > '9'))
            return; // the number edit refuses it
        // The message carries one byte in the program's code page; a CString of length 1 lets
        // ToQString convert it to Unicode.
        char c = char(ch);
        InsertLimited(ToQString(CString(&c, 1)));
    }

    // The press is passed to Qt in its original form, which places the caret. A WM_LBUTTONDOWN
    // sent outside a mouse event has no such event and changes nothing.
    void DefaultLButtonDown()
    {
        if (m_pMouse)
            QLineEdit::mousePressEvent(m_pMouse);
    }
    void DefaultPaint()
    {
        // Qt allows painting a widget only inside its paint event. A WM_PAINT that comes at
        // another time therefore asks for a repaint, which returns here with m_pPaint set.
        if (m_pPaint)
            QLineEdit::paintEvent(m_pPaint);
        else
            update();
    }

    // The character WM_CHAR carries for a key press, as Windows translates it; 0 for none
    static UINT CharOf(const QKeyEvent* e)
    {
        const bool ctrl = e->modifiers() & Qt::ControlModifier, alt = e->modifiers() & Qt::AltModifier;
        switch (e->key()) {
        case Qt::Key_Return:
        // Windows gives line feed for Ctrl+Enter and carriage return for Enter alone.
        case Qt::Key_Enter: return ctrl ? 10 : 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Tab: return 9;
        default: break;
        }
        // Ctrl with a letter becomes a control code: for Ctrl+C, Key_C - Key_A + 1 = 3. It is
        // worked out from the key and not from the event's text.
        if (ctrl && !alt && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return UINT(e->key() - Qt::Key_A + 1);
        // What remains with Ctrl, and keys without printable text such as the arrows, produce no
        // WM_CHAR.
        if (ctrl || e->text().isEmpty() || e->text().at(0).unicode() < 0x20)
            return 0;
        const CString b = FromQString(e->text().left(1));
        // The cast to BYTE keeps letters above 0x7F positive; a signed char such as 0xE4 would
        // otherwise widen to a huge UINT. A character that converts to nothing gives 0.
        return b.IsEmpty() ? 0 : BYTE(b[0]);
    }

protected:
    // Splits one Qt key press into WM_KEYDOWN and WM_CHAR, in the order Windows sends them. The Qt
    // event is kept in m_pKey meanwhile, so that the default handling can use it.
    void keyPressEvent(QKeyEvent* e) override
    {
        CEdit* edit = Routed();
        if (!edit) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        // A handler may cause another key press to be delivered before this one ends. The event in
        // progress is saved and put back, so the outer handling finds its own event again.
        QKeyEvent* outer = m_pKey;
        m_pKey = e;
        HWND h = edit->m_hWnd;
        if (UINT vk = QtKeyToVk(e->key()))
            SendMessage(h, WM_KEYDOWN, vk, MAKELPARAM(1, 0));
        // The WM_KEYDOWN handler may have destroyed the edit, for instance by closing its dialog.
        // The handle taken beforehand tells whether WM_CHAR still has a receiver.
        if (UINT ch = CharOf(e); ch && IsWindow(h))
            SendMessage(h, WM_CHAR, ch, MAKELPARAM(1, 0));
        m_pKey = outer;
    }
    // Only the left button goes through the message; the others keep Qt's behaviour, even in a
    // routed edit.
    void mousePressEvent(QMouseEvent* e) override
    {
        CEdit* edit = Routed();
        if (!edit || e->button() != Qt::LeftButton) {
            QLineEdit::mousePressEvent(e);
            return;
        }
        // Set just for the length of the call, since Qt owns the event and it is gone afterwards.
        // DefaultLButtonDown reads it.
        m_pMouse = e;
        SendMessage(edit->m_hWnd, WM_LBUTTONDOWN, QtMouseFlags(e->buttons(), e->modifiers()),
                    MAKELPARAM(WORD(short(e->position().x())), WORD(short(e->position().y()))));
        m_pMouse = nullptr;
    }
    void paintEvent(QPaintEvent* e) override
    {
        CEdit* edit = Routed();
        if (!edit) {
            QLineEdit::paintEvent(e);
            return;
        }
        // The colours are settled before WM_PAINT, so both the standard painting and a handler
        // that calls it use them.
        ApplyControlColors(edit);
        m_pPaint = e;
        SendMessage(edit->m_hWnd, WM_PAINT, 0, 0);
        m_pPaint = nullptr;
    }
    // Goes out for any edit attached to a CWnd, routed or not. Qt handles the focus first, so the
    // handler finds the edit already focused and a selection it sets is not undone by Qt's own.
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (CWnd* w = CWnd::FromWidget(this))
            SendMessage(w->m_hWnd, WM_SETFOCUS, WPARAM(QmWndBridge::LastFocusLost()), 0);
    }

private:
    // Asks the control for its colours as Windows asks before painting an edit
    void ApplyControlColors(CEdit* edit)
    {
        // The colour handler needs a device context to set the text colour on. A one-pixel image
        // supplies it, and what might be drawn there is thrown away.
        QImage scratch(1, 1, QImage::Format_ARGB32);
        CDC dc(&scratch);
        // Windows asks for the colours of a read-only or disabled edit with the message for static
        // controls, not with the one for edits.
        const bool plain = isReadOnly() || !isEnabled();
        LRESULT r = 0;
        QPalette pal = palette();
        if (edit->OnChildNotify(plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, WPARAM(&dc), LPARAM(edit->m_hWnd), &r) && r) {
            LOGBRUSH lb{};
            // The answer is a brush object whose colour becomes the background, while the text
            // colour is read from the device context. If the brush cannot be described, the
            // palette stays as it is.
            if (reinterpret_cast<CBrush*>(r)->GetLogBrush(&lb)) {
                const COLORREF t = dc.GetTextColor();
                pal.setColor(QPalette::Base, QColor(GetRValue(lb.lbColor), GetGValue(lb.lbColor), GetBValue(lb.lbColor)));
                pal.setColor(QPalette::Text, QColor(GetRValue(t), GetGValue(t), GetBValue(t)));
            }
        } else if (testAttribute(Qt::WA_SetPalette)) {
            // The control gave colours earlier and gives none now, so the widget returns to the
            // inherited palette.
            pal = QPalette();
        }
        // (only a change: setting a palette repaints)
        if (pal.color(QPalette::Base) != palette().color(QPalette::Base) ||
            pal.color(QPalette::Text) != palette().color(QPalette::Text))
            setPalette(pal);
        dc.Detach();
    }

    QKeyEvent* m_pKey = nullptr;
    QMouseEvent* m_pMouse = nullptr;
    QPaintEvent* m_pPaint = nullptr;
};

// The widget of every COMBOBOX control; one whose CComboBox paints itself sends its paint
// events to it as WM_PAINT.
class QmComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool m_bPaintsItself = false;

protected:
    // The standard paint runs unless PaintItself was called and a CWnd is attached. The
    // qm_in_paint property is true just while WM_PAINT is being handled.
    void paintEvent(QPaintEvent* e) override
    {
        CWnd* w = CWnd::FromWidget(this);
        if (!m_bPaintsItself || !w) {
            QComboBox::paintEvent(e);
            return;
        }
        setProperty("qm_in_paint", true);
        SendMessage(w->m_hWnd, WM_PAINT, 0, 0);
        setProperty("qm_in_paint", false);
    }
};

// A dynamic_cast, because QmEditWidget has no Q_OBJECT and so no meta-object that qobject_cast
// could tell from QLineEdit's. The result is null for other widgets and for a control without one.
static QmEditWidget* EditWidgetOf(const CWnd* w) { return dynamic_cast<QmEditWidget*>(w->GetWidget()); }

// Makes the widget of a control of a Windows class ("STATIC", "BUTTON", "EDIT", "LISTBOX",
// "COMBOBOX") with the style, wired to send its notifications.
QWidget* QmCreateControlWidget(const char* cls, DWORD style, QWidget* parent)
{
    // Class names are compared in upper case, so "msctls_progress32" and "SysDateTimePick32" match
    // below. A null or unknown name ends at the label for STATIC.
    const CString c = CString(cls ? cls : "").MakeUpper();
    if (c == "BUTTON") {
        // The button kind is a number in the low bits and not a set of flags, so it must be masked
        // out and compared whole.
        DWORD type = style & BS_TYPEMASK;
        // A group box is not a QAbstractButton; it returns before the click is connected and sends
        // no BN_CLICKED.
        if (type == BS_GROUPBOX)
            return new QGroupBox(parent);
        QAbstractButton* b;
        if (type == BS_OWNERDRAW) {
            b = static_cast<QAbstractButton*>(QmCreateOwnerDrawButton(parent));
        } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
            b = new QCheckBox(parent);
            // Qt has already toggled the box when clicked arrives, so the change is taken back.
            // This connection is made before the one to Notify and Qt calls slots in that order,
            // so the owner's BN_CLICKED handler sees the old state.
            if (type == BS_CHECKBOX) // the owner sets the check itself
                QObject::connect(b, &QAbstractButton::clicked, b, [b](bool on) { b->setChecked(!on); });
        } else if (type == BS_3STATE || type == BS_AUTO3STATE) {
            b = new QmThreeStateBox(parent, type == BS_AUTO3STATE);
        } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            b = new QmRadioButton(parent);
        } else {
            auto* p = new QPushButton(parent);
            // In a Qt dialog push buttons are autoDefault and would take Enter when focused.
            // Turning it off leaves that role to the button with the BS_DEFPUSHBUTTON style.
            p->setAutoDefault(false);
            p->setDefault(type == BS_DEFPUSHBUTTON);
            b = p;
        }
        // Qt emits clicked for the mouse, the keyboard and click(), but not for setChecked, so
        // CButton::SetCheck causes no notification.
        QObject::connect(b, &QAbstractButton::clicked, b, [b] { Notify(b, BN_CLICKED); });
        return b;
    }
    if (c == "EDIT") {
        auto* e = new QmEditWidget(parent);
        if (style & ES_PASSWORD)
            e->setEchoMode(QLineEdit::Password);
        if (style & ES_READONLY)
            e->setReadOnly(true);
        // Refuses anything but digits in an edit that leaves its input to Qt. For a routed edit
        // CEdit::PreSubclassWindow removes this validator again.
        if (style & ES_NUMBER)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        e->setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            if (Quiet(e))
                return;
            // An EN_UPDATE handler may destroy the edit. The handle is taken first and tested
            // before EN_CHANGE, which goes out after EN_UPDATE as in Windows.
            HWND h = CWnd::FromWidget(e) ? CWnd::FromWidget(e)->m_hWnd : nullptr;
            Notify(e, EN_UPDATE);
            if (IsWindow(h))
                Notify(e, EN_CHANGE);
        });
        return e;
    }
    if (c == "LISTBOX") {
        auto* l = new QListWidget(parent);
        // Both multiple-selection styles map to Qt's extended selection; without them the list
        // holds one selected item at most.
        l->setSelectionMode((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? QAbstractItemView::ExtendedSelection
                                                                         : QAbstractItemView::SingleSelection);
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
            l->setItemDelegate(new OwnerDrawDelegate(l, style & LBS_OWNERDRAWVARIABLE));
            // Under the fixed style Qt may measure a single item and use its size for the rest;
            // with the variable style it must ask for each.
            l->setUniformItemSizes(!(style & LBS_OWNERDRAWVARIABLE));
        }
        // The wheel event reaches the viewport and not the list around it, so the filter has to
        // sit there.
        l->viewport()->installEventFilter(new ListWheelFilter(l));
        // On the selection, not the current row: a click makes the row current before it
        // selects it, and the list's handler reads the selection
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l, style] {
            // Two conditions: the change came from the operator, and the list was created with
            // LBS_NOTIFY. Without that style a parent gets neither this code nor the double click.
            if (!Quiet(l) && (style & LBS_NOTIFY))
                Notify(l, LBN_SELCHANGE);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l, style] {
            if (style & LBS_NOTIFY)
                Notify(l, LBN_DBLCLK);
        });
        return l;
    }
    if (c == "COMBOBOX") {
        auto* b = new QmComboWidget(parent);
        // The low two bits hold the combo box kind as a number. All kinds except the drop-down
        // list have an edit part.
        DWORD kind = style & 0x3;
        b->setEditable(kind != CBS_DROPDOWNLIST);
        // The edit part is an edit control of ours, so that it can be a window of its own
        if (b->isEditable())
            b->setLineEdit(new QmEditWidget(b));
        // Qt would otherwise add the typed text to the list on Enter, while a Windows combo box
        // leaves its list alone.
        b->setInsertPolicy(QComboBox::NoInsert);
        if (b->lineEdit()) {
            b->lineEdit()->setText(QString());
            // textEdited is emitted for typing and not for setEditText, so the methods of
            // CComboBox that restore or clear the text send no edit notifications.
            QObject::connect(b->lineEdit(), &QLineEdit::textEdited, b, [b] {
                HWND h = CWnd::FromWidget(b) ? CWnd::FromWidget(b)->m_hWnd : nullptr;
                Notify(b, CBN_EDITUPDATE);
                if (IsWindow(h))
                    Notify(b, CBN_EDITCHANGE);
            });
        }
        // Qt emits activated when the operator picks an entry, also the one already chosen, and
        // not for setCurrentIndex. ChooseItem has to emit it by hand for that reason.
        QObject::connect(b, qOverload<int>(&QComboBox::activated), b, [b](int) {
            if (!Quiet(b))
                Notify(b, CBN_SELCHANGE);
        });
        return b;
    }
    if (c == "SYSLISTVIEW32")
        return QmCreateListViewWidget(style, parent);
    if (c == "SYSDATETIMEPICK32") {
        auto* d = new QDateTimeEdit(parent);
        // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole value
        // is compared. A test for any common bit would take an up-down date picker for a time
        // picker.
        const bool time = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
        d->setDisplayFormat(time ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
        // A calendar makes sense for a date alone, and the DTS_UPDOWN style asks for arrows in its
        // place.
        d->setCalendarPopup(!time && !(style & DTS_UPDOWN));
        d->setDateTime(QDateTime::currentDateTime());
        QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, [d](const QDateTime& v) {
            CWnd* ctrl = CWnd::FromWidget(d);
            // SetTime and SetFormat change the value under a QuietScope, so DTN_DATETIMECHANGE
            // reports the operator's changes alone.
            if (Quiet(d) || !ctrl)
                return;
            NMDATETIMECHANGE n;
            n.hdr.code = DTN_DATETIMECHANGE;
            n.st.wYear = WORD(v.date().year());
            n.st.wMonth = WORD(v.date().month());
            // Qt numbers the days from Monday 1 to Sunday 7, SYSTEMTIME from Sunday 0. The
            // remainder brings 7 to 0 and leaves Monday to Saturday at 1 to 6.
            n.st.wDayOfWeek = WORD(v.date().dayOfWeek() % 7);
            n.st.wDay = WORD(v.date().day());
            n.st.wHour = WORD(v.time().hour());
            n.st.wMinute = WORD(v.time().minute());
            n.st.wSecond = WORD(v.time().second());
            QmSendNotify(ctrl, &n.hdr);
        });
        return d;
    }
    if (c == "MSCTLS_PROGRESS32") {
        auto* p = new QProgressBar(parent);
        p->setRange(0, 100);
        p->setValue(0);
        // The Windows progress bar shows no percentage, whereas Qt's writes one by default.
        p->setTextVisible(false);
        return p;
    }
    // STATIC
    auto* l = new QLabel(parent);
    // As with buttons, the static kind is a number inside the style and must be masked before it
    // is compared.
    DWORD kind = style & SS_TYPEMASK;
    if (kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME || kind == SS_BLACKFRAME) {
        l->setFrameStyle((kind == SS_ETCHEDHORZ ? QFrame::HLine : kind == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box) |
                         (kind == SS_BLACKFRAME ? QFrame::Plain : QFrame::Sunken));
        l->setAttribute(Qt::WA_TransparentForMouseEvents); // a frame is drawn behind the controls
        return l;
    }
    l->setAlignment(Qt::AlignTop | (kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft));
    // An icon's label has no text to break; the other kinds wrap their text as Windows' static
    // control does.
    l->setWordWrap(kind != SS_ICON);
    // Qt would otherwise guess the format and could read a text containing tags as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// --- static --------------------------------------------------------------------------------

QWidget* CStatic::CreateWidget(QWidget* parent, bool) { return QmCreateControlWidget("STATIC", GetStyle(), parent); }

// WS_CHILD is added here whether the caller passed it or not, as in the other controls' Create.
BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Returns the icon held before, so the caller can put it back or release it. The handle points to
// a QIcon, which is not copied into m_hIcon but referred to, so it must outlive its use here.
HICON CStatic::SetIcon(HICON hIcon)
{
    HICON old = m_hIcon;
    m_hIcon = hIcon;
    if (auto* l = qobject_cast<QLabel*>(GetWidget()); l && hIcon)
        l->setPixmap(static_cast<const QIcon*>(hIcon)->pixmap(32, 32));
    return old;
}

// --- button --------------------------------------------------------------------------------

QWidget* CButton::CreateWidget(QWidget* parent, bool) { return QmCreateControlWidget("BUTTON", GetStyle(), parent); }

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The widget is made from the style: it must be known before the window is
    if (!m_hWnd)
        SetStyleBits(dwStyle | WS_CHILD, GetExStyle());
    return CWnd::Create("BUTTON", lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Asks for the indeterminate state first, because Qt's isChecked is also true for a partly checked
// box and would report it as checked. Buttons that cannot be checked give BST_UNCHECKED.
int CButton::GetCheck() const
{
    if (auto* c = qobject_cast<QCheckBox*>(GetWidget()); c && c->isTristate() && c->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// A three-state box needs setCheckState, since setChecked knows no middle state. For a two-state
// button BST_INDETERMINATE counts as unchecked, and push buttons ignore the call.
void CButton::SetCheck(int nCheck)
{
    if (auto* c = qobject_cast<QCheckBox*>(GetWidget()); c && c->isTristate()) {
        c->setCheckState(nCheck == BST_CHECKED         ? Qt::Checked
                         : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(GetWidget()); b && b->isCheckable())
        b->setChecked(nCheck == BST_CHECKED);
}

// The standard answer to a WM_LBUTTONDOWN message: the button is shown pressed and takes the
// capture, so the release comes to it even when the mouse has moved away. OnLButtonUp completes
// the pair.
void CButton::OnLButtonDown(UINT, CPoint)
{
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    if (!b || !b->isEnabled())
        return;
    b->setDown(true);
    SetCapture();
}

void CButton::OnLButtonUp(UINT, CPoint point)
{
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    // A release without a press seen by OnLButtonDown does nothing, so a button pressed elsewhere
    // cannot click this one.
    if (!b || !b->isDown())
        return;
    b->setDown(false);
    // The capture is given up before the click, because click() runs the owner's handler, which
    // may open a dialog or destroy the button.
    if (GetCapture() == this)
        ReleaseCapture();
    // Letting go outside the button cancels the press, as Windows does.
    if (b->rect().contains(QPoint(point.x, point.y)))
        b->click();
}

// Goes through Qt's click(), so the check state changes and BN_CLICKED is sent as for the
// operator's click; a disabled button does neither.
void CButton::Click()
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetWidget()); b && b->isEnabled())
        b->click();
}

// --- edit ----------------------------------------------------------------------------------

static QLineEdit* LineEditOf(QWidget* w)
{
    // For a combo box the line edit inside it is taken, so the CEdit methods work on its text as
    // well. It is null for a drop-down list, which has no edit part.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    return nullptr;
}

QWidget* CEdit::CreateWidget(QWidget* parent, bool) { return QmCreateControlWidget("EDIT", GetStyle(), parent); }

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The widget is made from the style (alignment, password, read-only): it must be known first
    if (!m_hWnd)
        SetStyleBits(dwStyle | WS_CHILD, GetExStyle());
    return CWnd::Create("EDIT", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Follows EM_SETSEL: SetSel(0, -1) selects the whole text and a start of -1 removes the selection.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    QLineEdit* e = LineEditOf(GetWidget());
    if (!e)
        return;
    int len = int(e->text().size());
    if (nStartChar == -1) {
        e->deselect();
        return;
    }
    // A negative end or one past the text means its end. For a text of 5, SetSel(2, 99) selects
    // from 2 with length 5 - 2 = 3.
    if (nEndChar < 0 || nEndChar > len)
        nEndChar = len;
    nStartChar = std::clamp(nStartChar, 0, len);
    e->setSelection(nStartChar, nEndChar - nStartChar);
}

// Without a selection both results are the caret's position, and without a widget both are 0.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    QLineEdit* e = LineEditOf(GetWidget());
    if (!e)
        return;
    if (e->hasSelectedText()) {
        nStartChar = e->selectionStart();
        nEndChar = nStartChar + int(e->selectedText().size());
    } else {
        nStartChar = nEndChar = e->cursorPosition();
    }
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    QLineEdit* e = LineEditOf(GetWidget());
    if (!e)
        return FALSE;
    e->setReadOnly(bReadOnly);
    // The style bit is changed along with the widget, so that GetStyle agrees with what the edit
    // does.
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    return TRUE;
}

// Which character is given does not matter: any nonzero one turns on Qt's own masking, and 0 shows
// the text. GetPasswordChar accordingly answers '*' for a masked edit.
void CEdit::SetPasswordChar(char ch)
{
    if (QLineEdit* e = LineEditOf(GetWidget()))
        e->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

char CEdit::GetPasswordChar() const
{
    QLineEdit* e = LineEditOf(GetWidget());
    return e && e->echoMode() == QLineEdit::Password ? '*' : 0;
}

void CEdit::LimitText(int nChars)
{
    QLineEdit* e = LineEditOf(GetWidget());
    if (!e)
        return;
    // A routed edit must not get a maxLength, which would cut texts set by the program, so its
    // limit goes to the property that Limit and InsertLimited read. In both cases 0 or less stands
    // for 32767.
    if (m_bRouteInput)
        e->setProperty("qm_limit", nChars > 0 ? nChars : 32767);
    else
        e->setMaxLength(nChars > 0 ? nChars : 32767);
}

UINT CEdit::GetLimitText() const
{
    // Asks the widget's own Limit first, which knows both places a limit can be kept in; the plain
    // maxLength is for other line edits.
    if (QmEditWidget* e = EditWidgetOf(this))
        return UINT(e->Limit());
    QLineEdit* e = LineEditOf(GetWidget());
    return e ? UINT(e->maxLength()) : 0;
}

void CEdit::SetModify(BOOL bModified)
{
    if (QLineEdit* e = LineEditOf(GetWidget()))
        e->setModified(bModified != FALSE);
}

BOOL CEdit::GetModify() const
{
    QLineEdit* e = LineEditOf(GetWidget());
    return e && e->isModified();
}

CEdit::~CEdit()
{
    // The widget can outlive this object and holds its address in a property. The address is
    // removed, but only if it is still this object's, since another CEdit may have been attached
    // meanwhile.
    if (QWidget* w = GetWidget(); w && w->property("qm_text_message").value<quintptr>() == quintptr(this))
        w->setProperty("qm_text_message", QVariant());
}

// Prepares the widget for routed input, once the CEdit is attached to it. An edit that does not
// route keeps its validator and Qt's maxLength.
void CEdit::PreSubclassWindow()
{
    QmEditWidget* e = EditWidgetOf(this);
    if (!m_bRouteInput || !e)
        return;
    e->setProperty("qm_text_message", QVariant::fromValue(quintptr(this)));
    // (the number style is kept by the standard edit's typing, as Windows keeps it: a pasted
    // or set text is not checked)
    e->setValidator(nullptr);
    // The limit moves to the edit's own keeping, so that setting a longer text cuts nothing
    if (!e->property("qm_limit").isValid()) {
        // Order matters: the present limit is saved before maxLength is opened. The test for the
        // property keeps a later attachment from saving the opened value as if it were the limit.
        e->setProperty("qm_limit", e->maxLength());
        e->setMaxLength(std::numeric_limits<int>::max());
    }
}

// The standard edit's behaviour for messages nobody handled. A routed edit gets its input, paint
// and text messages carried out by QmEditWidget; one that leaves its input to Qt needs just the
// clipboard and undo here, and everything else goes to CWnd.
LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QmEditWidget* e = EditWidgetOf(this);
    if (e && !m_bRouteInput) {
        // The clipboard and the undo of an edit that leaves its input to Qt
        switch (message) {
        case WM_CUT: if (!e->isReadOnly()) e->cut(); return 0;
        case WM_COPY: e->copy(); return 0;
        // Read-only edits may copy but not change their text, so cut, paste, clear and undo test
        // for it.
        case WM_PASTE: if (!e->isReadOnly()) e->paste(); return 0;
        case WM_CLEAR: if (!e->isReadOnly() && e->hasSelectedText()) e->del(); return 0;
        case WM_UNDO: if (e->isReadOnly() || !e->isUndoAvailable()) return FALSE; e->undo(); return TRUE;
        default: break;
        }
    }
    if (!e || !m_bRouteInput)
        return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case WM_UNDO:
        // The result tells the caller of Undo whether something was undone.
        if (e->isReadOnly() || !e->isUndoAvailable())
            return FALSE;
        e->undo();
        return TRUE;
    case WM_KEYDOWN: e->DefaultKeyDown(this, UINT(wParam)); return 0;
    case WM_CHAR: e->DefaultChar(this, UINT(wParam)); return 0;
    case WM_LBUTTONDOWN: e->DefaultLButtonDown(); return 0;
    case WM_PAINT: e->DefaultPaint(); return 0;
    // Takes the quiet way around the limit: a program may set a text longer than the operator
    // could type. A null pointer sets an empty text.
    case WM_SETTEXT: e->SetRawText(ToQString(lParam ? reinterpret_cast<LPCTSTR>(lParam) : "")); return TRUE;
    case WM_CUT:
        if (!e->isReadOnly())
            e->cut();
        return 0;
    case WM_COPY: e->copy(); return 0;
    case WM_PASTE:
        // Inserted through the limit and not by Qt's paste, because this edit's maxLength is wide
        // open. With room for 4, a clipboard of 10 characters adds its first 4.
        if (!e->isReadOnly())
            e->InsertLimited(ToQString(GetClipboardText()));
        return 0;
    case WM_CLEAR:
        // Without a selection Qt's del would remove the character after the caret, which WM_CLEAR
        // must not do.
        if (!e->isReadOnly() && e->hasSelectedText())
            e->del();
        return 0;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// The default handlers pass the message on with its parameters packed again. A derived edit that
// overrides one and calls the base gets the standard behaviour through DefWindowProc, and one that
// does not call it suppresses the key, click or paint.
void CEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { DefWindowProc(WM_KEYDOWN, nChar, MAKELPARAM(WORD(nRepCnt), WORD(nFlags))); }
void CEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { DefWindowProc(WM_CHAR, nChar, MAKELPARAM(WORD(nRepCnt), WORD(nFlags))); }
void CEdit::OnLButtonDown(UINT nFlags, CPoint point) { DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(WORD(short(point.x)), WORD(short(point.y)))); }
void CEdit::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

// Lets the control choose its own colours through CtlColor. FALSE means it has no answer, either
// because the message is another one or because no brush came back, and ApplyControlColors then
// uses the usual palette.
BOOL CEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult)
{
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
        return FALSE;
    HBRUSH b = CtlColor(reinterpret_cast<CDC*>(wParam), message == WM_CTLCOLOREDIT ? CTLCOLOR_EDIT : CTLCOLOR_STATIC);
    if (!b)
        return FALSE;
    if (pLResult)
        *pLResult = LRESULT(b);
    return TRUE;
}

// Sent as messages and not done directly, so that a derived class handling WM_CUT, WM_COPY,
// WM_PASTE or WM_UNDO sees these calls too.
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
BOOL CEdit::Undo() { return BOOL(SendMessage(WM_UNDO)); }

BOOL CEdit::CanUndo() const
{
    QLineEdit* e = LineEditOf(GetWidget());
    return e && !e->isReadOnly() && e->isUndoAvailable();
}

// Positions are measured from the caret, so that the caret and the characters are placed by
// the same layout, whatever the edit's margins and scrolling.
static int CaretX(QLineEdit* e)
{
    // The input-method rectangle is the public way to learn where Qt has drawn the caret,
    // scrolling and margins included.
    return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

// Answers for whichever edit has the focus, not for a particular object, in that edit's own
// coordinates. Without a focused edit, or before the application exists, it is 0,0.
CPoint CEdit::GetCaretPos()
{
    QWidget* f = qApp ? QApplication::focusWidget() : nullptr;
    QLineEdit* e = LineEditOf(f);
    if (!e)
        return CPoint(0, 0);
    const QRect r = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return CPoint(r.left(), r.top());
}

// Gives the top left corner of a character. An index at or past the end of the text has no
// character and gives -1,-1.
CPoint CEdit::PosFromChar(UINT nChar) const
{
    QLineEdit* e = LineEditOf(GetWidget());
    if (!e || nChar >= UINT(e->text().size()))
        return CPoint(-1, -1);
    const QFontMetrics fm(e->font());
    // The displayed text is measured, since a password edit shows mask characters whose widths
    // differ from the real ones.
    const QString t = e->displayText();
    // With the caret at x 30 before character 3 and characters 7 pixels wide, character 5 lies at
    // 30 + 35 - 21 = 44.
    const int x = CaretX(e) + fm.horizontalAdvance(t.left(int(nChar))) - fm.horizontalAdvance(t.left(e->cursorPosition()));
    return CPoint(x, e->inputMethodQuery(Qt::ImCursorRectangle).toRect().top());
}

void CEdit::Clear()
{
    if (QLineEdit* e = LineEditOf(GetWidget()))
        e->del();
}

// Replaces the whole text the way typing does: no quiet mark is set, so the change sends EN_UPDATE
// and EN_CHANGE, in contrast to WM_SETTEXT on a routed edit.
void CEdit::TypeText(LPCTSTR lpszText)
{
    if (QLineEdit* e = LineEditOf(GetWidget())) {
        e->selectAll();
        e->insert(ToQString(lpszText ? lpszText : ""));
    }
}

// --- list box ------------------------------------------------------------------------------

static QListWidget* ListOf(QWidget* w) { return qobject_cast<QListWidget*>(w); }

QWidget* CListBox::CreateWidget(QWidget* parent, bool) { return QmCreateControlWidget("LISTBOX", GetStyle(), parent); }

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l)
        return LB_ERR;
    QString s = ToQString(lpszItem ? lpszItem : "");
    int at = l->count();
    // The place is after the last entry that is not greater, ignoring case, so equal texts keep
    // their order of arrival. Adding "pear" to "apple", "Pear", "plum" gives index 2.
    if (GetStyle() & LBS_SORT) {
        at = 0;
        while (at < l->count() && QString::compare(l->item(at)->text(), s, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    // Keeps a selection change that Qt makes while the items move from going out as LBN_SELCHANGE.
    QuietScope q(l);
    l->insertItem(at, s);
    return at;
}

// Puts the text at the given place without regard to LBS_SORT. A negative index appends, and an
// index equal to the count is allowed and does the same.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l || nIndex > l->count())
        return LB_ERR;
    if (nIndex < 0)
        nIndex = l->count();
    QuietScope q(l);
    l->insertItem(nIndex, ToQString(lpszItem ? lpszItem : ""));
    return nIndex;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l || int(nIndex) >= l->count())
        return LB_ERR;
    QuietScope q(l);
    // takeItem removes the entry and hands its ownership to the caller, so it has to be deleted
    // here. The result is the number of entries left.
    delete l->takeItem(int(nIndex));
    return l->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* l = ListOf(GetWidget())) {
        QuietScope q(l);
        l->clear();
    }
}

int CListBox::GetCount() const
{
    QListWidget* l = ListOf(GetWidget());
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    QListWidget* l = ListOf(GetWidget());
    if (!l)
        return LB_ERR;
    QListWidgetItem* it = l->currentItem();
    // Qt's current item is the one with the focus and need not be selected, so both are required.
    return it && it->isSelected() ? l->row(it) : LB_ERR;
}

// Selects without a notification, unlike ChooseItem. Any index outside the list removes the
// selection, but the result is 0 for -1, the accepted way to ask for it, and LB_ERR for the
// others.
int CListBox::SetCurSel(int nSelect)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l)
        return LB_ERR;
    QuietScope q(l);
    if (nSelect < 0 || nSelect >= l->count()) {
        l->setCurrentRow(-1);
        // Taking away the current row does not by itself promise an empty selection in all modes,
        // so it is cleared explicitly.
        l->clearSelection();
        return nSelect == -1 ? 0 : LB_ERR;
    }
    l->setCurrentRow(nSelect);
    return nSelect;
}

int CListBox::GetText(int nIndex, CString& rString) const
{
    QListWidget* l = ListOf(GetWidget());
    // Emptied before the checks, so after LB_ERR the caller holds an empty string and not an old
    // text.
    rString.Empty();
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    rString = FromQString(l->item(nIndex)->text());
    return rString.GetLength();
}

// The search shared by list and combo boxes, without regard to case: by the beginning of the text,
// or by the whole of it if exact. It relies on LB_ERR and CB_ERR being the same value, as they are
// in Windows.
static int FindIn(int count, int nStartAfter, const std::function<QString(int)>& text, const QString& what, bool exact)
{
    if (count <= 0)
        return LB_ERR;
    // The search begins after the given entry and wraps around, so that entry comes last. With 5
    // entries and nStartAfter 3 the order is 4, 0, 1, 2, 3; with -1 it starts at 0.
    int start = (nStartAfter < 0 || nStartAfter >= count) ? 0 : nStartAfter + 1;
    for (int k = 0; k < count; ++k) {
        int i = (start + k) % count;
        QString t = text(i);
        bool match = exact ? QString::compare(t, what, Qt::CaseInsensitive) == 0 : t.startsWith(what, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return LB_ERR;
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    QListWidget* l = ListOf(GetWidget());
    if (!l)
        return LB_ERR;
    return FindIn(l->count(), nStartAfter, [l](int i) { return l->item(i)->text(); }, ToQString(lpszItem ? lpszItem : ""), false);
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QListWidget* l = ListOf(GetWidget());
    if (!l)
        return LB_ERR;
    return FindIn(l->count(), nIndexStart, [l](int i) { return l->item(i)->text(); }, ToQString(lpszFind ? lpszFind : ""), true);
}

// Searches by beginning and selects quietly; when nothing matches, the selection stays as it was.
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    int i = FindString(nStartAfter, lpszItem);
    if (i != LB_ERR)
        SetCurSel(i);
    return i;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    QListWidget* l = ListOf(GetWidget());
    // The failure value is -1 widened to pointer size, which a caller cannot tell from an item
    // whose data is -1. An entry that was given no data reads as 0.
    if (!l || nIndex < 0 || nIndex >= l->count())
        return DWORD_PTR(LB_ERR);
    return DWORD_PTR(l->item(nIndex)->data(Qt::UserRole).value<quintptr>());
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    // Kept as an integer of pointer size in the user role. If it is a pointer, what it refers to
    // still belongs to the caller: deleting the entry frees just the number.
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue(quintptr(dwItemData)));
    return LB_OKAY;
}

void CListBox::ChooseItem(int nIndex)
{
    if (QListWidget* l = ListOf(GetWidget()))
        l->setCurrentRow(nIndex); // not quiet: this is the operator's selection
}

void CListBox::DoubleClickItem(int nIndex)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l || nIndex < 0 || nIndex >= l->count())
        return;
    // Selected first, as with a real double click, so the LBN_DBLCLK handler finds the entry with
    // GetCurSel.
    ChooseItem(nIndex);
    emit l->itemDoubleClicked(l->item(nIndex));
}

// The drawing an owner-drawn list gets when its class does not override this: background and text
// in the system colours, selected or not. It works in the list's coordinates on the device context
// OwnerDrawDelegate has prepared.
void CListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = dis->hDC;
    CRect r(dis->rcItem);
    const bool selected = dis->itemState & ODS_SELECTED;
    CBrush back(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->FillRect(&r, &back);
    CString text;
    // An item number past the end leaves the text empty and draws the background alone.
    if (int(dis->itemID) < GetCount())
        GetText(int(dis->itemID), text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->TextOut(r.left + 2, r.top + 1, text);
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    // The item height stays the font's line, the default Windows asks for
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l || nIndex < 0 || nIndex >= l->count() || cyItemHeight == 0 || cyItemHeight > 255)
        return LB_ERR;
    // Stored in the item's size hint, which OwnerDrawDelegate::sizeHint looks at before it asks
    // MeasureItem. Heights run from 1 to 255, the range the Windows message accepts.
    l->item(nIndex)->setSizeHint(QSize(l->viewport()->width(), int(cyItemHeight)));
    return 0;
}

int CListBox::GetTopIndex() const
{
    QListWidget* l = ListOf(GetWidget());
    if (!l || l->count() == 0)
        return l ? 0 : LB_ERR;
    // The entry under a point just inside the top left corner is the first visible one. Where no
    // entry lies there, 0 is returned.
    const QModelIndex top = l->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListBox::SetTopIndex(int nIndex)
{
    QListWidget* l = ListOf(GetWidget());
    if (!l || nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

void CListBox::SetBackgroundColor(COLORREF cr)
{
    if (QListWidget* l = ListOf(GetWidget())) {
        QPalette pal = l->palette();
        const QColor c(GetRValue(cr), GetGValue(cr), GetBValue(cr));
        // Base colours the area behind the items; Window is set alike so that no part of the list
        // keeps the old shade.
        pal.setColor(QPalette::Base, c);
        pal.setColor(QPalette::Window, c);
        l->setPalette(pal);
        l->viewport()->update();
    }
}

int CListBox::GetItemHeight(int nIndex) const
{
    QListWidget* l = ListOf(GetWidget());
    // An empty list has no item to measure, so the height of a line in its font stands in for it.
    if (!l || l->count() == 0)
        return l ? QFontMetrics(l->font()).height() : LB_ERR;
    if (nIndex < 0 || nIndex >= l->count())
        return LB_ERR;
    // Measured from the laid-out item, so heights from SetItemHeight or MeasureItem are included.
    return l->visualItemRect(l->item(nIndex)).height();
}

// --- combo box -----------------------------------------------------------------------------

static QComboBox* ComboOf(QWidget* w) { return qobject_cast<QComboBox*>(w); }

QWidget* CComboBox::CreateWidget(QWidget* parent, bool) { return QmCreateControlWidget("COMBOBOX", GetStyle(), parent); }

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The widget is made from the style (its kind): it must be known before the window is
    if (!m_hWnd)
        SetStyleBits(dwStyle | WS_CHILD, GetExStyle());
    return CWnd::Create("COMBOBOX", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b)
        return CB_ERR;
    QString s = ToQString(lpszString ? lpszString : "");
    int at = b->count();
    if (GetStyle() & CBS_SORT) {
        at = 0;
        while (at < b->count() && QString::compare(b->itemText(at), s, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    QuietScope q(b);
    // Saved before the insertion, because Qt may choose an entry itself and overwrite what the
    // operator has typed. It is put back below.
    QString edit = b->isEditable() ? b->currentText() : QString();
    int cur = b->currentIndex();
    b->insertItem(at, s);
    // Adding an item selects nothing and leaves the edit text alone
    if (cur < 0)
        b->setCurrentIndex(-1);
    if (b->isEditable())
        b->setEditText(edit);
    return at;
}

// Works like AddString but at a given place and without sorting: a negative index appends and one
// past the count is refused. Selection and edit text survive in the same way.
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || nIndex > b->count())
        return CB_ERR;
    if (nIndex < 0)
        nIndex = b->count();
    QuietScope q(b);
    QString edit = b->isEditable() ? b->currentText() : QString();
    int cur = b->currentIndex();
    b->insertItem(nIndex, ToQString(lpszString ? lpszString : ""));
    if (cur < 0)
        b->setCurrentIndex(-1);
    if (b->isEditable())
        b->setEditText(edit);
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || int(nIndex) >= b->count())
        return CB_ERR;
    QuietScope q(b);
    b->removeItem(int(nIndex));
    return b->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* b = ComboOf(GetWidget())) {
        QuietScope q(b);
        b->clear();
        // Clearing the list empties the edit part too, so no text remains from an entry that is
        // gone.
        if (b->isEditable())
            b->setEditText(QString());
    }
}

int CComboBox::GetCount() const
{
    QComboBox* b = ComboOf(GetWidget());
    return b ? b->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b)
        return CB_ERR;
    int i = b->currentIndex();
    // An edit text typed over the selection leaves no selection, as in the Windows control
    if (i >= 0 && b->isEditable() && b->currentText() != b->itemText(i))
        return CB_ERR;
    return i < 0 ? CB_ERR : i;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b)
        return CB_ERR;
    QuietScope q(b);
    // Any index outside the list, -1 included, clears both the selection and the edit text, and
    // the result is CB_ERR even when clearing was intended.
    if (nSelect < 0 || nSelect >= b->count()) {
        b->setCurrentIndex(-1);
        if (b->isEditable())
            b->setEditText(QString());
        return CB_ERR;
    }
    b->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    QComboBox* b = ComboOf(GetWidget());
    rString.Empty();
    if (!b || nIndex < 0 || nIndex >= b->count())
        return CB_ERR;
    rString = FromQString(b->itemText(nIndex));
    return rString.GetLength();
}

void CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    CString s;
    GetLBText(nIndex, s);
    if (lpszText)
        std::strcpy(lpszText, s.GetString());
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b)
        return CB_ERR;
    return FindIn(b->count(), nStartAfter, [b](int i) { return b->itemText(i); }, ToQString(lpszString ? lpszString : ""), false);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b)
        return CB_ERR;
    return FindIn(b->count(), nIndexStart, [b](int i) { return b->itemText(i); }, ToQString(lpszFind ? lpszFind : ""), true);
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    int i = FindString(nStartAfter, lpszString);
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || nIndex < 0 || nIndex >= b->count())
        return DWORD_PTR(CB_ERR);
    return DWORD_PTR(b->itemData(nIndex).value<quintptr>());
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || nIndex < 0 || nIndex >= b->count())
        return CB_ERR;
    b->setItemData(nIndex, QVariant::fromValue(quintptr(dwItemData)));
    return CB_OKAY;
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    if (QComboBox* b = ComboOf(GetWidget()))
        bShowIt ? b->showPopup() : b->hidePopup();
}

// Qt makes the list part a widget of its own, and its visibility tells whether the list is open.
BOOL CComboBox::GetDroppedState() const
{
    QComboBox* b = ComboOf(GetWidget());
    return b && b->view() && b->view()->isVisible();
}

// Reports the box together with its list. The list's height is the one requested at creation and
// kept by FitWidgetSize; the larger of it and the visible height counts, so the rectangle is at
// least as high as the box itself.
void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    if (!lprect)
        return;
    CRect r;
    GetWindowRect(&r);
    const QWidget* w = GetWidget();
    const QVariant list = w ? w->property("qm_list_height") : QVariant();
    if (list.isValid())
        r.bottom = r.top + std::max(list.toInt(), r.Height());
    *lprect = r;
}

int CComboBox::GetItemHeight(int nIndex) const
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b)
        return CB_ERR;
    // Index -1 means the selection field and not an entry. Its height is the one SetItemHeight
    // stored, otherwise the font's line and 2 pixels.
    if (nIndex == -1) {
        const QVariant v = b->property("qm_item_height");
        return v.isValid() ? v.toInt() : QFontMetrics(b->font()).height() + 2;
    }
    // Index 0 is accepted even for an empty box, because FitWidgetSize asks for an entry's height
    // before any has been added.
    if (nIndex < 0 || (nIndex >= b->count() && nIndex != 0))
        return CB_ERR;
    return QFontMetrics(b->font()).height() + 2;
}

// Accepts the height of the selection field alone; other indexes give CB_ERR.
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || nIndex != -1 || cyItemHeight == 0 || cyItemHeight > 255)
        return CB_ERR;
    b->setProperty("qm_item_height", int(cyItemHeight));
    // The 6 pixels are the frame around the field, the same as in FitWidgetSize, and the two must
    // stay equal. A field height of 20 makes the box 26 high. A simple combo box shows its list
    // all the time and keeps its size.
    if ((GetStyle() & 0x3) != CBS_SIMPLE && b->height() != int(cyItemHeight) + 6)
        b->resize(b->width(), int(cyItemHeight) + 6);
    return CB_OKAY;
}

// Changes the requested height in place: the widget gets the field's height, and the rest decides
// how many entries the open list shows.
void CComboBox::FitWidgetSize(int& cx, int& cy)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || (GetStyle() & 0x3) == CBS_SIMPLE)
        return;
    // A drop-down combo box shows its selection field; the height asked for is its list's
    const int field = GetItemHeight(-1) + 6;
    b->setProperty("qm_list_height", cy);
    // With a field of 24, entries of 18 and a requested height of 132, (132 - 24) / 18 gives 6
    // entries. Both maxima guard the edges: no division by zero, and at least one visible entry
    // when the height is smaller than the field.
    b->setMaxVisibleItems(std::max(1, (cy - field) / std::max(1, GetItemHeight(0))));
    cy = field;
}

// Makes the edit part a window of its own with the ID kEditChildID, so it can be found and
// subclassed like the edit in a Windows combo box. The test for m_pEditChild keeps a second call
// from attaching another CEdit to the same widget.
void CComboBox::PreSubclassWindow()
{
    QComboBox* b = ComboOf(GetWidget());
    QmEditWidget* e = b ? dynamic_cast<QmEditWidget*>(b->lineEdit()) : nullptr;
    if (!e || m_pEditChild)
        return;
    m_pEditChild = std::make_unique<CEdit>();
    m_pEditChild->Attach(e);
    m_pEditChild->SetDlgCtrlID(int(kEditChildID));
}

// From this call on the widget's paint events arrive as WM_PAINT, and the update replaces what Qt
// has painted so far.
void CComboBox::PaintItself()
{
    if (auto* b = dynamic_cast<QmComboWidget*>(GetWidget())) {
        b->m_bPaintsItself = true;
        b->update();
    }
}

void CComboBox::OnLButtonDown(UINT, CPoint point)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || !b->isEnabled())
        return;
    // The arrow button is taken as a square at the right end: in a box 120 wide and 24 high it
    // begins at x 96. A click elsewhere in an editable box puts the caret into the text.
    const bool inButton = point.x >= b->width() - b->height();
    if (!b->isEditable() || inButton)
        b->showPopup();
    else if (b->lineEdit())
        b->lineEdit()->setFocus(Qt::MouseFocusReason);
}

void CComboBox::TypeText(LPCTSTR lpszText)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || !b->lineEdit())
        return;
    b->lineEdit()->selectAll();
    b->lineEdit()->insert(ToQString(lpszText ? lpszText : "")); // emits textEdited, as typing does
}

// Acts as the operator: setCurrentIndex changes the entry, and the emitted activated brings
// CBN_SELCHANGE, which SetCurSel does not send.
void CComboBox::ChooseItem(int nIndex)
{
    QComboBox* b = ComboOf(GetWidget());
    if (!b || nIndex < 0 || nIndex >= b->count())
        return;
    b->setCurrentIndex(nIndex);
    emit b->activated(nIndex);
}

// --- progress bar --------------------------------------------------------------------------

static QProgressBar* BarOf(QWidget* w) { return qobject_cast<QProgressBar*>(w); }

QWidget* CProgressCtrl::CreateWidget(QWidget* parent, bool) { return QmCreateControlWidget("msctls_progress32", GetStyle(), parent); }

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_progress32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    // The limits may come in either order and are sorted, since SetPos clamps between them and
    // needs the lower one first.
    if (QProgressBar* p = BarOf(GetWidget()))
        p->setRange(std::min(nLower, nUpper), std::max(nLower, nUpper));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    QProgressBar* p = BarOf(GetWidget());
    nLower = p ? p->minimum() : 0;
    nUpper = p ? p->maximum() : 0;
}

// Returns the position before the change. A value outside the range is brought to the nearer
// limit: 120 in a range of 0 to 100 becomes 100.
int CProgressCtrl::SetPos(int nPos)
{
    QProgressBar* p = BarOf(GetWidget());
    if (!p)
        return 0;
    int old = p->value();
    p->setValue(std::clamp(nPos, p->minimum(), p->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const
{
    QProgressBar* p = BarOf(GetWidget());
    return p ? p->value() : 0;
}

// Inherits the clamping of SetPos, and like it returns the old position and not the new one.
int CProgressCtrl::OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }

int CProgressCtrl::SetStep(int nStep)
{
    int old = m_nStep;
    m_nStep = nStep;
    return old;
}

int CProgressCtrl::StepIt()
{
    QProgressBar* p = BarOf(GetWidget());
    if (!p)
        return 0;
    int old = p->value();
    int next = old + m_nStep;
    // With a range of 0 to 100 and a step of 10, position 95 goes to 105 and so back to 0; the
    // excess of 5 is dropped. Reaching 100 exactly stays at 100 until the next step.
    if (next > p->maximum())
        next = p->minimum(); // past the end the bar starts over
    // The clamp matters for a negative step, which stops at the minimum and does not wrap.
    p->setValue(std::clamp(next, p->minimum(), p->maximum()));
    return old;
}

// --- date and time picker ------------------------------------------------------------------

static QDateTimeEdit* PickerOf(QWidget* w) { return qobject_cast<QDateTimeEdit*>(w); }

QWidget* CDateTimeCtrl::CreateWidget(QWidget* parent, bool) { return QmCreateControlWidget("SysDateTimePick32", GetStyle(), parent); }

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysDateTimePick32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& t)
{
    QDateTimeEdit* d = PickerOf(GetWidget());
    // A null or invalid moment is refused, and the picker keeps its value.
    if (!d || t.GetStatus() != COleDateTime::valid)
        return FALSE;
    QDateTime v(QDate(t.GetYear(), t.GetMonth(), t.GetDay()), QTime(t.GetHour(), t.GetMinute(), t.GetSecond()));
    // Catches numbers that form no real date or time before the widget is touched.
    if (!v.isValid())
        return FALSE;
    QuietScope q(d);
    // Qt ties the date (or the time) of a value to the format: a time-only format holds the
    // date where it was. The control's moment has both whatever it shows.
    d->clearMinimumDateTime();
    d->clearMaximumDateTime();
    d->setDateTime(v);
    return TRUE;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat)
{
    QDateTimeEdit* d = PickerOf(GetWidget());
    if (!d || !pstrFormat)
        return FALSE;
    QuietScope q(d);
    // A new format can change the limits and with them the value, so the moment is saved, the
    // limits are lifted and it is set again, in this order. The quiet mark spans all of it, and
    // the owner hears of no change.
    const QDateTime keep = d->dateTime();
    d->setDisplayFormat(ToQString(pstrFormat));
    d->clearMinimumDateTime();
    d->clearMaximumDateTime();
    d->setDateTime(keep);
    return TRUE;
}

// Converts by calendar fields, so the picker shows the same hour the CTime gives; the checks of
// the other overload apply.
BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
    if (!pTimeNew)
        return FALSE;
    const CTime& t = *pTimeNew;
    return SetTime(COleDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond()));
}

// Gives the full moment, also the part the format does not show. On GDT_ERROR the argument is left
// unchanged.
DWORD CDateTimeCtrl::GetTime(COleDateTime& t) const
{
    QDateTimeEdit* d = PickerOf(GetWidget());
    if (!d)
        return GDT_ERROR;
    QDateTime v = d->dateTime();
    t.SetDateTime(v.date().year(), v.date().month(), v.date().day(), v.time().hour(), v.time().minute(), v.time().second());
    return GDT_VALID;
}

DWORD CDateTimeCtrl::GetTime(CTime& t) const
{
    COleDateTime o;
    DWORD r = GetTime(o);
    if (r != GDT_VALID)
        return r;
    t = CTime(o.GetYear(), o.GetMonth(), o.GetDay(), o.GetHour(), o.GetMinute(), o.GetSecond());
    return GDT_VALID;
}

// --- tooltip -------------------------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // A hidden window of its own, so that it exists and is destroyed as the framework's does
    return CWnd::CreateEx(0, "tooltips_class32", nullptr, WS_POPUP | dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0);
}

// Gives the tool's text to Qt as the widget's tooltip, or an empty one while the control is
// inactive. A widget has a single tooltip, so among several tools on one window the text applied
// last is the one shown, and the tool's rectangle plays no part.
void CToolTipCtrl::Apply(const TOOLINFO& ti) const
{
    if (CWnd* w = CWnd::FromHandle(ti.hwnd); w && w->GetWidget())
        w->GetWidget()->setToolTip(m_bActive ? ToQString(ti.text) : QString());
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!m_hWnd || !pWnd || !pWnd->m_hWnd)
        return FALSE;
    // A tool is known by its window and ID together. Removing an earlier one first means adding it
    // again replaces it and makes no duplicate.
    DelTool(pWnd, nIDTool);
    TOOLINFO ti;
    ti.hwnd = pWnd->m_hWnd;
    ti.uId = nIDTool;
    // Without a rectangle the tool covers the window's client area as it is now; a later resize
    // does not change the stored copy.
    if (lpRectTool)
        ti.rect = *lpRectTool;
    else
        pWnd->GetClientRect(&ti.rect);
    ti.text = lpszText ? lpszText : "";
    m_tools.push_back(ti);
    Apply(ti);
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it)
        if (pWnd && it->hwnd == pWnd->m_hWnd && it->uId == nIDTool) {
            // The window may have been destroyed since the tool was added, so it is looked up by
            // handle again and not through a kept pointer.
            if (CWnd* w = CWnd::FromHandle(it->hwnd); w && w->GetWidget())
                w->GetWidget()->setToolTip(QString());
            // Erasing invalidates the iterator, so the loop must end here; AddTool sees to it that
            // there is no second match.
            m_tools.erase(it);
            return;
        }
}

// Changes the text of a known tool and shows it at once. An unknown tool is not added.
void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    for (TOOLINFO& ti : m_tools)
        if (pWnd && ti.hwnd == pWnd->m_hWnd && ti.uId == nIDTool) {
            ti.text = lpszText ? lpszText : "";
            Apply(ti);
        }
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    for (TOOLINFO& ti : m_tools)
        if (pWnd && lpRect && ti.hwnd == pWnd->m_hWnd && ti.uId == nIDTool)
            ti.rect = *lpRect;
}

// Copies the stored tool out. When none matches, out is left untouched and FALSE is the sign of
// it.
BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& out, CWnd* pWnd, UINT_PTR nIDTool) const
{
    for (const TOOLINFO& ti : m_tools)
        if (pWnd && ti.hwnd == pWnd->m_hWnd && ti.uId == nIDTool) {
            out = ti;
            return TRUE;
        }
    return FALSE;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    // Both sides are reduced to bool, because a BOOL may be any nonzero number and 1 and 2 both
    // mean active.
    if (bool(m_bActive) == bool(bActivate))
        return;
    m_bActive = bActivate;
    // The texts stay stored while inactive, so switching on again gives the widgets their tooltips
    // back.
    for (const TOOLINFO& ti : m_tools)
        Apply(ti);
}

BOOL CToolTipCtrl::DestroyWindow()
{
    // The tooltips live in the tools' own widgets and would remain after this window is gone, so
    // they are taken away before the list is emptied.
    for (const TOOLINFO& ti : m_tools)
        if (CWnd* w = CWnd::FromHandle(ti.hwnd); w && w->GetWidget())
            w->GetWidget()->setToolTip(QString());
    m_tools.clear();
    delete m_pTrackTip;
    m_bTracking = FALSE;
    return CWnd::DestroyWindow();
}
