// The image shape (812): the picture loaded from the media folder by its stored name whenever
// the shape is read, shared between shapes of one file through the picture cache (and read
// again once the file changed), the stored rectangle kept, the caption's text formats, the
// port in its centre, the SVG image element, drawing sampled at pixels, and its record.
#include "GaugeTestSupport.h"
#include "PictureFiles.h"

#include "korvane/QZImageData.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/drawn/MyImageShape.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using gaugetest::Px;

namespace {

std::unique_ptr<CMyImageShape> Reload(const CMyImageShape& s)
{
    std::unique_ptr<CObject> o(gaugetest::LoadObject(gaugetest::SaveObject(&s)));
    return std::unique_ptr<CMyImageShape>(static_cast<CMyImageShape*>(o.release()));
}

TEST(ImageShape, CaptionFormats)
{
    const struct {
        BOOL multi;
        int h, v;
        UINT want;
    } rows[] = {
        {TRUE, 0, 0, 0x10}, {TRUE, 1, 2, 0x11}, {TRUE, 2, 1, 0x12}, {TRUE, 3, 0, 0x10},
        {FALSE, 0, 0, 0x20}, {FALSE, 2, 1, 0x26}, {FALSE, 1, 2, 0x29}, {FALSE, 5, 7, 0x20},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CMyImageShape::FormatFor(r.multi, r.h, r.v), r.want) << r.multi << " " << r.h << " " << r.v;
    CMyImageShape s;
    EXPECT_EQ(s.GetDrawFormatType(), 0x11u) << "multi-line, centred, by default";
}

TEST(ImageShape, LoadsByNameSharesThePictureAndKeepsItsRectangle)
{
    pictest::MediaFolder media;
    pictest::Write(media.dir.path(), "tank.png", pictest::Sample(30, 20, 0xFF1080F0, 0xFF000000));
    CMyImageShape a;
    a.Create(QZPRect(10, 10, 110, 60), "");
    ASSERT_EQ(a.GetPortsCount(), 1);
    EXPECT_EQ(a.GetPortAt(0)->GetLinkPoint(), QZPPoint(60, 35)) << "one port in the centre";
    EXPECT_EQ(a.GetType(), 812u);
    a.SetImageFile("tank.png");
    a.SetExtraText("kept");
    a.SetImageTransparent(TRUE);
    a.SetImageTransparentColor(RGB(0, 0, 0));

    auto b = Reload(a);
    ASSERT_NE(b->GetPicture(), nullptr);
    EXPECT_EQ(b->GetPicture()->GetWidth(), 30);
    EXPECT_EQ(b->GetDrawRect(), QZPRect(10, 10, 110, 60)) << "reading never resizes";
    EXPECT_EQ(b->GetExtraText(), "kept");
    EXPECT_TRUE(b->IsImageTransparent());
    EXPECT_EQ(b->GetImageType(), 4) << "PNG";
    auto c = Reload(a);
    EXPECT_EQ(c->GetPicture(), b->GetPicture()) << "one cached picture for one file";
    CMyImageShape copy(*c);
    EXPECT_EQ(copy.GetPicture(), c->GetPicture()) << "a copy shares the picture";

    // A file changed on disk is read again; the shapes that hold the old one keep it
    pictest::Write(media.dir.path(), "tank.png", pictest::Sample(40, 20, 0xFF1080F0, 0xFF000000));
    QFile f(media.Path("tank.png"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    auto d = Reload(a);
    ASSERT_NE(d->GetPicture(), nullptr);
    EXPECT_EQ(d->GetPicture()->GetWidth(), 40);
    EXPECT_EQ(b->GetPicture()->GetWidth(), 30);

    // With a resize the shape takes the picture's size at its corner
    d->LoadImageByName(TRUE);
    EXPECT_EQ(d->GetDrawRect(), QZPRect(10, 10, 50, 30));

    // Names that load nothing: empty, missing, no extension, outside the media folder
    for (const char* name : {"", "nothere.png", "noext", "../tank.png", "/etc/passwd"}) {
        CMyImageShape e;
        e.Create(QZPRect(0, 0, 10, 10), "");
        e.SetImageFile(name);
        auto r = Reload(e);
        EXPECT_EQ(r->GetPicture(), nullptr) << name;
        EXPECT_EQ(r->GetImageFile(), name) << name << ": the name is kept for the next save";
        CString svg;
        r->SVG_GenFill(svg, "", "");
        EXPECT_EQ(svg.Find("<image"), -1) << name;
    }
    CString svg;
    b->SVG_GenFill(svg, "", "");
    EXPECT_NE(svg.Find("href=\"MediaFiles/tank.png\""), -1) << svg.GetString();
}

TEST(ImageShape, DrawsThePictureOverItsFrame)
{
    pictest::MediaFolder media;
    pictest::Write(media.dir.path(), "pic.png", pictest::Sample(20, 20, 0xFFE02020, 0xFF000000));
    QZSetVisualProxy(new CQZPVisualProxy);
    gaugetest::Screen sc;
    auto* s = new CMyImageShape;
    s->Create(QZPRect(20, 20, 120, 80), "");
    sc.model.InsertShape(s);
    sc.Paint();
    EXPECT_EQ(Px(sc.image, 40, 30), gaugetest::Rgb(RGB(255, 255, 255))) << "no picture: nothing inside";
    EXPECT_EQ(Px(sc.image, 20, 30), gaugetest::Rgb(RGB(128, 128, 145))) << "the frame";
    s->SetImageFile("pic.png");
    s->LoadImageByName(FALSE);
    for (BOOL flat : {TRUE, FALSE}) {
        s->SetFlat(flat);
        sc.Paint();
        EXPECT_EQ(Px(sc.image, 40, 30), 0xE02020u) << "the picture stretched over the rectangle, flat " << flat;
    }
    sc.image.save(QString::fromStdString(gaugetest::OutputDir() + "/image_shape_812.png"));
}

}  // namespace
