// The alarm list: rows of alarm records, their colours and their acknowledgement.
#include "lists/HMIAlarmListCtrl.h"

#include "app/Quillmark.h"
#include "lists/HMIReportPrinter.h"
#include "platform/win/CMenu.h"

#include <QtGlobal>

#include <cassert>

IMPLEMENT_DYNAMIC(CHMIAlarmListCtrl, CHMIProListCtrl)

namespace {

constexpr int kAlarmColumns = 11;
constexpr COLORREF kRed = 0x0000FF, kBlack = 0x000000, kYellow = 0x00FFFF;
constexpr int kImageNew = 0, kImageNone = 2;  // the strip has two images: 2 shows none

// Holds every repaint while a change of several cells runs, so that the list paints once
class CHeldRedraw {
public:
    explicit CHeldRedraw(CListCtrl& list) : m_list(list)
    {
        m_list.LockWindowUpdate();
        m_list.SetRedraw(FALSE);
    }
    ~CHeldRedraw()
    {
        m_list.UnlockWindowUpdate();
        m_list.SetRedraw(TRUE);
    }

private:
    CListCtrl& m_list;
};

} // namespace

CHMIAlarmListCtrl::CHMIAlarmListCtrl() : m_nRowLimit(CQuillmarkApp::AlarmRowLimit()) {}
CHMIAlarmListCtrl::~CHMIAlarmListCtrl() = default;

void CHMIAlarmListCtrl::ApplyScheme(int nRow, BOOL bAcknowledged)
{
    struct Scheme {
        COLORREF text[kAlarmColumns], back[kAlarmColumns];
        Scheme(COLORREF t, COLORREF b)
        {
            for (int c = 0; c < kAlarmColumns; ++c) {
                text[c] = c == 2 ? kYellow : t;
                back[c] = b;
            }
        }
    };
    static const Scheme waiting(kBlack, kRed), acknowledged(kRed, kBlack);
    const Scheme& s = bAcknowledged ? acknowledged : waiting;
    SetRowColors(nRow, s.text, s.back, kAlarmColumns);
}

int CHMIAlarmListCtrl::AddAlarmRow(const CString texts[10], const UINT* pConfirm, DWORD, unsigned long long nSequence)
{
    CHeldRedraw hold(*this);
    const int row = InsertItemImage(0, "", kImageNew);
    if (row < 0)
        return row;
    for (int k = 0; k < 10; ++k)
        SetItemText(row, k + 1, texts[k]);
    SetItemImage(row, 0, kImageNew);
    const BOOL acknowledged = pConfirm && *pConfirm != 0;
    ApplyScheme(row, acknowledged);
    if (acknowledged)
        SetItemImage(row, 0, kImageNone);
    auto state = std::make_unique<HMIAlarmRowState>();
    state->m_bAcknowledged = acknowledged;
    state->m_nSequence = nSequence;
    SetItemData(row, DWORD_PTR(state.get()));
    const HMIAlarmRowState* key = state.get();
    m_arrRowStates.emplace(key, std::move(state));
    return row;
}

HMIAlarmRowState* CHMIAlarmListCtrl::GetRowState(int nRow) const
{
    if (!IsValidRow(nRow))
        return nullptr;
    auto* state = reinterpret_cast<HMIAlarmRowState*>(GetItemData(nRow));
    return m_arrRowStates.count(state) ? state : nullptr;
}

void CHMIAlarmListCtrl::MarkAcknowledged(int nRow)
{
    if (!IsValidRow(nRow))
        return;
    CHeldRedraw hold(*this);
    ApplyScheme(nRow, TRUE);
    SetItemText(nRow, 7, "1");
    SetItemImage(nRow, 0, kImageNone);
    if (HMIAlarmRowState* state = GetRowState(nRow))
        state->m_bAcknowledged = TRUE;
}

void CHMIAlarmListCtrl::AckAlarm(int nRow)
{
    if (!IsValidRow(nRow))
        return;
    HMIAlarmRowState* state = GetRowState(nRow);
    if (state && state->m_bAcknowledged)
        return;  // acknowledged already: nothing changes and nothing more is logged
    MarkAcknowledged(nRow);
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!app)
        return;
    const CString tag = GetItemText(nRow, 1), description = GetItemText(nRow, 4);
    if (state && state->m_nSequence != 0)
        app->AcknowledgeAlarm(state->m_nSequence, tag, description);
    else
        app->LogEvent("Ack Alarm", COleDateTime::GetCurrentTime(), QM_EVENT_OPERATOR, "Ack alarm" + tag + description);
}

void CHMIAlarmListCtrl::FormatRecord(const CHMIAlarmRecord& r, CString texts[10])
{
    texts[0] = r.m_strTagName;
    texts[1].Format("%u", r.m_nTypeID);
    texts[2] = r.m_time.Format("%Y-%m-%d %H:%M:%S");
    texts[3] = r.m_strDescription;
    texts[4].Format("%.2f", r.m_dValue);
    texts[5].Format("%.2f", r.m_dLimit);
    texts[6].Format("%u", r.m_nConfirm);
    texts[7].Format("%d", r.m_nAlarmGroup);
    texts[8].Format("%u", r.m_nZone);
    texts[9] = r.m_strOperator;
}

int CHMIAlarmListCtrl::AddNewRecords(const CHMIAlarmArray& records, unsigned long long nSkipped)
{
    int added = 0;
    CHeldRedraw hold(*this);
    // Records that would leave the list again at once are not added: they only count
    int first = 0;
    for (int i = 0; i < records.GetSize(); ++i)
        if (records.ElementAt(i).m_nSequence > m_nLastSequence)
            ++added;
    if (size_t(added) > m_nRowLimit) {
        nSkipped += (unsigned long long)(size_t(added) - m_nRowLimit);
        for (int left = added - int(m_nRowLimit); first < records.GetSize() && left > 0; ++first)
            if (records.ElementAt(first).m_nSequence > m_nLastSequence)
                --left;
        added = int(m_nRowLimit);
    }
    for (int i = first; i < records.GetSize(); ++i) {
        const CHMIAlarmRecord& r = records.ElementAt(i);
        if (r.m_nSequence <= m_nLastSequence)
            continue;
        CString texts[10];
        FormatRecord(r, texts);
        AddAlarmRow(texts, &r.m_nConfirm, 0, r.m_nSequence);
        m_nLastSequence = r.m_nSequence;
    }
    if (records.GetSize() > 0)
        m_nLastSequence = std::max(m_nLastSequence, records.ElementAt(records.GetSize() - 1).m_nSequence);
    KeepRowLimit(nSkipped);
    return added;
}

void CHMIAlarmListCtrl::KeepRowLimit(unsigned long long nSkipped)
{
    const int rows = GetItemCount(HMI_ROW_ANY);
    unsigned long long dropped = nSkipped;
    if (size_t(rows) > m_nRowLimit) {
        // The oldest records go, wherever a sort has put their rows
        std::vector<std::pair<unsigned long long, int>> bySequence;
        bySequence.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            const HMIAlarmRowState* state = GetRowState(r);
            bySequence.emplace_back(state ? state->m_nSequence : 0, r);
        }
        const size_t excess = size_t(rows) - m_nRowLimit;
        std::nth_element(bySequence.begin(), bySequence.begin() + long(excess) - 1, bySequence.end());
        std::vector<int> doomed;
        doomed.reserve(excess);
        for (size_t k = 0; k < excess; ++k)
            doomed.push_back(bySequence[k].second);
        std::sort(doomed.rbegin(), doomed.rend());
        CHeldRedraw hold(*this);
        for (int r : doomed) {
            const HMIAlarmRowState* state = GetRowState(r);
            if (DeleteItem(r) && state)
                m_arrRowStates.erase(state);
        }
        dropped += excess;
    }
    if (dropped == 0)
        return;
    m_nDropped += dropped;
    // One line at the first loss, then at most one every ten seconds with what went meanwhile
    const auto now = std::chrono::steady_clock::now();
    if (m_nDroppedLogged != 0 && now - m_lastDropLog < std::chrono::seconds(10))
        return;
    qWarning("alarm list %d keeps its newest %zu alarms: %llu older ones left it (%llu since it opened)",
             GetDlgCtrlID(), m_nRowLimit, m_nDropped - m_nDroppedLogged, m_nDropped);
    m_nDroppedLogged = m_nDropped;
    m_lastDropLog = now;
}

void CHMIAlarmListCtrl::RemoveAllRows()
{
    DeleteAllItems(HMI_ROW_ANY);
    m_arrRowStates.clear();
    m_nLastSequence = 0;
}

void CHMIAlarmListCtrl::FollowAcknowledgements()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!app)
        return;
    const unsigned long long count = app->GetAcknowledgementCount();
    if (count == m_nAcknowledgements)
        return;  // nothing acknowledged since the last look
    m_nAcknowledgements = count;
    for (int r = 0; r < GetItemCount(HMI_ROW_ANY); ++r) {
        HMIAlarmRowState* state = GetRowState(r);
        if (state && !state->m_bAcknowledged && state->m_nSequence != 0 && app->IsAlarmAcknowledged(state->m_nSequence))
            MarkAcknowledged(r);
    }
}

void CHMIAlarmListCtrl::ConfirmSelected()
{
    if (GetSelectedCount() == 0)
        return;
    CHeldRedraw hold(*this);
    std::vector<int> rows;
    for (int r = FindNextSelectedRow(-1); r >= 0; r = FindNextSelectedRow(r))
        rows.push_back(r);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        AckAlarm(*it);
}

void CHMIAlarmListCtrl::ConfirmAll()
{
    CHeldRedraw hold(*this);
    for (int r = 0; r < GetItemCount(HMI_ROW_ANY); ++r) {
        HMIAlarmRowState* state = GetRowState(r);
        if (state && !state->m_bAcknowledged)
            AckAlarm(r);
    }
}

BOOL CHMIAlarmListCtrl::PrintAlarms()
{
    CHMIReportPrinter printer;
    return printer.Print(this, "Warning Data Records");
}

BOOL CHMIAlarmListCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != 0)
        return TRUE;
    switch (LOWORD(wParam)) {
    case ID_ALARM_CONFIRM: ConfirmSelected(); return TRUE;
    case ID_ALARM_PRINT: PrintAlarms(); return TRUE;
    default: return CHMIProListCtrl::OnCommand(wParam, lParam);
    }
}

BOOL CHMIAlarmListCtrl::OnNotifyReflect(NMHDR* pHeader, LRESULT* pResult)
{
    switch (pHeader->code) {
    case NM_DBLCLK:
        ConfirmSelected();
        *pResult = 0;
        return TRUE;
    case NM_RCLICK:
        if (GetSelectedCount() > 0)
            ShowContextMenu();
        *pResult = 0;
        return TRUE;
    default: return CHMIProListCtrl::OnNotifyReflect(pHeader, pResult);
    }
}

void CHMIAlarmListCtrl::ShowContextMenu()
{
    CMenu menu;
    const BOOL loaded = menu.LoadMenu(209);
    CMenu* popup = loaded ? menu.GetSubMenu(0) : nullptr;
    assert(popup && "menu 209 is one of the program's resources");
    if (!popup)
        return;
    popup->SetDefaultItem(ID_ALARM_CONFIRM);
    popup->EnableMenuItem(ID_ALARM_CONFIRM, MF_ENABLED);
    SetForegroundWindow();
    CPoint pt;
    GetCursorPos(&pt);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CHMIAlarmListCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != HMI_ALARM_BLINK_TIMER) {
        CHMIProListCtrl::OnTimer(nIDEvent);
        return;
    }
    CHeldRedraw hold(*this);
    for (int r = 0; r < GetItemCount(HMI_ROW_ANY); ++r) {
        HMIAlarmRowState* state = GetRowState(r);
        if (!state || state->m_bAcknowledged)
            continue;
        ApplyScheme(r, state->m_bBlinkOn);
        state->m_bBlinkOn = !state->m_bBlinkOn;
    }
}
