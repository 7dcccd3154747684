// The demo's Controls screen as it is shipped: read from examples/, every kind of this screen
// made by its class name, the pictures found in the demo's media folder (one shared by both
// image shapes), the fan GIF read with its frames, the page drawn with its background picture
// centred on the page, and a second save byte for byte the file.
#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "screens/ExtDataModel.h"
#include "shapes/controls/ZTImageButton.h"
#include "shapes/drawn/HMIAdvanceImageButton.h"
#include "shapes/drawn/MyBackShape.h"
#include "shapes/drawn/MyImageShape.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

TEST(DemoControlsScreen, LoadsDrawsAndSavesAsShipped)
{
    const CString oldMedia = gfxData.m_strMediaPath;
    gfxData.m_strMediaPath = QM_SOURCE_DIR "/examples/demo/MediaFiles";
    const char* path = QM_SOURCE_DIR "/examples/demo/YjgFiles/controls.yjg";
    CExtDataModel m;
    ASSERT_TRUE(m.OpenDocument(path)) << m.GetLastError().GetString();
    EXPECT_EQ(m.GetBackImage(), "controls_back.png");
    auto* back = dynamic_cast<CMyBackShape*>(m.GetBackDrawComp());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetPicture(), nullptr);
    EXPECT_EQ(back->m_bCenterOnPage, 1);
    const struct {
        const char* key;
        const char* cls;
    } kinds[] = {{"toggle1", "CHMIAdvanceImageButton"},     {"face_button", "CZTImageButton"},
                 {"tank_a", "CMyImageShape"},               {"fan", "CMyImageShape"},
                 {"tank_width", "CMyHorzDimLineShape"},
                 {"tank_height", "CMyVertDimLineShape"},    {"tank_span", "CMyDimLineShape"},
                 {"arch", "CMyThreePointEllipseShape"},     {"circle", "CMyTwoPointCircleShape"}};
    for (const auto& k : kinds) {
        CQZDrawShape* s = m.FindCompWithName(k.key);
        ASSERT_NE(s, nullptr) << k.key;
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, k.cls) << k.key;
    }
    auto* a = static_cast<CMyImageShape*>(m.FindCompWithName("tank_a"));
    auto* b = static_cast<CMyImageShape*>(m.FindCompWithName("tank_b"));
    ASSERT_NE(a->GetPicture(), nullptr);
    EXPECT_EQ(a->GetPicture(), b->GetPicture()) << "one picture for one file";
    auto* fan = static_cast<CMyImageShape*>(m.FindCompWithName("fan"));
    ASSERT_NE(fan->GetPicture(), nullptr);
    EXPECT_EQ(fan->GetPicture()->GetFrameCount(), 2) << "the fan's two blade positions";
    EXPECT_FALSE(fan->IsFlat()) << "drawn in 3-D style, where the shape animates";
    EXPECT_TRUE(static_cast<CHMIAdvanceImageButton*>(m.FindCompWithName("toggle1"))->m_image.pSource);

    // A second save is the shipped file byte for byte (before a drawing writes the measured
    // text into the ellipse's caption)
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        m.SerializeSimple(ar);
        ar.Close();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray shipped = f.readAll();
    const std::vector<BYTE> saved = mem.Detach();
    const QByteArray again(reinterpret_cast<const char*>(saved.data()), int(saved.size()));
    int at = 0;
    while (at < shipped.size() && at < again.size() && shipped[at] == again[at])
        ++at;
    EXPECT_TRUE(shipped == again) << "first difference at " << at << " of " << shipped.size() << " / " << again.size();
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&m);
    const QZPRect page = m.GetPagePosition();
    QImage img(page.Width(), page.Height(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        CDC dc(&img);
        canvas.Draw(&dc);
    }
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QM_TEST_OUTPUT_DIR "/demo_controls.png");
    // The background's darker band, centred on the page: the picture's row 312 of 400
    const int y = page.Height() / 2 - 200 + 312;
    EXPECT_EQ(img.pixel(page.Width() / 2 - 230, y) & 0xFFFFFF, 0xBECCDEu) << "the picture's band";
    canvas.SetCurrentModel(nullptr);

    gfxData.m_strMediaPath = oldMedia;
}
