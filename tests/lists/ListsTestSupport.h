#pragma once
// Helpers of the list tests: a parent window that keeps the report list's notifications, a
// report list on it, offscreen grabs sampled at pixels and written as PNG files.
#include "lists/HMIProListCtrl.h"
#include "platform/win/CMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <tuple>
#include <vector>

namespace lists_test {

inline QImage Grab(CWnd& w)
{
    QCoreApplication::processEvents();
    return w.GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline COLORREF At(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline QString OutputPath(const char* name)
{
    QDir().mkpath(QM_TEST_OUTPUT_DIR "/lists");
    return QStringLiteral(QM_TEST_OUTPUT_DIR "/lists/%1").arg(name);
}

inline void SavePng(const QImage& img, const char* name) { img.save(OutputPath(name) + ".png"); }

// A top-level window that keeps the report list's own notifications (0xA710 to 0xA712).
class ListParent : public CWnd {
public:
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> messages;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_HMI_CHECK_CHANGED && message <= WM_HMI_EDIT_COMMITTED)
            messages.emplace_back(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const auto& m : messages)
            n += std::get<0>(m) == message ? 1 : 0;
        return n;
    }
    BOOL Make(int cx = 640, int cy = 400)
    {
        if (!CreateEx(0, nullptr, "lists", WS_OVERLAPPEDWINDOW, CRect(0, 0, cx, cy), nullptr, 0))
            return FALSE;
        ShowWindow(SW_SHOWNORMAL);
        return TRUE;
    }
};

// A report list with a few columns, over most of its parent.
struct ReportList {
    ListParent parent;
    CHMIProListCtrl list;
    explicit ReportList(CRect rc = CRect(5, 5, 505, 305))
    {
        parent.Make();
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, &rc, &parent, 100);
    }
    ~ReportList() { parent.DestroyWindow(); }
    void Columns(const char* spec) { list.SetColumns(spec); }
    int Row(std::initializer_list<const char*> texts)
    {
        auto it = texts.begin();
        const int r = list.InsertItem(list.GetItemCount(HMI_ROW_ANY), *it);
        int c = 1;
        for (++it; it != texts.end(); ++it, ++c)
            list.SetItemText(r, c, *it);
        return r;
    }
    std::vector<CString> Column(int c) const
    {
        std::vector<CString> out;
        for (int r = 0; r < list.GetItemCount(HMI_ROW_ANY); ++r)
            out.push_back(list.GetItemText(r, c));
        return out;
    }
    QWidget* Client() const { return list.ListView()->client; }
    QWidget* Header() const { return list.ListView()->header; }
    QPoint CellCentre(int row, int col) const
    {
        CRect r;
        list.GetSubItemRect(row, col, LVIR_LABEL, r);
        return QPoint(r.CenterPoint().x, r.CenterPoint().y);
    }
};

} // namespace lists_test
