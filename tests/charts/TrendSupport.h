#pragma once
// Helpers of the trend tests: the application object with a small fixture project (variables
// "Ramp", "Wave" and "Level", read through the real expression evaluation), a running screen
// (a model on a canvas with a window), a clock held still, and the refresh of a data change.
#include "app/Quillmark.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/base/Clock.h"
#include "platform/sys/Paths.h"
#include "platform/win/CWnd.h"
#include "platform/win/ModalLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace trend_test {

inline QString OutputPng(const char* name)
{
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    return QString(QM_TEST_OUTPUT_DIR) + "/" + name + ".png";
}

// A program folder of its own, removed when the test is done with it
struct TrendFolder {
    std::string path;
    TrendFolder()
    {
        static int n = 0;
        path = std::filesystem::temp_directory_path().string() + "/qm-trend-" + std::to_string(::getpid()) + "-" +
               std::to_string(++n);
        std::filesystem::create_directories(path);
    }
    ~TrendFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct TrendApp {
    TrendFolder folder;  // first, so it goes after the application that writes into it
    CQuillmarkApp app;
    CParamObj* ramp = nullptr;
    CParamObj* wave = nullptr;
    CParamObj* level = nullptr;

    TrendApp()
    {
        SetProgramFolder(QString::fromStdString(folder.path));
        ramp = Add("Ramp", 1601);
        wave = Add("Wave", 1602);
        level = Add("Level", 1603);
        app.PrepareVariableLists();
    }
    CParamObj* Add(const char* name, int id)
    {
        auto* v = new CParamObj;
        v->strName = name;
        v->m_nUniqueID = id;
        v->m_varType = PARAM_TYPE_DEVICE;
        v->m_value = QZ_VALUE(0.0);
        v->m_dMax = 1e9;
        app.m_pWorkSpace->AddParam(v);
        return v;
    }
    static void Set(CParamObj* v, double d)
    {
        v->dPrevValue = v->dCurValue;
        v->dCurValue = d;
        v->m_value = QZ_VALUE(d);
    }
};

struct TrendScreen {
    CWnd parent;
    CQZDataModel model;
    CQZPCanvasCore canvas;
    explicit TrendScreen(int cx = 900, int cy = 700)
    {
        parent.CreateEx(0, nullptr, "trend", WS_OVERLAPPEDWINDOW, CRect(0, 0, cx, cy), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        canvas.SetCanvasWnd(&parent);
        canvas.SetCurrentModel(&model);
    }
    ~TrendScreen()
    {
        canvas.SetCurrentModel(nullptr);
        parent.DestroyWindow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The window's pixels as it paints them now
inline QImage Grab(CWnd& w)
{
    QWidget* widget = w.GetWidget();
    widget->repaint();
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline int CountNear(const QImage& img, const QRect& r, QRgb rgb, int tol = 60)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
            const QRgb p = img.pixel(x, y);
            n += std::abs(qRed(p) - qRed(rgb)) < tol && std::abs(qGreen(p) - qGreen(rgb)) < tol &&
                 std::abs(qBlue(p) - qBlue(rgb)) < tol;
        }
    return n;
}

// One data change: the refresh, then the rest of the event loop's turn.
template <class Refresh>
void DataChange(ManualClock& clock, Refresh refresh, int ms = 1000)
{
    refresh();
    win::ProcessEventsOnce();
    clock.Advance(std::chrono::milliseconds(ms));
}

} // namespace trend_test
