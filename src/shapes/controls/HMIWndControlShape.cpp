#include "shapes/controls/HMIWndControlShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/Paths.h"
#include "platform/win/CWnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <cmath>

IMPLEMENT_DYNAMIC(CHMIWndControlShape, CQZWndControlShape)

CHMIWndControlShape::CHMIWndControlShape() = default;

CHMIWndControlShape::CHMIWndControlShape(const CHMIWndControlShape& src) : CQZWndControlShape()
{
    *this = src;
}

CHMIWndControlShape::~CHMIWndControlShape()
{
    // The library's destructor would reach only its own DestroyWnd, which knows no windows.
    DestroyWnd();
}

CHMIWndControlShape& CHMIWndControlShape::operator=(const CHMIWndControlShape& src)
{
    CQZWndControlShape::operator=(src);
    return *this;
}

BOOL CHMIWndControlShape::IsRunMode() const
{
    return GetModel() && !GetModel()->IsDesignMode();
}

int CHMIWndControlShape::CreateWnd(CWnd* pParent)
{
    if (!pParent || !IsRunMode())
        return FALSE;
    // Asked again while a window exists (the canvas's window changed): start from a fresh one.
    DestroyWnd();
    CWnd* pWnd = MakeWindow(pParent, GetWindowRect());
    if (!pWnd)
        return FALSE;
    pWnd->EnableWindow(FALSE);
    SetWnd(pWnd);
    FillWindow(pWnd);
    if (!IsVisible())
        pWnd->ShowWindow(SW_HIDE);
    if (!KeepsWindowDisabled())
        pWnd->EnableWindow(TRUE);
    return GetCreateResult();
}

void CHMIWndControlShape::DestroyWnd()
{
    CWnd* pWnd = GetWnd();
    if (!pWnd)
        return;
    SetWnd(nullptr);
    pWnd->ShowWindow(SW_HIDE);
    pWnd->DestroyWindow();
    // The window object may be the one whose handler led here (a notification that removed
    // the shape): it is deleted once the current call has returned.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [pWnd] { delete pWnd; }, Qt::QueuedConnection);
    else
        delete pWnd;
}

void CHMIWndControlShape::SetVisible(BOOL b)
{
    CQZWndControlShape::SetVisible(b);
    if (CWnd* pWnd = GetWnd())
        pWnd->ShowWindow(IsVisible() ? SW_SHOWNA : SW_HIDE);
}

void CHMIWndControlShape::OnGeometryChanged()
{
    CQZWndControlShape::OnGeometryChanged();
    if (CWnd* pWnd = GetWnd()) {
        const QZPRect rc = GetWindowRect();
        pWnd->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
    }
}

void CHMIWndControlShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    // The window is a child of the old canvas's window: it goes with the link.
    if (GetParentWnd() != pCanvas)
        DestroyWnd();
    CQZWndControlShape::SetParentWnd(pCanvas);
}

void CHMIWndControlShape::OnPropertyChange(int nID)
{
    CQZWndControlShape::OnPropertyChange(nID);
    if (nID == P_ID_TEXT_LINES)
        if (CWnd* pWnd = GetWnd())
            RefillWindow(pWnd);
}

void CHMIWndControlShape::SplitItemLines(const CString& strText, std::vector<CString>& items)
{
    CStringArray lines;
    if (QZStringToStringArray(strText, "\r\n", lines) == 0)
        lines.push_back(strText);
    items.clear();
    for (CString& line : lines) {
        line.TrimLeft();
        line.TrimRight();
        if (!line.IsEmpty())
            items.push_back(line);
    }
}

void CHMIWndControlShape::GetItemLines(std::vector<CString>& items) const
{
    CString text;
    GetPropStringValue(text, P_ID_TEXT_LINES);
    SplitItemLines(text, items);
}

CString CHMIWndControlShape::ResolveMediaName(const CString& strName)
{
    CString name(strName);
    name.Trim();
    const bool absolute = !name.IsEmpty() && (name[0] == '/' || name[0] == '\\' || name.Find(':') >= 0);
    if (name.IsEmpty() || absolute)
        return CString();
    const CString path = gfxData.ResolveMediaFile(name);
    if (path.IsEmpty())
        return CString();
    // A link inside the folder may point anywhere: what it leads to must lie inside too.
    const QFileInfo file(ToNativePath(path));
    if (file.exists()) {
        const QString folder = QFileInfo(ToNativePath(gfxData.m_strMediaPath)).canonicalFilePath();
        const QString target = file.canonicalFilePath();
        if (folder.isEmpty() || !target.startsWith(folder + QLatin1Char('/')))
            return CString();
    }
    return path;
}

double CHMIWndControlShape::ClampToValueRange(double d) const
{
    double v = d;
    if (v < GetMinValue())
        v = GetMinValue();
    if (v > GetMaxValue())
        v = GetMaxValue();
    return std::trunc(v);
}

BOOL CHMIWndControlShape::IsStoredValue(double d) const
{
    return d == m_dCurrentValue || (std::isnan(d) && std::isnan(m_dCurrentValue));
}
