// A screen holding one of every picture, button, plug-in and measure kind that comes by class
// name only, with a background picture: saved and opened again through the screen model, every
// shape back as its class with its picture (the GIF with its frames, the plug-in with its
// library from ExtendLib/), a second save byte for byte the file, and the page drawn with the
// background at its own size in the middle of the page and the pictures at their places.
#include "GifBytes.h"
#include "korvane/QZBitmap.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "screens/ExtDataModel.h"
#include "shapes/controls/ZTImageButton.h"
#include "shapes/drawn/HMIAdvanceImageButton.h"
#include "shapes/drawn/HMIPlugInShape.h"
#include "shapes/drawn/MyBackShape.h"
#include "shapes/drawn/MyDimLineShape.h"
#include "shapes/drawn/MyImageShape.h"
#include "shapes/drawn/MyThreePointEllipseShape.h"
#include "shapes/drawn/MyTwoPointCircleShape.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds its own media and plug-in folders, fills a screen model with nine shapes and a background
// picture, and takes it through save, open, second save and drawing. The pictures are plain colour
// fields, so a single pixel tells which picture, and which frame of it, was painted. The folders
// are reached through the global gfxData, whose paths have to be set before a shape loads its
// picture and are put back at the end. The first model is gone before the file is opened, so what
// the later checks see comes from the file.
QImage Filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

TEST(PictureAndMeasureScreen, EveryKindSavedOpenedSavedAgainAndDrawn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString media = dir.filePath("MediaFiles"), plugins = dir.filePath("ExtendLib");
    QDir().mkpath(media);
    QDir().mkpath(plugins);
    ASSERT_TRUE(QFile::copy(QM_TEST_PLUGIN_DIR "/TestShape.so", plugins + "/TestShape.so"));
    // gfxData is shared by the whole process, so the former paths are kept here and restored in
    // the last lines.
    const CString oldMedia = gfxData.m_strMediaPath, oldPlugins = gfxData.m_strPluginPath;
    gfxData.m_strMediaPath = CString(media.toStdString());
    gfxData.m_strPluginPath = CString(plugins.toStdString());
    ASSERT_TRUE(Filled(200, 100, 0xFFC8DCF0).save(media + "/back.png"));
    // Two frames of 20 by 20 stacked in one picture: rows 0 to 19 stay red and rows 20 to 39 turn
    // green. With m_nFrameCount at 2, a red pixel on the page means frame 0 was cut out correctly.
    QImage strip = Filled(20, 40, 0xFFFF0000);
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            strip.setPixel(x, y, 0xFF00C000);
    ASSERT_TRUE(strip.save(media + "/strip.png"));
    ASSERT_TRUE(Filled(12, 12, 0xFF2060C0).save(media + "/face.png"));
    {
        using giftest::Frame;
        // Both frames cover the full 30 by 20 area in different colours, so the blue expected on
        // the page can only be the first one.
        const auto gif = giftest::Gif(30, 20, {Frame{0, 0, 30, 20, giftest::kBlue, 20},
                                               Frame{0, 0, 30, 20, giftest::kGreen, 20}});
        QFile f(media + "/anim.gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(gif.data()), qint64(gif.size()));
    }

    const CString path(dir.filePath("kinds.yjg").toStdString());
    {
        CExtDataModel m;
        m.SetCanvasSize(CSize(400, 300));
        m.SetPagePosition(QZPRect(0, 0, 400, 300));
        m.SetBackImage("back.png", 1);
        // The key is what FindCompWithName looks for after the reload, so each shape needs its
        // own. The shapes are handed to the model and not deleted here.
        auto add = [&](CQZDrawShape* s, const char* key) {
            s->SetKeyId1(key);
            m.InsertShape(s);
        };
        auto* strip636 = new CHMIAdvanceImageButton;
        strip636->Create(QZPRect(10, 10, 40, 40), "");
        strip636->m_strImageFile = "strip.png";
        strip636->m_nFrameCount = 2;
        add(strip636, "strip");
        auto* face = new CZTImageButton;
        face->Create(QZPRect(60, 10, 160, 40), "Go");
        face->m_strImageFile[1] = "face.png";
        face->m_strImageFile[3] = "face.png";
        add(face, "face");
        auto* img = new CMyImageShape;
        img->Create(QZPRect(180, 10, 210, 30), "");
        img->SetImageFile("anim.gif");
        // Loaded before the save, as the designer has it (the load records the picture's type)
        img->LoadImageByName(FALSE);
        add(img, "image");
        auto* plug = new CHMIPlugInShape;
        // Only TestShape.so was copied to the plug-in folder, so the loader has to drop the
        // Windows folder and also change the extension: C:\Plugins\TestShape.dll becomes
        // TestShape.so.
        plug->SetLibPath("C:\\Plugins\\TestShape.dll");
        plug->Create(QZPRect(240, 10, 300, 50), "P1");
        add(plug, "plugin");
        auto* dim = new CMyDimLineShape;
        // The first two points lie 100 apart on y = 230 and the third 15 above them, in the
        // middle.
        dim->CreateByThreePoints(QZPPoint(20, 230), QZPPoint(120, 230), QZPPoint(70, 215), "");
        add(dim, "dim");
        auto* horz = new CMyHorzDimLineShape;
        horz->CreateByTwoPoints(QZPPoint(20, 260), QZPPoint(120, 260), 0, "");
        add(horz, "horz");
        auto* vert = new CMyVertDimLineShape;
        vert->CreateByThreePoints(QZPPoint(150, 220), QZPPoint(150, 290), QZPPoint(170, 255), "");
        add(vert, "vert");
        auto* arch = new CMyThreePointEllipseShape;
        arch->Create(QZPRect(200, 220, 300, 290), "");
        add(arch, "arch");
        auto* circle = new CMyTwoPointCircleShape;
        circle->Create(QZPRect(340, 240, 360, 260), "");
        add(circle, "circle");
        ASSERT_TRUE(m.SaveDocument(path)) << m.GetLastError().GetString();
    }

    CExtDataModel m;
    ASSERT_TRUE(m.OpenDocument(path)) << m.GetLastError().GetString();
    auto* back = dynamic_cast<CMyBackShape*>(m.GetBackDrawComp());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetPicture(), nullptr);
    const struct {
        const char* key;
        const char* cls;
    } kinds[] = {{"strip", "CHMIAdvanceImageButton"},   {"face", "CZTImageButton"},
                 {"image", "CMyImageShape"},            {"plugin", "CHMIPlugInShape"},
                 {"dim", "CMyDimLineShape"},            {"horz", "CMyHorzDimLineShape"},
                 {"vert", "CMyVertDimLineShape"},       {"arch", "CMyThreePointEllipseShape"},
                 {"circle", "CMyTwoPointCircleShape"}};
    for (const auto& k : kinds) {
        CQZDrawShape* s = m.FindCompWithName(k.key);
        ASSERT_NE(s, nullptr) << k.key;
        // Comparing the class name asks for the exact class. A dynamic_cast would also accept a
        // shape that came back as a derived class.
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, k.cls) << k.key;
    }
    auto* img = static_cast<CMyImageShape*>(m.FindCompWithName("image"));
    ASSERT_NE(img->GetPicture(), nullptr);
    EXPECT_EQ(img->GetPicture()->GetFrameCount(), 2);
    EXPECT_NE(static_cast<CZTImageButton*>(m.FindCompWithName("face"))->GetFaceImage(), nullptr);
    EXPECT_TRUE(static_cast<CHMIPlugInShape*>(m.FindCompWithName("plugin"))->HasLibrary())
        << "the stored Windows path loads its last part from ExtendLib/";

    // A second save is the file byte for byte
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        m.SerializeSimple(ar);
        // Close flushes what the archive still buffers, so it has to come before the bytes are
        // taken out of the memory file.
        ar.Close();
    }
    QFile f(dir.filePath("kinds.yjg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    const std::vector<BYTE> saved = mem.Detach();
    const QByteArray again(reinterpret_cast<const char*>(saved.data()), int(saved.size()));
    // Finds the first differing offset only for the message, which shows up to 40 bytes before it
    // and 80 in all. If one file is a prefix of the other, the offset is the shorter length.
    int at = 0;
    while (at < first.size() && at < again.size() && first[at] == again[at])
        ++at;
    EXPECT_TRUE(first == again) << "first difference at " << at << " of " << first.size() << " / " << again.size()
                                << ": " << first.mid(at > 40 ? at - 40 : 0, 80).toHex().toStdString() << " / "
                                << again.mid(at > 40 ? at - 40 : 0, 80).toHex().toStdString();

    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&m);
    QImage page(400, 300, QImage::Format_ARGB32);
    // The white ground is what the pixel beside the background picture is compared with.
    page.fill(Qt::white);
    {
        // The block ends the device context before the page is saved and its pixels are read.
        CDC dc(&page);
        canvas.Draw(&dc);
    }
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    page.save(QM_TEST_OUTPUT_DIR "/picture_and_measure_kinds.png");
    // The 200 by 100 background centred on the 400 by 300 page covers x 100 to 300 and y 100 to
    // 200. So (200,150) lies on it and (90,150) just left of it, where a stretched picture would
    // show. (25,20) falls in the strip button at 10 to 40, and (195,20) in the GIF shape at 180 to
    // 210.
    const struct {
        int x, y;
        QRgb want;
        const char* what;
    } px[] = {
        {200, 150, 0xC8DCF0, "the background picture in the middle of the page"},
        {90, 150, 0xFFFFFF, "left of the background: its own size, not stretched"},
        {25, 20, 0xFF0000, "the strip's first frame at value 0"},
        {195, 20, 0x0000FF, "the GIF's first frame"},
    };
    // The page has an alpha channel and the wanted colours have none, so the mask compares red,
    // green and blue only.
    for (const auto& p : px)
        EXPECT_EQ(page.pixel(p.x, p.y) & 0xFFFFFFu, p.want) << p.what;
    // The canvas lets go of the model while both still exist.
    canvas.SetCurrentModel(nullptr);
    gfxData.m_strMediaPath = oldMedia;
    gfxData.m_strPluginPath = oldPlugins;
}

}  // namespace
