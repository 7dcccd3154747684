/*
 * An edit control whose text is a fixed prefix, a free input and a fixed suffix, taken from a mask
 * in which a single # marks the input. The character arrays hold the real content and the window
 * text is rebuilt from them: handlers change the input, ValidateLength tests its length, and
 * Refresh writes the joined text to the window. That write comes back through WindowProc as
 * WM_SETTEXT, where m_nUpdateDepth tells it from a text set from outside. Positions count
 * characters of the window text, indices those of the input alone.
 */
#include "screens/controls/QZNewEdit.h"

#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/SysColors.h"
#include "platform/sys/PlayerSettings.h"
#include "platform/win/MessageBox.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CQZNewEdit, CEdit)

namespace {

// Diagnostic lines of the edit's set-up, on the log when the player setting trace/edit is on
void Trace(const char* line)
{
    // The setting is read once, at the first call, so a change to it takes effect only in the next
    // run.
    static const bool on = playersettings::Flag("trace/edit");
    if (on)
        qDebug("%s", QByteArray(line).trimmed().constData());
}

// The length is passed along because the characters in the vector have no closing zero.
CString TextOf(const std::vector<char>& chars) { return chars.empty() ? CString() : CString(chars.data(), int(chars.size())); }

} // namespace

CQZNewEdit::CQZNewEdit() : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crBack(GetSysColor(COLOR_WINDOW))
{
    RouteInputMessages();
    // No window exists yet, so this only fills the parts: the mask "#" means no prefix, no suffix,
    // and input everywhere.
    SetMask("#");
}

CQZNewEdit::~CQZNewEdit() = default;

BOOL CQZNewEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // While the flag is set, PreSubclassWindow leaves the set-up alone; Create does it once the
    // base has succeeded. The flag is cleared before the result is tested, so a failed creation
    // does not leave it set.
    m_bCreating = TRUE;
    const BOOL ok = CEdit::Create(dwStyle, rect, pParentWnd, nID);
    m_bCreating = FALSE;
    if (!ok)
        return FALSE;
    if (!Initialize()) {
        Trace("CQZNewEdit::Create: failed to initialize edit control\n");
        return FALSE;
    }
    return TRUE;
}

void CQZNewEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    // An existing window that is attached to this object never passes through Create, so its
    // set-up happens here.
    if (!m_bCreating && !m_bInitialized && !Initialize())
        Trace("CQZNewEdit::PreSubclassWindow: failed to initialize edit control\n");
}

BOOL CQZNewEdit::Initialize()
{
    if (!OnPreInitialize())
        return FALSE;
    // The tooltip is made once; a further call of Initialize finds its window and keeps it.
    if (!m_tooltip.GetSafeHwnd()) {
        if (!m_tooltip.Create(this))
            return FALSE;
        CRect client;
        GetClientRect(&client);
        m_tooltip.AddTool(this, m_strTipText, &client, 1);
    }
    if (!UpdateFont())
        return FALSE;
    // The window's text must be read before ResetText, which rewrites the window; it then returns
    // as input.
    CString text;
    GetWindowText(text);
    ResetText(FALSE);
    InsertText(text, 0);
    m_bInitialized = 1;
    return TRUE;
}

// --- mask and parts ------------------------------------------------------------------------

BOOL CQZNewEdit::ParseMask(const CString& mask)
{
    // The characters are appended, so the caller empties the arrays first. "a##b#c" gives the
    // prefix "a#b" and the suffix "c"; "###" gives the prefix "#" and then the placeholder. The
    // result tells whether a single # was found.
    bool placeholder = false;
    for (int i = 0; i < mask.GetLength(); ++i) {
        const char c = mask[i];
        if (c == '#' && i + 1 < mask.GetLength() && mask[i + 1] == '#') {
            (placeholder ? m_arrSuffix : m_arrPrefix).push_back('#');
            ++i;
        } else if (c == '#') {
            placeholder = true; // a second single placeholder is dropped
        } else {
            (placeholder ? m_arrSuffix : m_arrPrefix).push_back(c);
        }
    }
    return placeholder;
}

BOOL CQZNewEdit::SetMask(LPCTSTR lpszMask)
{
    const CString mask = lpszMask ? lpszMask : "";
    // A null or empty mask, or one without any #, is refused before anything is cleared, so mask
    // and input stay as they were.
    if (mask.IsEmpty() || mask.Find('#') < 0)
        return FALSE;
    ClearAllParts();
    if (!ParseMask(mask)) {
        // Every "#" was doubled: the previous mask comes back, the input stays lost
        ClearAllParts();
        ParseMask(m_strMask);
        return FALSE;
    }
    m_strMask = mask;
    // The input is empty at this point, so this also empties the last accepted input; text typed
    // under the earlier mask cannot come back through it.
    ValidateLength();
    Refresh(0);
    return TRUE;
}

CString CQZNewEdit::GetInputText() const { return TextOf(m_arrInput); }
CString CQZNewEdit::GetPrefixText() const { return TextOf(m_arrPrefix); }
CString CQZNewEdit::GetSuffixText() const { return TextOf(m_arrSuffix); }
CString CQZNewEdit::GetFullText() const { return GetPrefixText() + GetInputText() + GetSuffixText(); }

void CQZNewEdit::ClearAllParts()
{
    m_arrPrefix.clear();
    m_arrSuffix.clear();
    m_arrInput.clear();
}

void CQZNewEdit::ResetText(BOOL bInputOnly)
{
    if (bInputOnly)
        m_arrInput.clear();
    else
        ClearAllParts();
    // The last accepted input is not touched here. If the text inserted next is too long,
    // ValidateLength therefore brings back the input from before the reset.
    Refresh(0);
}

BOOL CQZNewEdit::InsertText(LPCTSTR lpszText, int nIndex)
{
    // An index equal to the input's size is valid and appends.
    if (nIndex < 0 || nIndex > InputSize())
        return FALSE;
    // In overwrite mode characters are replaced up to the end of the input and appended after it:
    // "XY" at index 2 of "abc" gives "abXY".
    for (const char* p = lpszText ? lpszText : ""; *p; ++p, ++nIndex) {
        if (m_bInsertMode || nIndex >= InputSize())
            m_arrInput.insert(m_arrInput.begin() + nIndex, *p);
        else
            m_arrInput[size_t(nIndex)] = *p;
    }
    // The length is tested once, after the whole text is in, so a text that is too long is refused
    // as a whole and not cut.
    ValidateLength();
    Refresh(-1);
    return TRUE;
}

// --- positions -----------------------------------------------------------------------------

BOOL CQZNewEdit::IsInputChar(int nPos) const { return nPos >= Prefix() && nPos < Prefix() + InputSize(); }
// One more than the characters, for the caret behind the last one: with a prefix of 2 and an input
// of 3, characters stand at 2 to 4 and positions run from 2 to 5.
BOOL CQZNewEdit::IsInputPosition(int nPos) const { return nPos >= Prefix() && nPos <= Prefix() + InputSize(); }
// With the same prefix of 2, position 5 is index 3; a position inside a literal gives -1.
int CQZNewEdit::ToInputIndex(int nPos) const { return IsInputPosition(nPos) ? nPos - Prefix() : -1; }
int CQZNewEdit::ToDisplayPosition(int nIndex) const { return nIndex >= 0 && nIndex <= InputSize() ? nIndex + Prefix() : -1; }

// The input positions are one unbroken run, so the nearest one is the position clamped into it
int CQZNewEdit::NextInputPosition(int nPos) const
{
    if (IsInputPosition(nPos))
        return nPos;
    return nPos < Prefix() ? Prefix() : Prefix() + InputSize();
}

int CQZNewEdit::PrevInputPosition(int nPos) const
{
    if (IsInputPosition(nPos))
        return nPos;
    return nPos > Prefix() + InputSize() ? Prefix() + InputSize() : Prefix();
}

// Removes the input characters from nStart up to, but not including, nEnd and returns how many
// went. It walks backwards, so an erased character does not shift the ones still to be visited.
// nStart can move, so callers must set the caret from it afterwards.
int CQZNewEdit::DeleteRange(int& nStart, int& nEnd)
{
    int count = 0;
    char lowest = 0, highest = 0;
    for (int pos = nEnd - 1; pos >= nStart; --pos) {
        if (!IsInputChar(pos))
            continue; // literals stay
        const char c = m_arrInput[size_t(pos - Prefix())];
        if (count == 0)
            highest = c;
        lowest = c;
        m_arrInput.erase(m_arrInput.begin() + (pos - Prefix()));
        ++count;
    }
    // A line break is never left half deleted. Removing only position 1 of "a\r\nb" takes the
    // '\r'; the '\n' has then moved to nStart and goes too, for a count of 2.
    if (count > 0 && lowest == '\r' && IsInputChar(nStart) && m_arrInput[size_t(nStart - Prefix())] == '\n') {
        m_arrInput.erase(m_arrInput.begin() + (nStart - Prefix()));
        ++count;
    }
    // The mirror case: removing only position 2 takes the '\n', so the '\r' before it goes as well
    // and nStart steps back from 2 to 1.
    if (count > 0 && highest == '\n' && IsInputChar(nStart - 1) && m_arrInput[size_t(nStart - 1 - Prefix())] == '\r') {
        m_arrInput.erase(m_arrInput.begin() + (nStart - 1 - Prefix()));
        ++count;
        --nStart;
    }
    if (count > 0)
        Refresh(-1);
    return count;
}

int CQZNewEdit::InsertCharAt(int nPos, char ch)
{
    // A position inside a literal is moved to the nearest input position: with a prefix of 3,
    // position 0 becomes 3.
    if (!IsInputPosition(nPos))
        nPos = NextInputPosition(nPos + 1);
    m_arrInput.insert(m_arrInput.begin() + (nPos - Prefix()), ch);
    // The result is the place of the character, not of the caret; callers add 1 to stand behind
    // it.
    nPos += ValidateLength();
    Refresh(-1);
    return nPos;
}

int CQZNewEdit::ReplaceCharAt(int nPos, char ch)
{
    if (!IsInputChar(nPos))
        nPos = NextInputPosition(nPos + 1);
    // Behind the last input character there is nothing to replace, so overwriting there fails with
    // -1 and the typing code signals bad input.
    if (!IsInputChar(nPos))
        return -1;
    m_arrInput[size_t(nPos - Prefix())] = ch;
    nPos += ValidateLength();
    Refresh(-1);
    return nPos;
}

// Counts only the input against the limit, not prefix or suffix. With a limit of 5 and "12345"
// accepted, a sixth character puts "12345" back. Without a window there is no limit to ask for,
// and any length is accepted.
int CQZNewEdit::ValidateLength()
{
    // The fallback is this control's own last accepted input: one shared by every masked
    // edit would hand one control's text to another
    if (m_hWnd && InputSize() > int(GetLimitText()))
        m_arrInput = m_arrLastAccepted;
    m_arrLastAccepted = m_arrInput;
    return GetPositionAdjust();
}

// --- window text and caret -----------------------------------------------------------------

void CQZNewEdit::Refresh(int nCaret)
{
    if (!m_hWnd)
        return;
    // Without this count OnSetText would take the joined text, prefix and suffix included, for new
    // input.
    ++m_nUpdateDepth;
    SetWindowText(GetFullText());
    --m_nUpdateDepth;
    SetModify(TRUE);
    // A negative caret means that the caller places it itself.
    if (nCaret >= 0)
        MoveCaretNext(nCaret);
}

void CQZNewEdit::MoveCaretNext(int nPos)
{
    const int p = NextInputPosition(nPos);
    SetSel(p, p);
}

void CQZNewEdit::MoveCaretPrev(int nPos)
{
    const int p = PrevInputPosition(nPos);
    SetSel(p, p);
}

BOOL CQZNewEdit::NotifyParent(UINT nCode)
{
    CWnd* parent = GetParent();
    if (!parent)
        return FALSE;
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID()), WORD(nCode)), LPARAM(m_hWnd));
    return TRUE;
}

void CQZNewEdit::OnBadInput() { MessageBeep(MB_ICONEXCLAMATION); }

// --- keyboard ------------------------------------------------------------------------------

int CQZNewEdit::TypeAt(int nPos, UINT ch, BOOL bInsert)
{
    auto put = [&](int pos, char c) { return bInsert ? InsertCharAt(pos, c) : ReplaceCharAt(pos, c); };
    // Enter is stored as the pair '\r' '\n'. The place of the '\n' is returned, so the caret lands
    // behind both; if the '\r' is refused, the '\n' is not tried.
    if (ch != '\r')
        return put(nPos, char(ch));
    const int at = put(nPos, '\r');
    return at < 0 ? at : put(at + 1, '\n');
}

void CQZNewEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const DWORD style = GetStyle();
    if (style & ES_READONLY) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    int start = 0, end = 0;
    GetSel(start, end);
    // Plain Enter is input only in a multi-line edit that asks for it with ES_WANTRETURN;
    // Ctrl+Enter below needs just the multi-line style.
    bool enterIsInput = nChar == '\r' && (style & ES_MULTILINE) && (style & ES_WANTRETURN);
    if (nChar == '\n') { // Ctrl+Enter
        nChar = '\r';
        enterIsInput = (style & ES_MULTILINE) != 0;
    }
    if (nChar >= 32 || (nChar == '\r' && enterIsInput)) {
        int caret = start;
        if (start == end) {
            if ((style & ES_NUMBER) && nChar != '\r' && (nChar < '0' || nChar > '9')) {
                CEdit::OnChar(nChar, nRepCnt, nFlags); // which refuses it
                return;
            }
            if (!IsInputPosition(start)) {
                OnBadInput();
                MoveCaretNext(start);
                return;
            }
            const int at = TypeAt(start, nChar, m_bInsertMode);
            if (at >= 0)
                caret = at + 1;
            else
                OnBadInput();
        } else {
            int from = start, to = end;
            // A selection that covers only literals deletes nothing, so the typed character is
            // refused too.
            if (DeleteRange(from, to) == 0) {
                OnBadInput();
                MoveCaretNext(start);
                return;
            }
            // This inserts even in overwrite mode: the selection has already made room, and
            // replacing would also cost the character behind it.
            const int at = TypeAt(from, nChar, TRUE);
            caret = from;
            if (at >= 0)
                caret = at + 1;
            else
                OnBadInput();
        }
        Refresh(caret);
        return;
    }
    if (nChar == VK_BACK) {
        if (start == end) {
            // Steps left over literals to the nearest input character. In "A12kg" with input "12"
            // and the caret at 5, positions 4 and 3 are literals, so the '2' at 2 goes and the
            // caret stands at 2.
            for (int from = start - 1; from >= 0; --from) {
                int a = from, b = from + 1;
                if (DeleteRange(a, b) > 0) {
                    Refresh(a);
                    return;
                }
            }
            return;
        }
        int a = start, b = end;
        // A selection of literals alone slides left at the same width until it meets input or
        // reaches the start.
        while (DeleteRange(a, b) == 0 && a >= 1) {
            --a;
            --b;
        }
        Refresh(a);
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CQZNewEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (GetStyle() & ES_READONLY) {
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    auto caret = [this] {
        int s = 0, e = 0;
        GetSel(s, e);
        return s == e ? s : e;
    };
    switch (nChar) {
    case VK_DELETE: {
        if (shift) {
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags); // cut
            return;
        }
        int start = 0, end = 0;
        GetSel(start, end);
        if (start == end)
            end = start + 1;
        int removed = DeleteRange(start, end);
        // The same search to the right: with a prefix of 2 and the caret at 0, the ranges 0-1 and
        // 1-2 remove nothing and 2-3 takes the first input character.
        while (removed == 0 && end <= Prefix() + InputSize()) {
            ++start;
            ++end;
            removed = DeleteRange(start, end);
        }
        if (removed > 0)
            Refresh(start);
        return;
    }
    case VK_HOME:
    case VK_END: {
        // The base moves the caret first; it is then brought back out of the literals. With Shift
        // held the selection is left as the base made it.
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        if (!shift) {
            const int at = caret();
            if (!IsInputPosition(at))
                nChar == VK_HOME ? MoveCaretNext(at) : MoveCaretPrev(at);
        }
        return;
    }
    case VK_LEFT:
    case VK_UP:
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        if (!shift)
            MoveCaretPrev(caret());
        return;
    case VK_RIGHT:
    case VK_DOWN:
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        if (!shift)
            MoveCaretNext(caret());
        return;
    case VK_INSERT:
        if (!shift && !ctrl)
            m_bInsertMode = !m_bInsertMode;
        else
            CEdit::OnKeyDown(nChar, nRepCnt, nFlags); // copy, paste
        return;
    default:
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
}

// --- focus and mouse -----------------------------------------------------------------------

void CQZNewEdit::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    int start = 0, end = 0;
    GetSel(start, end);
    // Such a selection would include the literals, so it gives way to a caret at the start of the
    // input.
    if (start == 0 && end == GetWindowTextLength()) // the whole text, as after tabbing in
        MoveCaretNext(0);
    if (m_font.GetSafeHandle()) {
        // SetFont sends WM_SETFONT, and without the flag WindowProc would call UpdateFont, which
        // deletes m_font while it is being set.
        m_bSettingFont = 1;
        SetFont(&m_font, TRUE);
        m_bSettingFont = 0;
    }
}

void CQZNewEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    CEdit::OnLButtonDown(nFlags, point);
    int start = 0, end = 0;
    GetSel(start, end);
    // A click on any literal, even in the suffix, goes to the start of the input; a dragged
    // selection is kept.
    if (start == end && !IsInputPosition(start))
        MoveCaretNext(0);
}

// --- clipboard, clearing and text from outside ---------------------------------------------

LRESULT CQZNewEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CUT: return OnCut();
    case WM_COPY: return OnCopy();
    case WM_PASTE: return OnPaste();
    case WM_CLEAR: return OnClear();
    case WM_SETTEXT: return OnSetText(reinterpret_cast<LPCTSTR>(lParam));
    default: break;
    }
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    if (message == WM_SETTINGCHANGE && m_hWnd) {
        // The input is saved before the reset, then inserted again so that the window text is
        // built anew.
        const CString input = GetInputText();
        OnPreInitialize();
        ResetText(TRUE);
        InsertText(input, 0);
    } else if (message == WM_SETFONT && !m_bSettingFont) {
        UpdateFont();
    }
    return result;
}

LRESULT CQZNewEdit::OnCut()
{
    int start = 0, end = 0;
    GetSel(start, end);
    // The default cut fills the clipboard but also removes selected literals from the window. The
    // range was read before it, and Refresh then restores the literals from the parts.
    CEdit::DefWindowProc(WM_CUT, 0, 0);
    DeleteRange(start, end);
    Refresh(start);
    return 0;
}

LRESULT CQZNewEdit::OnCopy() { return CEdit::DefWindowProc(WM_COPY, 0, 0); }

LRESULT CQZNewEdit::OnClear()
{
    Trace("CQZNewEdit::OnClear\n");
    int start = 0, end = 0;
    GetSel(start, end);
    CEdit::DefWindowProc(WM_CLEAR, 0, 0);
    DeleteRange(start, end);
    Refresh(start);
    return 0;
}

LRESULT CQZNewEdit::OnPaste()
{
    int start = 0, end = 0;
    GetSel(start, end);
    // The default paste works on the whole window text, which is then read back and stripped of
    // its literals. With prefix "T=", input "12" and suffix "C", pasting 5 at position 3 gives
    // "T=152C" and so the input "152".
    CEdit::DefWindowProc(WM_PASTE, 0, 0);
    CString text;
    GetWindowText(text);
    const CString prefix = GetPrefixText(), suffix = GetSuffixText();
    if (text.Left(prefix.GetLength()) == prefix)
        text = text.Mid(prefix.GetLength());
    // The suffix is the one at the end: a pasted text that holds the suffix itself keeps it
    if (!suffix.IsEmpty() && text.GetLength() >= suffix.GetLength() && text.Right(suffix.GetLength()) == suffix)
        text = text.Left(text.GetLength() - suffix.GetLength());
    ResetText(TRUE);
    InsertText(text, 0);
    MoveCaretNext(start);
    return 0;
}

LRESULT CQZNewEdit::OnSetText(LPCTSTR lpszText)
{
    // The control's own write from Refresh: the text goes to the window unchanged and the parent
    // is notified.
    if (m_nUpdateDepth > 0) {
        const LRESULT result = CEdit::DefWindowProc(WM_SETTEXT, 0, LPARAM(lpszText));
        NotifyParent(EN_UPDATE);
        if (m_bNotifyChange)
            NotifyParent(EN_CHANGE);
        return result;
    }
    m_arrInput.clear();
    // InsertText comes back here through Refresh; the cleared flag holds back EN_CHANGE for a text
    // set by code, while EN_UPDATE is still sent.
    m_bNotifyChange = 0;
    InsertText(lpszText, 0);
    m_bNotifyChange = 1;
    return TRUE;
}

// --- colours, font, tooltip, size ----------------------------------------------------------

HBRUSH CQZNewEdit::CtlColor(CDC* pDC, UINT)
{
    // One brush serves every masked edit; each asks for it just before it paints
    static CBrush s_brush;
    pDC->SetTextColor(m_crText);
    pDC->SetBkColor(m_crBack);
    if (m_font.GetSafeHandle())
        pDC->SelectObject(&m_font);
    s_brush.DeleteObject();
    s_brush.CreateSolidBrush(m_crBack);
    return s_brush;
}

void CQZNewEdit::SetTextColor(COLORREF crText, BOOL bRedraw)
{
    if (crText == m_crText)
        return;
    m_crText = crText;
    if (bRedraw && m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CQZNewEdit::SetBackColor(COLORREF crBack, BOOL bRedraw)
{
    if (crBack == m_crBack)
        return;
    m_crBack = crBack;
    if (bRedraw && m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

BOOL CQZNewEdit::UpdateFont()
{
    CFont* font = GetFont();
    if (!font || !font->GetSafeHandle()) {
        // No font of its own is not a failure: m_font stays empty, and its users test the handle
        // first.
        m_font.DeleteObject();
        return TRUE;
    }
    LOGFONT lf{};
    if (!font->GetLogFont(&lf))
        return FALSE;
    // The description is already copied, which matters because the control's font can be m_font
    // itself after OnSetFocus.
    m_font.DeleteObject();
    return m_font.CreateFontIndirect(&lf);
}

void CQZNewEdit::SetTooltipText(LPCTSTR lpszText)
{
    if (!m_tooltip.GetSafeHwnd())
        return;
    m_strTipText = lpszText ? lpszText : "";
    m_tooltip.UpdateTipText(m_strTipText, this, 1);
}

BOOL CQZNewEdit::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.GetSafeHwnd()) {
        m_tooltip.Activate(TRUE);
        m_tooltip.RelayEvent(pMsg);
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CQZNewEdit::OnSize(UINT nType, int cx, int cy)
{
    CEdit::OnSize(nType, cx, cy);
    if (!m_tooltip.GetSafeHwnd())
        return;
    const CRect r(0, 0, cx, cy);
    // The tooltip holds a fixed rectangle, so it must be given the new client area at each change
    // of size.
    m_tooltip.SetToolRect(this, 1, &r);
    m_tooltip.UpdateTipText(m_strTipText.Left(255), this, 1);
}

void CQZNewEdit::OnDestroy()
{
    // The tooltip goes first, while the window it is registered for still exists.
    if (m_tooltip.GetSafeHwnd()) {
        m_tooltip.DelTool(this, 1);
        m_tooltip.DestroyWindow();
    }
    CEdit::OnDestroy();
}
