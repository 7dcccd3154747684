/*
 * Makes a static control act as a link. PreSubclassWindow installs an event filter that turns the
 * widget's mouse events into SetHover and OnClicked; a click sends the target through OpenTarget
 * and TargetUrl to the shell sink, and the result decides between the visited colour and an error
 * message. Setters store their value and then call ApplyLook or FitToText, which do nothing while
 * there is no widget, so a link can be configured before it is attached.
 */
#include "shapes/controls/QZHyperLink.h"

#include "platform/codepage/CodePage.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Shell.h"
#include "platform/win/MessageBox.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

IMPLEMENT_DYNAMIC(CQZHyperLink, CStatic)

namespace {
// The widget's clicks and the mouse entering and leaving it, to the link.
class LinkEvents : public QObject {
public:
    // The widget becomes the filter's parent and so deletes it along with itself.
    LinkEvents(QObject* parent, CQZHyperLink* link) : QObject(parent), m_link(link) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Enter: m_link->SetHover(TRUE); break;
        case QEvent::Leave: m_link->SetHover(FALSE); break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                m_link->OnClicked();
                // The release is consumed here and does not reach the widget; entering and leaving
                // are passed on.
                return true;
            }
            break;
        default: break;
        }
        return false;
    }

private:
    CQZHyperLink* m_link;
};

QColor ColorOf(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }
}  // namespace

CQZHyperLink::CQZHyperLink()
    : m_crNormal(RGB(0, 0, 238)), m_crVisited(RGB(85, 26, 139)), m_crHover(GetSysColor(COLOR_HIGHLIGHT))
{
}

CQZHyperLink::~CQZHyperLink()
{
    // The QPointer turns null if the widget has already deleted the filter, and deleting null does
    // nothing. Otherwise this stops events from reaching a link that no longer exists.
    delete m_pFilter;
}

void CQZHyperLink::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    ModifyStyle(0, SS_NOTIFY);
    CString text;
    GetWindowText(text);
    if (m_strTarget.IsEmpty())
        m_strTarget = text;
    if (text.IsEmpty())
        SetWindowText(m_strTarget);
    if (QWidget* w = GetWidget()) {
        m_pFilter = new LinkEvents(w, this);
        w->installEventFilter(m_pFilter);
        w->setCursor(Qt::PointingHandCursor);
        w->setAttribute(Qt::WA_Hover, true);
    }
    // The look comes first because it sets the underlined font, which FitToText then measures.
    ApplyLook();
    FitToText();
}

COLORREF CQZHyperLink::GetTextColor() const
{
    // Hover wins over visited, so a visited link under the mouse still shows the hover colour.
    return m_bHover ? m_crHover : m_bVisited ? m_crVisited : m_crNormal;
}

void CQZHyperLink::ApplyLook()
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    QFont f = w->font();
    f.setUnderline(m_bUnderlined);
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ColorOf(GetTextColor()));
    w->setPalette(pal);
    w->setToolTip(ToQString(m_strTarget));
    w->update();
}

void CQZHyperLink::SetTarget(const CString& strTarget)
{
    m_strTarget = strTarget;
    // Before the control is attached only the string is kept; PreSubclassWindow applies it later.
    if (m_hWnd) {
        FitToText();
        ApplyLook();
    }
}

void CQZHyperLink::SetLinkColors(COLORREF crNormal, COLORREF crVisited, COLORREF crHover)
{
    m_crNormal = crNormal;
    m_crVisited = crVisited;
    m_crHover = crHover == COLORREF(-1) ? GetSysColor(COLOR_HIGHLIGHT) : crHover;
    ApplyLook();
}

void CQZHyperLink::MarkVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    ApplyLook();
}

void CQZHyperLink::SetUnderlined(BOOL bUnderlined)
{
    m_bUnderlined = bUnderlined;
    ApplyLook();
}

void CQZHyperLink::SetFitToText(BOOL bFit)
{
    m_bFitToText = bFit;
    FitToText();
}

void CQZHyperLink::SetHover(BOOL bHover)
{
    if (m_bHover == bHover)
        return;
    m_bHover = bHover;
    ApplyLook();
}

void CQZHyperLink::FitToText()
{
    QWidget* w = GetWidget();
    if (!w || !m_bFitToText)
        return;
    CString text;
    GetWindowText(text);
    const QFontMetrics fm(w->font());
    const int tw = fm.horizontalAdvance(ToQString(text)), th = fm.height();
    QRect r = w->geometry();
    const DWORD style = GetStyle();
    // The text stays vertically centred: with a height of 40 and a text height of 16, top and
    // bottom each move in by 12.
    if (style & 0x200)  // SS_CENTERIMAGE
        r.adjust(0, (r.height() - th) / 2, 0, -(r.height() - th) / 2);
    else
        r.setHeight(th);
    // The edge or centre the text is aligned to stays in place while the control shrinks. Centred,
    // a width of 100 and a text of 60 take 20 off each side. Right-aligned, QRect::right() is left
    // + width - 1, hence the + 1: left 10 and width 100 give right 109, so the new left is 50 and
    // the width 60.
    if ((style & SS_TYPEMASK) == SS_CENTER)
        r.adjust((r.width() - tw) / 2, 0, -(r.width() - tw) / 2, 0);
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        r.setLeft(r.right() + 1 - tw);
    else
        r.setWidth(tw);
    SetWindowPos(nullptr, r.left(), r.top(), r.width(), r.height(), SWP_NOZORDER);
}

QUrl CQZHyperLink::TargetUrl(const CString& strTarget)
{
    CString target(strTarget);
    target.Trim();
    if (target.IsEmpty())
        return QUrl();
    const QString text = ToQString(target);
    const QUrl url(text, QUrl::StrictMode);
    // One letter before ":" is a drive of a Windows path, not a scheme.
    if (url.isValid() && url.scheme().size() > 1) {
        for (const char* allowed : kAllowedSchemes)
            if (url.scheme().compare(QLatin1String(allowed), Qt::CaseInsensitive) == 0)
                return url;
        // A scheme outside the list ends here and is not tried as a file name.
        return QUrl();
    }
    // What remains is taken as a path, with ProgramFolder() passed along for resolving it, and it
    // has to exist.
    const QFileInfo file(ToNativePath(target, ProgramFolder()));
    if (!file.exists())
        return QUrl();
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

// Results follow the ShellExecute convention, where values above 32 mean success; 33 is simply the
// first of them. A refused scheme such as "gopher:" gives 5, while an empty target or a missing
// file gives 2.
INT_PTR CQZHyperLink::OpenTarget(const CString& strTarget)
{
    CString target(strTarget);
    target.Trim();
    const QUrl url = TargetUrl(target);
    if (url.isEmpty()) {
        const QString text = ToQString(target);
        const bool scheme = QUrl(text, QUrl::StrictMode).scheme().size() > 1;
        return scheme ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
    }
    return GetShellSink().OpenUrl(url) ? 33 : SE_ERR_NOASSOC;
}

CString CQZHyperLink::OpenErrorText(int nCode)
{
    switch (nCode) {
    case 0: return "The operating system is out\nof memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied\naccess to the specified file.";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26: return "A sharing violation occurred. ";
    case 27: return "The filename association is\nincomplete or invalid.";
    case 28: return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30: return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case 31: return "There is no application associated\nwith the given filename extension.";
    case 32: return "The specified dynamic-link library was not found.";
    // Codes without a text of their own show their number, so 7 reads "Unknown Error (7)
    // occurred."
    default: {
        CString s;
        s.Format("Unknown Error (%d) occurred.", nCode);
        return s;
    }
    }
}

void CQZHyperLink::ShowOpenError(int nCode)
{
    AfxMessageBox(CString("Unable to open hyperlink:\n\n") + OpenErrorText(nCode), MB_ICONEXCLAMATION);
}

void CQZHyperLink::OnClicked()
{
    const INT_PTR r = OpenTarget(m_strTarget);
    // A failed attempt also clears an earlier visited mark, which is why the failure path below
    // calls ApplyLook itself.
    m_bVisited = r > 32;
    if (r > 32) {
        MarkVisited(TRUE);
        return;
    }
    ApplyLook();
    MessageBeep(MB_ICONEXCLAMATION);
    ShowOpenError(int(r));
}
