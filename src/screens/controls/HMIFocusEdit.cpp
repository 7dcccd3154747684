/*
 * Gives an edit control a background colour that follows the focus. The focus handlers set one
 * colour field and invalidate the window; painting and the answer to WM_CTLCOLOREDIT then read
 * that field and rebuild the brush from it.
 */
#include "screens/controls/HMIFocusEdit.h"

#include "platform/gdiplus/CDC.h"

#include <QPainter>

IMPLEMENT_DYNAMIC(CHMIFocusEdit, CEdit)

CHMIFocusEdit::CHMIFocusEdit() : m_crBack(RGB(255, 255, 255)) { RouteInputMessages(); }

void CHMIFocusEdit::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    m_crBack = RGB(255, 255, 0);
    Invalidate(FALSE);
}

void CHMIFocusEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    m_crBack = RGB(255, 255, 255);
    Invalidate(FALSE);
}

BOOL CHMIFocusEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pLResult)
{
    if (message != WM_CTLCOLOREDIT)
        return CEdit::OnChildNotify(message, wParam, lParam, pLResult);
    CDC* dc = reinterpret_cast<CDC*>(wParam);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(m_crBack);
    // The brush is a member because its handle is returned to the sender and must outlive this
    // call.
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(m_crBack);
    if (pLResult)
        *pLResult = LRESULT(static_cast<HBRUSH>(m_brBack));
    return TRUE;
}

void CHMIFocusEdit::OnPaint()
{
    GetWindowText(m_strText);
    m_brBack.DeleteObject();
    m_brBack.CreateSolidBrush(m_crBack);
    // The window's own device context: the client area filled and the text drawn, under the
    // standard painting that follows
    CRect client;
    GetClientRect(&client);
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    QImage surface(QSize(client.Width(), client.Height()).expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    {
        CDC dc(&surface);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(m_crBack);
        dc.FillRect(&client, &m_brBack);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(2, 2, m_strText);
        dc.Detach();
    }
    // Qt lets a QPainter draw on a widget only during its paint event; outside one the image is
    // dropped.
    if (QWidget* w = GetWidget(); w && w->testAttribute(Qt::WA_WState_InPaintEvent)) {
        QPainter p(w);
        p.drawImage(0, 0, surface);
    }
    CEdit::OnPaint();
}
