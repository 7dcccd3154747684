// The demo's Media screen as it is shipped, running on the demo's own media folder: the tree and
// the list in their windows, the slides, the fan GIF and the video, which plays on its value.
#include "ScreenScriptFixture.h"

#include "korvane/QZGlobal.h"
#include "platform/media/MciVideo.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIGifWnd.h"
#include "shapes/controls/HMIMediaPlayerShape.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

using screentest::Until;

class DemoMediaScreen : public ::testing::Test, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        SetUpScreens(FALSE);
        saved = gfxData.m_strMediaPath;
        gfxData.m_strMediaPath = QM_SOURCE_DIR "/examples/demo/MediaFiles";
    }
    void TearDown() override
    {
        gfxData.m_strMediaPath = saved;
        TearDownScreens();
    }
    CString saved;
};

} // namespace

TEST_F(DemoMediaScreen, EveryShapeShowsItsFile)
{
    CExtDataModel m;
    ASSERT_TRUE(m.OpenDocument(QM_SOURCE_DIR "/examples/demo/YjgFiles/media.yjg")) << m.GetLastError().GetString();
    const CString path = FromNativePath(QDir(dir.path()).filePath("YjgFiles/media.yjg"));
    ASSERT_TRUE(m.SaveDocument(path));
    ASSERT_TRUE(host.OpenScreen(path));
    CQuillmarkView* v = host.GetDocuments().back()->GetRuntimeView();
    ASSERT_NE(v, nullptr);
    v->RenderPage();

    auto* video = dynamic_cast<CHMIMediaPlayerShape*>(v->GetModel()->FindRuntimeShape("video"));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->GetMediaWnd(), nullptr);
    MciVideoWindow* device = video->GetMediaWnd()->GetVideo();
    // Without the demo's devices Ramp 1 reads 0 here, which stops the video; above 50 it plays
    video->SetCurrentValue(1);
    ASSERT_TRUE(Until([&] { return device->GetMode() == MCI_MODE_PLAY && !device->GetFrame().isNull(); }))
        << "mode " << device->GetMode();
    // The length is reported by the decoder on its own, sometimes after the first frame
    EXPECT_TRUE(Until([&] { return device->GetLength() > 0; }));
    EXPECT_NEAR(device->GetLength(), 4000, 100);
    EXPECT_EQ(device->GetFrame().size(), QSize(160, 120));
    auto* fan = dynamic_cast<CHMIGifShape*>(v->GetModel()->FindRuntimeShape("fan"));
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan->GetFrameCount(), 2);

    QImage img = v->RenderPage();
    QPainter p(&img);
    v->GetWidget()->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    img.save(QM_TEST_OUTPUT_DIR "/demo_media.png");
    EXPECT_EQ(img.pixel(25, 295) & 0xFFFFFF, 0x282828u) << "the video's dark frame";
    EXPECT_EQ(img.pixel(31, 301) & 0xFFFFFF, 0u) << "the clip's black field";
    v->GetModel()->SetDesignMode(TRUE);
}
