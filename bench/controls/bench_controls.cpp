// Redraw cost of a 1920 x 1080 page of 200 window-hosting control shapes (list boxes, trees,
// date-time pickers, GIF boxes and slide-show boxes, each with its window over it, the pictures
// written to a media folder this run), beside the library's mixed page of 1,000 shapes built by
// bench_korvane's builder, both in this run. The full redraw is the canvas's drawing and the
// painting of every hosted window; one changed shape is a list box whose selection follows the
// value, redrawn with its window. Goals: full redraw <= 16 ms, one shape <= 0.5 ms, and each at
// most 1.5 times the library page's.
#include "KorvanePage.h"
#include "PageBench.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/CWnd.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"
#include "shapes/controls/HMIDateTimeCtrlShape.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIListBoxEx.h"
#include "shapes/controls/HMITreeCtrlShape.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kControls = 200;
constexpr int kColumns = 20;
constexpr int kCellWidth = 96;
constexpr int kCellHeight = 108;

void WriteMedia(const QString& dir)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    img.save(dir + "/slide.png", "png");
    // A two-frame GIF of 16 x 16 (one colour each, coded without compression)
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0x81, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    QByteArray bytes(reinterpret_cast<const char*>(gif), sizeof(gif));
    for (int frame = 0; frame < 2; ++frame) {
        bytes.append(QByteArray::fromHex("21f90400140000002c00000000100010000002"));
        // 256 pixels, a clear code before every second one: 3-bit codes packed little-endian
        QByteArray packed;
        unsigned acc = 0;
        int bits = 0;
        auto put = [&](int code) {
            acc |= unsigned(code) << bits;
            bits += 3;
            while (bits >= 8) {
                packed.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        };
        for (int i = 0; i < 256; ++i) {
            if (i % 2 == 0)
                put(4);
            put(frame + 1);
        }
        put(5);
        if (bits)
            packed.append(char(acc & 0xFF));
        for (int i = 0; i < packed.size(); i += 255) {
            const QByteArray chunk = packed.mid(i, 255);
            bytes.append(char(chunk.size()));
            bytes.append(chunk);
        }
        bytes.append(char(0));
    }
    bytes.append(char(0x3B));
    QFile f(dir + "/anim.gif");
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QZPRect ControlCell(int i)
{
    const int x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
    return QZPRect(x + 4, y + 4, x + kCellWidth - 4, y + kCellHeight - 4);
}

struct Page {
    explicit Page(bool controls) : img(1920, 1080, QImage::Format_ARGB32)
    {
        if (controls) {
            wnd.CreateEx(0, nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1920, 1080), nullptr, 0);
            wnd.ShowWindow(SW_SHOWNORMAL);
            canvas.SetCanvasWnd(&wnd);
        }
        canvas.SetCurrentModel(&model);
        model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
        if (!controls) {
            benchpage::BuildMixedPage(model);
            return;
        }
        for (int i = 0; i < kControls; ++i) {
            CQZDrawShape* s = nullptr;
            switch (i % 5) {
            case 0: s = new CHMIAdvanceListBoxShape; break;
            case 1: {
                auto* t = new CHMITreeCtrlShape;
                t->PutPropStringValue(P_ID_TEXT_LINES, "Plant\r\n#Pumps\r\n##P1\r\n##P2\r\n#Valves");
                s = t;
                break;
            }
            case 2: s = new CHMIDateTimeCtrlShape; break;
            case 3: {
                auto* g = new CHMIGifShape;
                g->m_strGifFile = "anim.gif";
                s = g;
                break;
            }
            case 4: {
                auto* a = new CHMIAnimateImageBoxShape;
                a->PutPropStringValue(P_ID_TEXT_LINES, "slide.png");
                s = a;
                break;
            }
            }
            s->Create(ControlCell(i), "");
            model.InsertShape(s);
            // The GIF boxes show their picture without animating (the thread would draw meanwhile)
            if (auto* g = dynamic_cast<CHMIGifShape*>(s))
                g->StopGif();
        }
    }
    // The canvas's drawing, then every hosted window painted over it
    void Draw()
    {
        CDC dc(&img);
        canvas.Draw(&dc);
        dc.Detach();
        if (wnd.GetWidget()) {
            QPainter p(&img);
            wnd.GetWidget()->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        }
    }
    CWnd wnd;
    CQZDataModel model;
    CQZPCanvasCore canvas;
    QImage img;
};

// Made on first use; taken down by main while the application object, which their windows and
// the GIF threads need, still exists.
std::unique_ptr<Page> g_library, g_ours;

Page& ThePage(bool controls)
{
    std::unique_ptr<Page>& page = controls ? g_ours : g_library;
    if (!page)
        page = std::make_unique<Page>(controls);
    return *page;
}

void BM_ControlsFullRedraw(benchmark::State& state)
{
    Page& p = ThePage(true);
    for (auto _ : state)
        p.Draw();
    state.counters["goal_ms"] = 16.0;
}

void BM_LibraryFullRedraw(benchmark::State& state)
{
    Page& p = ThePage(false);
    for (auto _ : state) {
        CDC dc(&p.img);
        p.canvas.Draw(&dc);
    }
    state.counters["goal_ms"] = 16.0;
}

void BM_ControlsOneShapeRedraw(benchmark::State& state)
{
    Page& p = ThePage(true);
    auto* list = static_cast<CHMIAdvanceListBoxShape*>(p.model.GetShapeAt(100));
    QWidget* w = list->GetListBox()->GetWidget();
    const QPoint at = w->mapTo(p.wnd.GetWidget(), QPoint(0, 0));
    double v = 0;
    for (auto _ : state) {
        list->SetCurrentValue(v = v >= 3 ? 0 : v + 1);
        p.canvas.TakeInvalidRect();
        p.canvas.InvalidateShape(list);
        const QZPRect rc = p.canvas.TakeInvalidRect();
        {
            CDC dc(&p.img);
            dc.IntersectClipRect(&rc);
            p.canvas.DrawRect(&dc, rc);
        }
        QPainter painter(&p.img);
        w->render(&painter, at);
    }
    state.counters["goal_ms"] = 0.5;
}

void BM_LibraryOneShapeRedraw(benchmark::State& state)
{
    Page& p = ThePage(false);
    pagebench::RedrawChangedShape(state, p.canvas, p.img, p.model.GetShapeAt(503), 3);
}

BENCHMARK(BM_ControlsFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlsOneShapeRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryOneShapeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    QTemporaryDir media;
    WriteMedia(media.path());
    gfxData.m_strMediaPath = CString(media.path().toStdString());
    gfxData.m_bWithPort = FALSE;
    std::printf("bench_controls: goals: full redraw of 1920x1080 with 200 list boxes, trees, date-time pickers, GIF "
                "and slide-show boxes with their windows <= 16 ms, one changed shape <= 0.5 ms, each <= 1.5 x the "
                "library page\n");
    benchmark::Initialize(&argc, argv);
    pagebench::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    pagebench::Summary(recorder, "bench_controls", "controls", "full redraw", "BM_ControlsFullRedraw",
                       "BM_LibraryFullRedraw", 16.0);
    pagebench::Summary(recorder, "bench_controls", "controls", "one shape", "BM_ControlsOneShapeRedraw",
                       "BM_LibraryOneShapeRedraw", 0.5);
    benchmark::Shutdown();
    g_ours.reset();
    g_library.reset();
    return 0;
}
