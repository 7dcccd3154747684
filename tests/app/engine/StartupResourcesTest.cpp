// What start-up makes for the rest of the player besides the project: the two fonts, the two
// shared image lists and the OPC server creator; and what the end of the run releases.
#include "EngineSupport.h"

#include "app/OpcBridge.h"
#include "platform/opc/Opc.h"
#include "platform/win/Res.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

// Saves an empty project, names it in main.dat and starts the application on it. Login is switched
// off because the recording host would otherwise be asked for one. A failed ASSERT in here leaves
// only this helper; the calling test goes on.
void StartWithoutLogin(CQuillmarkApp& app, RecordingHost& host, const char* tag)
{
    const std::string dir = NewProgramFolder(tag);
    CWorkSpaceObj ws;
    ws.m_bLoginAtStart = 0;
    ASSERT_TRUE(ws.SaveDocument(CString(dir.c_str()) + "/Site.qmp"));
    WriteFile(dir + "/main.dat", "Site.qmp\n");
    app.SetScreenHost(&host);
    ASSERT_TRUE(app.InitInstance());
}

} // namespace

TEST(StartupResources, FontsAndImageListsExistForTheRunAndGoAtItsEnd)
{
    RecordingHost host;
    CQuillmarkApp app;
    StartWithoutLogin(app, host, "fonts");

    const struct {
        // A reference, so the checks look at the application's own font and not at a copy.
        const CFont& font;
        LONG height;
    } fonts[] = {{app.m_fontDefault, 18}, {app.m_fontSmall, 16}};
    for (const auto& f : fonts) {
        ASSERT_NE(f.font.GetSafeHandle(), nullptr) << f.height;
        LOGFONT lf;
        ASSERT_GT(f.font.GetLogFont(&lf), 0);
        EXPECT_EQ(lf.lfHeight, f.height);
        EXPECT_EQ(lf.lfWeight, 400);
        EXPECT_EQ(lf.lfItalic, 0);
        EXPECT_EQ(lf.lfUnderline, 0);
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    }

    const struct {
        const CImageList& list;
        int width;
        UINT bitmap;
    } lists[] = {{app.m_imageListSmall, 16, 22906}, {app.m_imageListLarge, 20, 65}};
    for (const auto& l : lists) {
        const QImage strip = res::Bitmap(l.bitmap);
        ASSERT_TRUE(l.list.IsCreated()) << l.bitmap;
        // Whole images only: the division drops pixels at the right that do not fill a further
        // width.
        EXPECT_EQ(l.list.GetImageCount(), strip.width() / l.width) << l.bitmap;
        EXPECT_EQ(l.list.GetImageWidth(), l.width);
        EXPECT_EQ(l.list.GetImageHeight(), strip.height());
        EXPECT_EQ(l.list.GetGrowCount(), 0);
        EXPECT_EQ(l.list.GetMaskColor(), COLORREF(0xFFFFFF));
        EXPECT_EQ(l.list.GetImage(0).size(), QSize(l.width, strip.height()));
        // An index one past the last image, or a negative one, gives a null image and no failure.
        EXPECT_TRUE(l.list.GetImage(l.list.GetImageCount()).isNull());
        EXPECT_TRUE(l.list.GetImage(-1).isNull());
    }

    // The application object lives on after this call, so the checks below see what ExitInstance
    // released and not what a destructor did.
    app.ExitInstance();
    EXPECT_EQ(app.m_fontDefault.GetSafeHandle(), nullptr);
    EXPECT_EQ(app.m_fontSmall.GetSafeHandle(), nullptr);
    EXPECT_FALSE(app.m_imageListSmall.IsCreated());
    EXPECT_FALSE(app.m_imageListLarge.IsCreated());
}

TEST(StartupResources, ImageListCutsTheStripAndMasksWhite)
{
    // 36 pixels hold two images of 16 with 4 left over, and later exactly two images of 18.
    QImage strip(36, 4, QImage::Format_ARGB32);
    strip.fill(qRgb(255, 255, 255));
    strip.setPixel(17, 1, qRgb(10, 20, 30));
    CImageList list;
    ASSERT_TRUE(list.Create(strip, 16, 0, 0xFFFFFF));
    EXPECT_EQ(list.GetImageCount(), 2) << "the 4 pixels left over make no image";
    EXPECT_EQ(qAlpha(list.GetImage(1).pixel(0, 0)), 0) << "white is transparent";
    // Pixel 17 of the strip is column 17-16 = 1 of the second image.
    EXPECT_EQ(list.GetImage(1).pixel(1, 1), qRgb(10, 20, 30));
    // The mask colour is a COLORREF (blue in the high byte)
    ASSERT_TRUE(list.Create(strip, 18, 0, 0x1E140A));
    // 0x1E140A is blue 30, green 20, red 10, the colour of the one marked pixel. At width 18 that
    // pixel lies in the first image, and now it is transparent while white is opaque.
    EXPECT_EQ(qAlpha(list.GetImage(0).pixel(17, 1)), 0);
    EXPECT_EQ(qAlpha(list.GetImage(0).pixel(0, 0)), 255);
    // Zero, a negative width and one pixel more than the strip are refused. A refused Create also
    // drops the images made before, so the list is empty and does not keep its old content.
    for (int width : {0, -3, 37}) {
        EXPECT_FALSE(list.Create(strip, width, 0, 0xFFFFFF)) << width;
        EXPECT_EQ(list.GetImageCount(), 0);
    }
    EXPECT_FALSE(list.Create(QImage(), 16, 0, 0xFFFFFF));
}

TEST(StartupResources, InstallsTheOpcServerCreatorUnlessOneIsThere)
{
    // The creator is shared by the whole process, so an earlier test's choice has to be cleared
    // before the default can be seen.
    SetOpcServerCreator(nullptr);
    {
        RecordingHost host;
        CQuillmarkApp app;
        StartWithoutLogin(app, host, "opc");
        EXPECT_EQ(GetOpcServerCreator(), &CreateOpcServer);
        app.ExitInstance();
    }
    // A creator installed before start-up (a test's, say) stays
    OpcServerCreator own = [](const GUID&, const CString&, std::shared_ptr<IOPCServer>&) -> HRESULT { return E_FAIL; };
    SetOpcServerCreator(own);
    {
        RecordingHost host;
        CQuillmarkApp app;
        StartWithoutLogin(app, host, "opc");
        EXPECT_EQ(GetOpcServerCreator(), own);
        app.ExitInstance();
    }
    // Cleared again so that the failing creator does not reach tests that run later in this
    // process.
    SetOpcServerCreator(nullptr);
}
