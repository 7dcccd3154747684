// The alarm window: caption, buttons and alarm list, their layout and keyboard ring.
#include "lists/HMIWarningWnd.h"

#include "app/Quillmark.h"
#include "lists/ListTrace.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Res.h"

// Lets the framework make the window by class, with the default constructor. Such an object has no
// children, so the methods below check their pointers until Create has run.
IMPLEMENT_DYNCREATE(CHMIWarningWnd, CWnd)

namespace {

constexpr COLORREF kBack = 0xF0F0F0;
constexpr DWORD kButtonStyle = 0x50010000, kCaptionStyle = 0x50020000, kListStyle = 0x50800009;
// The strips stack as caption 0 to 25, buttons 27 to 48 and list from 48 down. A change to either
// height has to go with the rectangles in kButtons.
constexpr int kCaptionHeight = 25, kListTop = 48;

struct ButtonPlace {
    UINT id;
    UINT text;
    CRect rc;
};
// MakeChildren pairs these rows by index with its array of holders, so both must keep the same
// order. The text field is a string resource id. Each button is 105 wide with a gap of 2 to the
// next.
const ButtonPlace kButtons[4] = {
    {IDC_WARNING_PRINT, 33139, CRect(0, 27, 105, 48)},
    {IDC_WARNING_CONFIRM, 33138, CRect(107, 27, 212, 48)},
    {IDC_WARNING_CONFIRM_ALL, 33137, CRect(214, 27, 319, 48)},
    {IDC_WARNING_NO_VOICE, 33135, CRect(321, 27, 426, 48)},
};

} // namespace

CHMIWarningWnd::CHMIWarningWnd() { m_brBack.CreateSolidBrush(kBack); }

CHMIWarningWnd::~CHMIWarningWnd()
{
    DestroyChildren();
    DestroyWindow();
}

// Children before the window, as their widgets live inside it
void CHMIWarningWnd::DestroyChildren()
{
    m_pList.reset();
    m_pCaption.reset();
    m_pBtnPrint.reset();
    m_pBtnConfirm.reset();
    m_pBtnConfirmAll.reset();
    m_pBtnNoVoice.reset();
}

// If the window or one of its children can't be made, everything already made is taken down again,
// so after FALSE the child pointers are null.
BOOL CHMIWarningWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, "CHMIWarningWnd", dwStyle, rect, pParentWnd, nID) || !MakeChildren()) {
        ListTrace("%s", "Failed to create CHMIWarningWnd\n");
        DestroyChildren();
        DestroyWindow();
        return FALSE;
    }
    CRect rc;
    GetClientRect(&rc);
    // The children are made after the window, so a size message handled during CWnd::Create found
    // nothing to place. This call gives the caption and the list their real places.
    OnSize(0, rc.Width(), rc.Height());
    Invalidate();
    UpdateWindow();
    return TRUE;
}

// Stops at the first child that fails and leaves the earlier ones in their members; Create clears
// them. The rectangles given to the caption and the list here last only until OnSize runs.
BOOL CHMIWarningWnd::MakeChildren()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    // Stays null when there is no application or its font has no handle; the buttons and the list
    // then keep the font they were made with.
    CFont* appFont = app && app->m_fontDefault.GetSafeHandle() ? &app->m_fontDefault : nullptr;
    std::unique_ptr<CHMIOwnerDrawButton>* holders[4] = {&m_pBtnPrint, &m_pBtnConfirm, &m_pBtnConfirmAll, &m_pBtnNoVoice};
    for (int i = 0; i < 4; ++i) {
        // The button moves into its member only once it has a window; a failed one is freed on
        // return.
        auto button = std::make_unique<CHMIOwnerDrawButton>();
        if (!button->Create(res::String(kButtons[i].text), kButtonStyle, kButtons[i].rc, this, kButtons[i].id))
            return FALSE;
        *holders[i] = std::move(button);
    }

    m_pCaption = std::make_unique<CHMIStatic>();
    if (!m_pCaption->Create(res::String(33134), kCaptionStyle, CRect(0, 0, 1050, 42), this, IDC_WARNING_CAPTION))
        return FALSE;
    m_pCaption->SetBkColor(0x63CBFF);
    m_pCaption->SetTextColor(0x000000);
    // The font is read back first, so that only its height changes.
    LOGFONT lf{};
    m_pCaption->GetLogFont(&lf);
    lf.lfHeight = 22;
    m_pCaption->SetLogFont(&lf);

    m_pList = std::make_unique<CHMIAlarmListCtrl>();
    const CRect listRect(315, 42, 1043, 665);
    if (!m_pList->Create(kListStyle, &listRect, this, IDC_WARNING_LIST))
        return FALSE;
    m_pList->SetExtendedStyle(0x21);
    m_pList->SetExtendedStyle(m_pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_pList->SetTextBkColor(0x000000);
    // The list starts disabled. Tabbing to it enables it, in PreTranslateMessage.
    m_pList->EnableWindow(FALSE);
    m_pList->SetShowSelAlways(TRUE);
    m_pList->EnableEdit(FALSE);
    if (appFont)
        m_pList->SetListFont(appFont);
    m_pList->SetColumns("Date, 100; Time, 100; Index, 80; Description, 250; Type, 100; Value, 100; Limit Value, 100");
    m_pList->SetBkColor(0x000000);
    m_pList->SetRowHeight(25);
    m_pList->SetTextColor(0xFFFF00);
    m_pList->LoadImageList(22906, 0xFF00FF);
    m_pList->SetReservedValue(2.5f);
    m_pList->SetReservedInts(16, 0);
    m_pList->SetReservedColor(0x64C8FF);
    m_pList->SetReservedRgbInt(100, 255, 100, 8);
    m_pList->Invalidate();
    if (appFont)
        for (auto* holder : holders)
            (*holder)->SetFont(appFont);
    return TRUE;
}

// Gives null for an unknown id, and also for a known one while the children don't exist. The
// window keeps ownership of what it returns.
CHMIOwnerDrawButton* CHMIWarningWnd::GetButton(UINT nID) const
{
    switch (nID) {
    case IDC_WARNING_PRINT: return m_pBtnPrint.get();
    case IDC_WARNING_CONFIRM: return m_pBtnConfirm.get();
    case IDC_WARNING_CONFIRM_ALL: return m_pBtnConfirmAll.get();
    case IDC_WARNING_NO_VOICE: return m_pBtnNoVoice.get();
    default: return nullptr;
    }
}

void CHMIWarningWnd::SetCaptionText(const CString& text)
{
    if (m_pCaption) {
        m_pCaption->SetWindowText(text);
        m_pCaption->Invalidate();
    }
}

// A null pointer is ignored. The row number itself goes to the list as it is, without a range
// check here.
void CHMIWarningWnd::AckRow(const int* pRow)
{
    if (m_pList && pRow)
        m_pList->AckAlarm(*pRow);
}

void CHMIWarningWnd::OnBtnPrint()
{
    if (m_pList)
        m_pList->PrintAlarms();
}

void CHMIWarningWnd::OnBtnConfirm()
{
    if (m_pList)
        m_pList->ConfirmSelected();
}

void CHMIWarningWnd::OnBtnConfirmAll()
{
    if (m_pList)
        m_pList->ConfirmAll();
}

void CHMIWarningWnd::OnBtnNoVoice() { AfxMessageBox("No voice"); }

BOOL CHMIWarningWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero high word is a button click (BN_CLICKED). Other notifications from the same ids go on
    // to the base class.
    if (HIWORD(wParam) == 0) {
        switch (LOWORD(wParam)) {
        case IDC_WARNING_PRINT: OnBtnPrint(); return TRUE;
        case IDC_WARNING_CONFIRM: OnBtnConfirm(); return TRUE;
        case IDC_WARNING_CONFIRM_ALL: OnBtnConfirmAll(); return TRUE;
        case IDC_WARNING_NO_VOICE: OnBtnNoVoice(); return TRUE;
        default: break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CHMIWarningWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    CRect rc;
    // The layout uses the client area as it is now, not cx and cy. With a client area of 800 by
    // 600 the caption gets 800 by 25 and the list 800 by 552 at y = 48.
    GetClientRect(&rc);
    if (m_pCaption) {
        m_pCaption->MoveWindow(rc.left, rc.top, rc.Width(), kCaptionHeight);
        m_pCaption->ShowWindow(SW_SHOW);
    }
    if (m_pList) {
        m_pList->MoveWindow(rc.left, rc.top + kListTop, rc.Width(), rc.Height() - kListTop);
        m_pList->ShowWindow(SW_SHOW);
    }
}

BOOL CHMIWarningWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kBack);
    // TRUE tells Windows that the background is done, so it does no erasing of its own.
    return TRUE;
}

void CHMIWarningWnd::OnPaint()
{
    // The paint DC must be made even though only the background is filled: it validates the update
    // region, and without that WM_PAINT would keep coming.
    CPaintDC dc(this);
    OnEraseBkgnd(&dc);
}

// Sees key presses before the focused control does. Returning TRUE ends the message here, so
// neither Escape nor Tab reaches a control; other keys take the normal path.
BOOL CHMIWarningWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CWnd::PreTranslateMessage(pMsg);
    if (pMsg->wParam == VK_ESCAPE)
        return TRUE;
    if (pMsg->wParam != VK_TAB)
        return CWnd::PreTranslateMessage(pMsg);
    static constexpr UINT ring[] = {IDC_WARNING_PRINT, IDC_WARNING_CONFIRM, IDC_WARNING_CONFIRM_ALL,
                                    IDC_WARNING_NO_VOICE, IDC_WARNING_LIST};
    CWnd* focus = CWnd::GetFocus();
    // The list's focus may sit on one of its own parts (its rows, its header)
    for (CWnd* w = focus; w && w != this; w = w->GetParent())
        if (w->GetParent() == this) {
            // Climbs to the direct child of this window, since the ring knows only those ids.
            // Focus on the list's header, for example, becomes focus on the list.
            focus = w;
            break;
        }
    CWnd* next = nullptr;
    if (focus && focus->GetParent() == this) {
        // The caption isn't in the ring. Counting it as the No Voice button makes the list come
        // next.
        const UINT id = focus->GetDlgCtrlID() == int(IDC_WARNING_CAPTION) ? IDC_WARNING_NO_VOICE : UINT(focus->GetDlgCtrlID());
        // The remainder closes the ring: from the list, at index 4, (4 + 1) % 5 gives 0, the Print
        // button. An id outside the ring leaves next null.
        for (size_t i = 0; i < std::size(ring); ++i)
            if (ring[i] == id)
                next = GetDlgItem(int(ring[(i + 1) % std::size(ring)]));
    }
    if (next) {
        // Enabling must come before SetFocus, because a disabled window can't take the keyboard
        // focus.
        next->EnableWindow(TRUE);
        next->SetFocus();
    }
    // Tab is used up even when there was nothing to move to, as when the focus lies outside this
    // window.
    return TRUE;
}
