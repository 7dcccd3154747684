// The page background of the player's screens: the picture at its natural size centred on the
// page or in its rectangle, the colour adjustments and their copy, the transparent colour, the
// grid only in design mode on screen and only when printable on paper (printed to a real PDF
// too), the record from older versions, copies that load their picture again, and the screen
// model that makes the background and hands it its stored picture.
#include "GaugeTestSupport.h"
#include "PictureFiles.h"

#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/CPrinterDC.h"
#include "shapes/drawn/MyBackShape.h"

#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

#include <memory>

using gaugetest::Px;
using gaugetest::Rgb;

namespace {

constexpr QRgb kWhite = 0xFFFFFF;

// A model of a 320 x 240 page with the player's background, drawn by a canvas.
struct BackPage {
    BackPage()
    {
        model.SetPagePosition(QZPRect(0, 0, 320, 240));
        model.SetPageBkColor(RGB(255, 255, 255));
        back = new CMyBackShape(nullptr);
        model.SetBackDrawComp(back);
        canvas.SetCurrentModel(&model);
    }
    QImage Paint(BOOL printing = FALSE)
    {
        QImage img(320, 240, QImage::Format_ARGB32);
        img.fill(Qt::white);
        CDC dc(&img, printing);
        canvas.Draw(&dc);
        return img;
    }
    CQZDataModel model;
    CQZPCanvasCore canvas;
    CMyBackShape* back = nullptr;
};

// 40 x 20: red with a black one-pixel frame
void WritePicture(pictest::MediaFolder& media, const char* name = "bg.png", int w = 40, int h = 20)
{
    pictest::Write(media.dir.path(), name, pictest::Sample(w, h, 0xFFFF0000, 0xFF000000));
}

TEST(BackShape, PictureAtNaturalSizeCentredOnThePageOrInItsRectangle)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    pictest::MediaFolder media;
    WritePicture(media);
    BackPage p;
    EXPECT_EQ(p.back->SetBackImageFile("bg.png"), "bg.png");
    EXPECT_EQ(p.back->GetImageRect(), QZPRect(0, 0, 40, 20)) << "the rectangle takes the picture's size";
    // Centred on the page centre (160, 120): 140..180 x 110..130
    QImage img = p.Paint();
    EXPECT_EQ(Px(img, 160, 120), 0xFF0000u);
    EXPECT_EQ(Px(img, 140, 110), 0u) << "the frame: never stretched";
    EXPECT_EQ(Px(img, 139, 120), kWhite);
    EXPECT_EQ(Px(img, 180, 120), kWhite);
    // Centred in its own rectangle
    p.back->m_bCenterOnPage = 0;
    p.back->SetImageRect(QZPRect(10, 10, 90, 50));
    img = p.Paint();
    EXPECT_EQ(Px(img, 50, 30), 0xFF0000u);
    EXPECT_EQ(Px(img, 30, 20), 0u);
    EXPECT_EQ(Px(img, 29, 30), kWhite) << "the picture's own width, not the rectangle's";
    EXPECT_EQ(Px(img, 160, 120), kWhite);
    img.save(QString::fromStdString(gaugetest::OutputDir() + "/back_in_rect.png"));

    // Larger than the page: overlapping both edges equally
    WritePicture(media, "big.png", 400, 300);
    p.back->m_bCenterOnPage = 1;
    p.back->SetBackImageFile("big.png");
    img = p.Paint();
    EXPECT_EQ(Px(img, 0, 0), 0xFF0000u);
    EXPECT_EQ(Px(img, 319, 239), 0xFF0000u);

    // Names that give no picture
    for (const char* name : {"", "missing.png", "../bg.png"}) {
        EXPECT_EQ(p.back->SetBackImageFile(name), "") << name;
        EXPECT_EQ(p.back->GetPicture(), nullptr) << name;
        EXPECT_EQ(p.back->GetImageFile(), "") << name;
    }
    // A file the library cannot read keeps its name for the next save
    QFile bad(media.Path("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    EXPECT_EQ(p.back->SetBackImageFile("bad.png"), "");
    EXPECT_EQ(p.back->GetImageFile(), "bad.png");
}

TEST(BackShape, AdjustmentsAndTheTransparentColour)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    pictest::MediaFolder media;
    WritePicture(media);
    BackPage p;
    p.back->SetBackImageFile("bg.png");
    p.Paint();
    EXPECT_EQ(p.back->GetAdjustedPicture(), nullptr) << "neutral adjustments use the picture itself";
    p.back->GetImageProp().SetGreen(128);
    QImage img = p.Paint();
    ASSERT_NE(p.back->GetAdjustedPicture(), nullptr);
    EXPECT_EQ(Px(img, 160, 120), 0xFF8000u) << "green raised by 128";
    const CQZBitmap* built = p.back->GetAdjustedPicture();
    p.Paint();
    EXPECT_EQ(p.back->GetAdjustedPicture(), built) << "kept while the adjustments stand";
    p.back->GetImageProp().SetGamma(20.0f);
    img = p.Paint();
    EXPECT_EQ(Px(img, 160, 120), 0xFFB500u) << "any change builds it again: gamma 2 on green 128";
    p.back->GetImageProp().SetGreen(0);
    p.back->GetImageProp().SetGamma(10.0f);

    // Transparent: pixels exactly of the colour show what lies under the picture
    p.model.SetPageBkColor(RGB(0, 0, 255));
    p.back->m_bTransparent = TRUE;
    p.back->m_crTransparent = RGB(255, 0, 0);
    img = p.Paint();
    EXPECT_EQ(Px(img, 160, 120), 0x0000FFu);
    EXPECT_EQ(Px(img, 140, 110), 0u) << "the black frame is drawn";
    img.save(QString::fromStdString(gaugetest::OutputDir() + "/back_transparent.png"));
}

class CountingBack : public CMyBackShape {
public:
    void OnDrawGrid(CDC* pDC, CRect& rcPage, const CRect& rcClip) override
    {
        ++grids;
        CMyBackShape::OnDrawGrid(pDC, rcPage, rcClip);
    }
    int grids = 0;
};

TEST(BackShape, GridInDesignModeOnScreenAndWhenPrintableOnPaper)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    BackPage p;
    auto* back = new CountingBack;
    p.model.SetBackDrawComp(back);
    p.model.ShowGrid(TRUE);
    const struct {
        BOOL design, printing, printable;
        bool grid;
    } rows[] = {
        {FALSE, FALSE, TRUE, false}, {TRUE, FALSE, FALSE, true}, {FALSE, TRUE, FALSE, false},
        {FALSE, TRUE, TRUE, true},   {TRUE, TRUE, FALSE, false},
    };
    for (const auto& r : rows) {
        p.model.SetDesignMode(r.design);
        p.model.SetGridPrintable(r.printable);
        back->grids = 0;
        const QImage img = p.Paint(r.printing);
        EXPECT_EQ(back->grids > 0, r.grid) << r.design << r.printing << r.printable;
        EXPECT_EQ(Px(img, 20, 20) == Rgb(RGB(128, 128, 128)), r.grid) << "a grid point";
    }
    // The page's frame on screen
    p.model.SetDesignMode(FALSE);
    p.model.SetBorderShow(TRUE);
    EXPECT_EQ(Px(p.Paint(), 0, 100), 0u);

    // On a real printer: a PDF page with and without the grid
    const QString out = QString::fromStdString(gaugetest::OutputDir() + "/print");
    qint64 sizes[2] = {};
    for (BOOL printable : {FALSE, TRUE}) {
        p.model.SetGridPrintable(printable);
        CPrinterDC dc(out);
        ASSERT_GT(dc.StartDoc(printable ? "page with grid" : "page without grid"), 0);
        ASSERT_GT(dc.StartPage(), 0);
        back->grids = 0;
        p.canvas.Draw(&dc);
        EXPECT_EQ(back->grids > 0, bool(printable));
        ASSERT_GT(dc.EndPage(), 0);
        ASSERT_GT(dc.EndDoc(), 0);
        sizes[printable ? 1 : 0] = QFile(dc.OutputFile()).size();
    }
    EXPECT_GT(sizes[1], sizes[0]) << "the grid's points are on the page";
}

TEST(BackShape, RecordsCopiesAndOlderVersions)
{
    pictest::MediaFolder media;
    WritePicture(media);
    CMyBackShape b;
    b.SetBackImageFile("bg.png");
    b.m_bTransparent = TRUE;
    b.m_crTransparent = RGB(1, 2, 3);
    b.m_bCenterOnPage = 0;
    b.m_ptImageOrigin = QZPPoint(7, 8);
    b.GetImageProp().SetBright(20);
    const auto bytes = gaugetest::SaveObject(&b);
    std::unique_ptr<CObject> o(gaugetest::LoadObject(bytes));
    auto* l = dynamic_cast<CMyBackShape*>(o.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetImageFile(), "bg.png");
    ASSERT_NE(l->GetPicture(), nullptr);
    EXPECT_TRUE(l->m_bTransparent);
    EXPECT_EQ(l->m_crTransparent, RGB(1, 2, 3));
    EXPECT_EQ(l->m_bCenterOnPage, 0);
    EXPECT_EQ(l->m_ptImageOrigin, QZPPoint(7, 8));
    EXPECT_EQ(l->GetImageProp().GetBright(), 20);
    EXPECT_EQ(gaugetest::SaveObject(l), bytes) << "a second save is byte-identical";

    // The record read as version 2 has no picture; from version 3 on it has (the version is the
    // first int of the library's record, after the adjustments' 32 bytes)
    std::vector<BYTE> raw;
    {
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        b.Serialize(ar);
        ar.Close();
        raw = mem.Detach();
    }
    for (int v : {2, 3}) {
        std::vector<BYTE> r = raw;
        std::memcpy(r.data() + 32, &v, 4);
        CMemFile mem(r.data(), UINT(r.size()));
        CArchive ar(&mem, CArchive::load);
        CMyBackShape old;
        old.Serialize(ar);
        EXPECT_EQ(old.GetImageFile(), v >= 3 ? "bg.png" : "") << v;
        EXPECT_EQ(old.GetPicture() != nullptr, v >= 3) << v;
    }

    // A copy loads its picture from the media folder again; with the file gone it has none
    CMyBackShape copy(b);
    EXPECT_NE(copy.GetPicture(), nullptr);
    ASSERT_TRUE(QFile::remove(media.Path("bg.png")));
    CMyBackShape later;
    later = b;
    EXPECT_EQ(later.GetPicture(), nullptr);
    EXPECT_NE(b.GetPicture(), nullptr) << "the original keeps the picture it holds";
}

}  // namespace
