#pragma once
// A canvas on a fake clock for the animated shapes: the canvas's timer driver is replaced by
// one whose time moves only when a test advances it, so "N ticks" is exact and nothing waits.
#include "ModelBytes.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/archive/CArchive.h"

#include <QImage>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gaugetest {

class FakeClockDriver : public CQZTimerDriver {
public:
    int Start(int nElapse, std::function<void()> fn) override;
    void Stop(int nHandle) override;
    // Moves the clock on by ms and fires every period that ends on the way, in time order.
    void Advance(int ms);
    int Running() const { return int(m_timers.size()); }
    int Started() const { return m_nStarted; }

private:
    struct T {
        int period;
        long long due;
        std::function<void()> fn;
    };
    std::map<int, T> m_timers;
    long long m_now = 0;
    int m_next = 1;
    int m_nStarted = 0;
};

// A model shown on a canvas whose timers run on a fake clock.
struct Screen {
    Screen();
    void Paint();  // draws the whole page once (into m_image)
    CQZDataModel model;
    CQZPCanvasCore canvas;
    FakeClockDriver* clock = nullptr;
    QImage image;
};

using kvtest::LoadModel;
using kvtest::SaveModel;
// Bytes of one object written with WriteObject (class record and the object's Serialize).
std::vector<BYTE> SaveObject(const CObject* pObj);
CObject* LoadObject(const std::vector<BYTE>& bytes);
std::string OutputDir();
QRgb Px(const QImage& img, int x, int y);
QRgb Rgb(COLORREF cr);

}  // namespace gaugetest
