// The tag viewer: the device variables and their values, refreshed on a timer.
#include "lists/HMITagViewerDlg.h"

#include "app/Quillmark.h"
#include "app/WorkSpaceObj.h"

#include <mutex>

namespace {

// One line of the list as finished text, holding no pointer to a parameter object, so it can be
// shown after the lock is released.
struct Row {
    CString id, name, value;
};

} // namespace

CHMITagViewerDlg::CHMITagViewerDlg(CWnd* pParent) : CDialog(IDD_TAG_VIEWER, pParent) {}

void CHMITagViewerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAG_LIST, m_listTags);
}

// Fills in the columns before starting the timer, as RefreshTags addresses them by index. The
// application object may be missing; the list then keeps its own font and has no images.
BOOL CHMITagViewerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_listTags.SetExtendedStyle(m_listTags.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CQuillmarkApp* app = GetQuillmarkApp();
    if (app)
        m_listTags.SetImageList(&app->m_imageListSmall, LVSIL_SMALL);
    m_listTags.SetTextBkColor(0x3E3E3E);
    m_listTags.SetShowSelAlways(TRUE);
    if (app && app->m_fontDefault.GetSafeHandle())
        m_listTags.SetListFont(&app->m_fontDefault);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"Index", 150}, {"Tag Name", 100}, {"Real Time Value", 300}, {"Time", 100}};
    for (int c = 0; c < 4; ++c)
        m_listTags.InsertColumn(c, columns[c].heading, LVCFMT_LEFT, columns[c].width, c);
    SetTimer(QM_TIMER_TAG_VIEWER, 500, nullptr);
    // Places the list once by hand, because a size message that came before the list was attached
    // had no effect.
    CRect rc;
    GetClientRect(&rc);
    OnSize(0, rc.Width(), rc.Height());
    return TRUE;
}

// The timer keeps running while the dialog is hidden, but the ticks then cost nothing beyond this
// test. The identifier is not examined, so a second timer on this dialog would trigger a refresh
// too.
void CHMITagViewerDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (IsWindowVisible())
        RefreshTags();
}

void CHMITagViewerDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can arrive during creation, before DoDataExchange has attached the list.
    if (!m_listTags.m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Leaves 36 units above the list and 12 on the other sides: a client area of 400 by 300 gives
    // a list of 376 by 252, ending at 388 and 288.
    m_listTags.MoveWindow(rc.left + 12, rc.top + 36, rc.Width() - 24, rc.Height() - 48);
}

// Works in two passes: copy the values to text under the lock, then fill the list without it, so
// the polling thread does not wait for the window. Without an application or workspace the list
// simply ends up empty.
void CHMITagViewerDlg::RefreshTags()
{
    m_listTags.DeleteAllItems(HMI_ROW_ANY);
    m_listTags.LockWindowUpdate();
    std::vector<Row> rows;
    if (CQuillmarkApp* app = GetQuillmarkApp(); app && app->m_pWorkSpace) {
        // The polling thread writes the values: read them under its lock, show them after
        std::lock_guard g(app->m_varLock);
        for (const CParamObj* p : app->m_pWorkSpace->GetParamList()) {
            // Skips empty entries, parameters that are not device variables, and device variables
            // with none of the three bindings.
            if (!p || p->m_varType != PARAM_TYPE_DEVICE || !(p->RTU || p->TCP || p->m_bOpc))
                continue;
            Row r;
            r.id.Format("%d", p->m_nUniqueID);
            r.name = p->strName;
            r.value.Format("%.2f", p->GetValueAsDouble());
            rows.push_back(r);
        }
    }
    for (const Row& r : rows) {
        const int image = 0;
        // Inserting at the current count appends, and the returned index is the one the other
        // columns must use.
        const int row = m_listTags.InsertRow(m_listTags.GetItemCount(HMI_ROW_ANY), r.id, &image);
        m_listTags.SetItemText(row, 1, r.name);
        m_listTags.SetItemText(row, 2, r.value);
        // This is the moment the row is written, not the moment the value was polled.
        m_listTags.SetItemText(row, 3, COleDateTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S"));
    }
    m_listTags.UnlockWindowUpdate();
    m_listTags.SetRedraw(TRUE);
}
