// Redraw cost of a 1920 x 1080 page of 1,000 symbols, lamps, displays and image boxes (a third
// of them boxes showing real pictures from a media folder this run writes), beside the library's
// mixed page of the same size and count built by bench_korvane's builder, both drawn in this run
// through the player's GDI+ proxy: the full redraw and the redraw of one changed shape. Goals:
// full redraw <= 16 ms, one shape <= 0.5 ms, and each at most 1.5 times the library page's.
#include "KorvanePage.h"
#include "PageBench.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/controls/HMIFourImageBox.h"
#include "shapes/drawn/HMIThirdImageBox.h"
#include "shapes/gauges/HMIDynamicLEDShape.h"
#include "shapes/gauges/HMIElectShape1.h"
#include "shapes/gauges/HMIElectShape2.h"
#include "shapes/gauges/HMIElectShape3.h"
#include "shapes/gauges/HMILabelLedShape.h"
#include "shapes/gauges/HMITwoImageBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

const char* const kPictures[] = {"b1.png", "b2.png", "b3.png", "b4.png"};

void WritePictures(const QString& dir)
{
    const QRgb colours[] = {0xFF909090, 0xFF20B020, 0xFFD02020, 0xFFE0C020};
    for (int i = 0; i < 4; ++i) {
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 8; y < 40; ++y)
            for (int x = 8; x < 40; ++x)
                img.setPixel(x, y, colours[i]);
        img.save(dir + "/" + kPictures[i], "png");
    }
}

template <class T>
CQZDrawShape* Box(int pictures)
{
    auto* b = new T;
    for (int i = 0; i < pictures; ++i)
        b->SetImageName(i, kPictures[i]);
    return b;
}

void BuildSymbolPage(CQZDataModel& model)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < benchpage::kShapes; ++i) {
        const QZPRect rc = benchpage::CellRect(i);
        CQZDrawShape* s = nullptr;
        switch (i % 9) {
        case 0: s = new CHMIElectShape1; break;
        case 1: s = new CHMIElectShape2; break;
        case 2: s = new CHMIElectShape3; break;
        case 3: s = new CHMIElectShape4; break;
        case 4: s = new CHMIDynamicLEDShape; break;
        case 5: s = new CHMILabelLedShape; break;
        case 6: s = Box<CHMITwoImageBox>(2); break;
        case 7: s = Box<CHMIThirdImageBox>(3); break;
        case 8: s = Box<CHMIFourImageBox>(4); break;
        }
        s->Create(rc, "");
        s->SetFlat(FALSE);
        model.InsertShape(s);
        if (auto* box = dynamic_cast<CHMIImageBox*>(s))
            box->LoadStateImages(FALSE);
        s->SetCurrentValue(i % 3);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    QTemporaryDir media;
    WritePictures(media.path());
    gfxData.m_strMediaPath = CString(media.path().toStdString());
    // The one changed shape: a four-image box on our page, its picture changing with the value
    return pagebench::Run(argc, argv,
                          {"bench_symbols", "Symbols", "symbols",
                           "full redraw of 1920x1080 with 1000 symbols, lamps, displays and image boxes <= 16 ms, one "
                           "changed shape <= 0.5 ms, each <= 1.5 x the library page",
                           [] { return std::make_unique<pagebench::BuiltPage>(BuildSymbolPage); }, {503, 3}, {503, 3}});
}
