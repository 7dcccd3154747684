// Redraw cost of a 1920 x 1080 page of 1,000 image buttons, image shapes, dimension lines and
// geometric shapes over a background picture (the buttons and images showing real pictures
// from a media folder this run writes), beside the library's mixed page of the same size and
// count built by bench_korvane's builder, both drawn in this run through the player's GDI+
// proxy: the full redraw and the redraw of one changed button. Goals: full redraw <= 16 ms,
// one shape <= 0.5 ms, and each at most 1.5 times the library page's.
#include "KorvanePage.h"
#include "PageBench.h"

#include "ExtSource/render/NewVisualProxy.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/controls/ZTImageButton.h"
#include "shapes/drawn/HMIAdvanceImageButton.h"
#include "shapes/drawn/MyBackShape.h"
#include "shapes/drawn/MyDimLineShape.h"
#include "shapes/drawn/MyImageShape.h"
#include "shapes/drawn/MyThreePointEllipseShape.h"
#include "shapes/drawn/MyTwoPointCircleShape.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

void WritePictures(const QString& dir)
{
    // A two-frame button strip, a picture for the image shapes, the page's background
    QImage strip(48, 48, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int y = 2; y < 46; ++y)
        for (int x = 2; x < 46; ++x)
            strip.setPixel(x, y, y < 24 ? 0xFF909090 : 0xFF20B020);
    strip.save(dir + "/strip.png", "png");
    QImage pic(40, 40, QImage::Format_RGB32);
    pic.fill(0xFF3070C0);
    pic.save(dir + "/pic.png", "png");
    QImage back(1600, 900, QImage::Format_RGB32);
    back.fill(0xFFE8EEF4);
    back.save(dir + "/back.png", "png");
}

void BuildDrawnPage(CQZDataModel& model)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    auto* back = new CMyBackShape(nullptr);
    model.SetBackDrawComp(back);
    back->SetBackImageFile("back.png");
    for (int i = 0; i < benchpage::kShapes; ++i) {
        const QZPRect rc = benchpage::CellRect(i);
        CQZDrawShape* s = nullptr;
        switch (i % 7) {
        case 0:
        case 1: {
            auto* b = new CHMIAdvanceImageButton;
            b->Create(rc, "");
            b->m_strImageFile = "strip.png";
            b->m_nFrameCount = 2;
            b->LoadStateImages(FALSE);
            s = b;
            break;
        }
        case 2: {
            auto* z = new CZTImageButton;
            z->Create(rc, "Run");
            s = z;
            break;
        }
        case 3: {
            auto* m = new CMyImageShape;
            m->Create(rc, "");
            m->SetImageFile("pic.png");
            m->LoadImageByName(FALSE);
            s = m;
            break;
        }
        case 4: {
            auto* d = new CMyHorzDimLineShape;
            d->CreateByTwoPoints(rc.TopLeft(), QZPPoint(rc.right, rc.top), 0, "");
            s = d;
            break;
        }
        case 5: {
            auto* e = new CMyThreePointEllipseShape;
            e->Create(rc, "");
            s = e;
            break;
        }
        default: {
            auto* c = new CMyTwoPointCircleShape;
            const QZPPoint mid = rc.Center();
            c->Create(QZPRect(mid.x, mid.y, mid.x + rc.Width() / 3, mid.y), "");
            c->SetBrushType(1);
            s = c;
            break;
        }
        }
        s->SetFlat(FALSE);
        model.InsertShape(s);
    }
    model.SetDesignMode(FALSE);
    for (int i = 0; i < benchpage::kShapes; ++i)
        model.GetShapeAt(i)->SetCurrentValue(i % 2);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    QTemporaryDir media;
    WritePictures(media.path());
    gfxData.m_strMediaPath = CString(media.path().toStdString());
    // The one changed shape: a frame-strip button on our page, its frame following the value
    return pagebench::Run(argc, argv,
                          {"bench_drawn", "Drawn", "drawn shapes",
                           "full redraw of 1920x1080 with 1000 image buttons, image shapes, dimension lines and "
                           "geometric shapes over a background picture <= 16 ms, one changed shape <= 0.5 ms, each "
                           "<= 1.5 x the library page",
                           [] { return std::make_unique<pagebench::BuiltPage>(BuildDrawnPage); }, {700, 1}, {700, 1}});
}
