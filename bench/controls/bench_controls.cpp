// Redraw cost of a 1920 x 1080 page of 200 window-hosting control shapes (list boxes, trees,
// date-time pickers, GIF boxes and slide-show boxes, each with its window over it, the pictures
// written to a media folder this run), beside the library's mixed page of 1,000 shapes built by
// bench_korvane's builder, both in this run. The full redraw is the canvas's drawing and the
// painting of every hosted window; one changed shape is a list box whose selection follows the
// value, redrawn with its window. Goals: full redraw <= 16 ms, one shape <= 0.5 ms, and each at
// most 1.5 times the library page's. The real anchor runs beside them: the same 200 controls as
// plain Qt widgets in one window (QListWidget, QTreeWidget, QDateTimeEdit, a QLabel with the
// GIF as a movie and one with the slide's picture), painted the same way, its one changed
// control a list whose current row follows the value; the same goals hold against it.
#include "PageBench.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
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
#include <QDateTimeEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPainter>
#include <QTemporaryDir>
#include <QTreeWidget>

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

// The page's window, a base so that it is made before the page and taken down after the shapes
// whose windows it holds
struct PageWindow {
    CWnd wnd;
};

class ControlsPage : private PageWindow, public pagebench::Page {
public:
    ControlsPage()
    {
        wnd.CreateEx(0, nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1920, 1080), nullptr, 0);
        wnd.ShowWindow(SW_SHOWNORMAL);
        canvas.SetCanvasWnd(&wnd);
        canvas.SetCurrentModel(&model);
        model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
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
    void Draw() override
    {
        CDC dc(&img);
        canvas.Draw(&dc);
        dc.Detach();
        QPainter p(&img);
        wnd.GetWidget()->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // A changed list box is redrawn with its window over it
    void DrawChanged(CQZDrawShape* shape, const QZPRect& rc) override
    {
        pagebench::Page::DrawChanged(shape, rc);
        if (auto* list = dynamic_cast<CHMIAdvanceListBoxShape*>(shape)) {
            QWidget* w = list->GetListBox()->GetWidget();
            QPainter painter(&img);
            w->render(&painter, w->mapTo(wnd.GetWidget(), QPoint(0, 0)));
        }
    }
};

// The anchor: the same controls as plain Qt widgets in one window of the page's size
class QtControlsPage : public pagebench::Page {
public:
    explicit QtControlsPage(const QString& media)
    {
        window.resize(1920, 1080);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        for (int i = 0; i < kControls; ++i) {
            const QZPRect rc = ControlCell(i);
            QWidget* w = nullptr;
            switch (i % 5) {
            case 0: {
                auto* list = new QListWidget(&window);
                list->addItems({"Item 1", "Item 2", "Item 3", "Item 4"});
                lists.push_back(list);
                w = list;
                break;
            }
            case 1: {
                auto* tree = new QTreeWidget(&window);
                tree->setHeaderHidden(true);
                auto* plant = new QTreeWidgetItem(tree, {"Plant"});
                auto* pumps = new QTreeWidgetItem(plant, {"Pumps"});
                new QTreeWidgetItem(pumps, {"P1"});
                new QTreeWidgetItem(pumps, {"P2"});
                new QTreeWidgetItem(plant, {"Valves"});
                tree->expandAll();
                w = tree;
                break;
            }
            case 2: w = new QDateTimeEdit(QDateTime(QDate(2026, 12, 1), QTime(8, 0)), &window); break;
            case 3: {
                auto* label = new QLabel(&window);
                auto* movie = new QMovie(media + "/anim.gif", QByteArray(), label);
                label->setMovie(movie);
                movie->jumpToFrame(0);  // shown without animating, as our GIF boxes are
                w = label;
                break;
            }
            case 4: {
                auto* label = new QLabel(&window);
                label->setPixmap(QPixmap(media + "/slide.png"));
                label->setScaledContents(true);
                w = label;
                break;
            }
            }
            w->setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
            w->show();
        }
        QCoreApplication::processEvents();
    }
    void Draw() override
    {
        QPainter p(&img);
        window.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // The list's current row follows the value, and the list is painted again
    void ChangeShape(int index, double v) override
    {
        QListWidget* list = lists[size_t(index) % lists.size()];
        list->setCurrentRow(int(v) % list->count());
        QPainter p(&img);
        list->render(&p, list->pos());
    }

    QWidget window;
    std::vector<QListWidget*> lists;
};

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
    // The one changed shape: a list box on our page, whose selection follows the value
    return pagebench::Run(argc, argv,
                          {"bench_controls", "Controls", "controls",
                           "full redraw of 1920x1080 with 200 list boxes, trees, date-time pickers, GIF and slide-show "
                           "boxes with their windows <= 16 ms, one changed shape <= 0.5 ms, each <= 1.5 x the library "
                           "page",
                           [] { return std::make_unique<ControlsPage>(); }, {100, 3}, {503, 3},
                           [&media] { return std::make_unique<QtControlsPage>(media.path()); }, "QtWidgets",
                           {20, 3}});
}
