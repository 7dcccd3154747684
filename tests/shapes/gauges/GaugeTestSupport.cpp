/*
 * Lets a test paint shapes, run their timers by hand and read back the result. The Screen
 * constructor gives its canvas a FakeClockDriver and keeps a plain pointer to it, so a timer
 * started on that driver fires only inside Advance. Paint redraws the page into the image, which
 * Px then samples. SaveObject and LoadObject pass an object through an in-memory archive.
 */
#include "GaugeTestSupport.h"

#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace gaugetest {

int FakeClockDriver::Start(int nElapse, std::function<void()> fn)
{
    const int h = m_next++;
    m_timers[h] = {nElapse, m_now + nElapse, std::move(fn)};
    ++m_nStarted;
    return h;
}

void FakeClockDriver::Stop(int nHandle)
{
    m_timers.erase(nHandle);
}

void FakeClockDriver::Advance(int ms)
{
    const long long until = m_now + ms;
    for (;;) {
        int handle = -1;
        // One past the end, so a timer due exactly at until still fires; among equal times the
        // lowest handle goes first.
        long long due = until + 1;
        for (auto& [h, t] : m_timers)
            if (t.due < due) {
                due = t.due;
                handle = h;
            }
        if (handle < 0)
            break;
        m_now = due;
        auto& t = m_timers[handle];
        // The due time moves on and the callback is copied before the call, since the callback may
        // stop its own timer and erase this entry.
        t.due += t.period;
        auto fn = t.fn;
        fn();
    }
    m_now = until;
}

Screen::Screen() : image(320, 240, QImage::Format_ARGB32)
{
    auto d = std::make_unique<FakeClockDriver>();
    clock = d.get();
    canvas.SetTimerDriver(std::move(d));
    model.SetPagePosition(QZPRect(0, 0, 320, 240));
    model.SetPageBkColor(RGB(255, 255, 255));
    canvas.SetCurrentModel(&model);
}

void Screen::Paint()
{
    image.fill(Qt::white);
    CDC dc(&image);
    canvas.Draw(&dc);
}

std::vector<BYTE> SaveObject(const CObject* pObj)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    ar.WriteObject(pObj);
    ar.Close();
    return mem.Detach();
}

CObject* LoadObject(const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    ar.m_strFileName = "shape.bin";
    CObject* p = ar.ReadObject(nullptr);
    ar.Close();
    return p;
}

std::string OutputDir()
{
    const char* env = std::getenv("QM_TEST_OUTPUT_DIR");
    std::string dir = env && *env ? env : QM_TEST_OUTPUT_DIR;
    dir += "/shapes";
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

QRgb Px(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}

QRgb Rgb(COLORREF cr)
{
    return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF;
}

}  // namespace gaugetest
