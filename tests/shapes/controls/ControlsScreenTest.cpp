// A screen holding every control and media shape: saved, loaded by class name and saved again
// byte for byte, with the file names the media shapes keep; and the same screen running, drawn
// with every window over its shape.
#include "ControlsTestSupport.h"
#include "GifBytes.h"
#include "MediaClip.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"
#include "shapes/controls/HMICoolListShape.h"
#include "shapes/controls/HMIDateTimeCtrlShape.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMIMediaPlayerShape.h"
#include "shapes/controls/HMISwfShape.h"
#include "shapes/controls/HMITreeCtrlShape.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {
// Both tests build their screen here, so a new or changed shape shows up in the byte comparison
// and in the drawn picture. The keys are what ByKey searches for later and must stay unique. The
// rectangles fit the 600 by 340 window of the running test.
void Fill(CQZDataModel& m)
{
    // Callers set a shape's properties and file names before passing it here, so the shape already
    // has its content when it enters the model. On a running screen that insertion is what brings
    // up the control.
    auto add = [&](CQZDrawShape* s, QZPRect rc, const char* key) {
        s->Create(rc, "");
        s->SetKeyId1(key);
        m.InsertShape(s);
    };
    auto* list = new CHMIAdvanceListBoxShape;
    list->PutPropStringValue(P_ID_TEXT_LINES, "Manual\r\nAutomatic");
    add(list, QZPRect(10, 10, 150, 110), "list");
    auto* picker = new CHMIDateTimeCtrlShape;
    // Mode 0 shows date and time together; a picker left without a mode shows the time only.
    picker->PutPropIntValue(P_ID_MENU_OPTION, 0);
    add(picker, QZPRect(170, 10, 400, 40), "picker");
    auto* tree = new CHMITreeCtrlShape;
    tree->PutPropStringValue(P_ID_TEXT_LINES, "Plant\r\n#Pumps\r\n##P1\r\n##P2\r\n#Valves");
    tree->PutPropIntValue(P_ID_TREE_IMAGE, 1);
    add(tree, QZPRect(10, 130, 170, 330), "tree");
    auto* gif = new CHMIGifShape;
    gif->m_strGifFile = "anim.gif";
    add(gif, QZPRect(190, 60, 230, 100), "gif");
    auto* slides = new CHMIAnimateImageBoxShape;
    slides->m_strPictureFile = "slide.png";
    slides->PutPropStringValue(P_ID_TEXT_LINES, "slide.png\r\nanim.gif");
    slides->PutPropIntValue(P_ID_SLIDE_INTERVAL, 1500);
    add(slides, QZPRect(190, 130, 390, 250), "slides");
    auto* cool = new CHMICoolListShape;
    // Neither test writes this page file. The list still gets a page titled "Pumps", with no
    // templates on it.
    cool->PutPropStringValue(P_ID_TEXT_LINES, "Pumps.tbx");
    add(cool, QZPRect(410, 10, 590, 250), "cool");
    auto* swf = new CHMISwfShape;
    swf->m_strSwfFile = "intro.swf";
    add(swf, QZPRect(190, 270, 390, 330), "swf");
    auto* media = new CHMIMediaPlayerShape;
    media->m_strMediaFile = "clip.ogg";
    add(media, QZPRect(410, 270, 590, 330), "media");
}

// The search ends at the first matching key, even when that shape is not a T. A null result
// therefore means either a missing key or a shape of another class; with T as CQZDrawShape it can
// only mean a missing key.
template <class T>
T* ByKey(CQZDataModel& m, const char* key)
{
    for (int i = 0; i < m.GetCompsCount(); ++i)
        if (m.GetShapeAt(i)->GetKeyId1() == key)
            return dynamic_cast<T*>(m.GetShapeAt(i));
    return nullptr;
}
}  // namespace

TEST(ControlShapesScreen, SavedAndLoadedByteForByte)
{
    CQZDataModel m;
    m.SetDesignMode(TRUE);
    Fill(m);
    const std::vector<BYTE> first = kvtest::SaveModel(m);
    CQZDataModel back;
    back.SetDesignMode(TRUE);
    kvtest::LoadModel(back, first);
    // Stops the test on a lost shape before the lookups below dereference what ByKey returns.
    ASSERT_EQ(back.GetCompsCount(), 8);
    // Equal bytes prove that loading keeps whatever was saved. A field that is never written would
    // pass this comparison too, which is why the file names and the interval are read back
    // separately.
    EXPECT_EQ(kvtest::SaveModel(back), first);
    EXPECT_EQ(ByKey<CHMIGifShape>(back, "gif")->m_strGifFile, CString("anim.gif"));
    EXPECT_EQ(ByKey<CHMIAnimateImageBoxShape>(back, "slides")->m_strPictureFile, CString("slide.png"));
    EXPECT_EQ(ByKey<CHMISwfShape>(back, "swf")->m_strSwfFile, CString("intro.swf"));
    EXPECT_EQ(ByKey<CHMIMediaPlayerShape>(back, "media")->m_strMediaFile, CString("clip.ogg"));
    // The cast inside ByKey makes these checks of the class as well: the loader must have created
    // the exact type, not just some shape with that key.
    ASSERT_NE(ByKey<CHMIAdvanceListBoxShape>(back, "list"), nullptr);
    ASSERT_NE(ByKey<CHMIDateTimeCtrlShape>(back, "picker"), nullptr);
    ASSERT_NE(ByKey<CHMITreeCtrlShape>(back, "tree"), nullptr);
    ASSERT_NE(ByKey<CHMICoolListShape>(back, "cool"), nullptr);
    const struct {
        const char* key;
        UINT type;
    } types[] = {{"list", 611}, {"picker", 633}, {"tree", 635}, {"gif", 7834}, {"slides", 8018}, {"cool", 8016}, {"swf", 7833},
                 {"media", 634}};
    for (const auto& t : types)
        EXPECT_EQ(ByKey<CQZDrawShape>(back, t.key)->GetType(), t.type) << t.key;
    // Starts at 0 so that a getter that writes nothing cannot pass for 1500.
    int interval = 0;
    ByKey<CQZDrawShape>(back, "slides")->GetPropIntValue(interval, P_ID_SLIDE_INTERVAL);
    EXPECT_EQ(interval, 1500);
}

TEST(ControlShapesScreen, RunningScreenLooksRight)
{
    // Declared before the Screen so that it is destroyed after it: the folder and the media path
    // stay in place until the shapes and their window are gone.
    MediaFolder media;
    media.Write("anim.gif", giftest::Gif(30, 30, {giftest::Frame{0, 0, 30, 30, giftest::kRed},
                                                  giftest::Frame{5, 5, 20, 20, giftest::kBlue, 10, 0}}));
    // Smaller than its 200 by 120 box, so the pixel checked below must lie well inside the slide.
    QImage slide(80, 40, QImage::Format_RGB32);
    slide.fill(QColor(40, 120, 200));
    media.Write("slide.png", Encoded(slide, "PNG"));
    ASSERT_TRUE(mediatest::MakeClip(media.dir.filePath("clip.ogg")));
    Screen s(600, 340);
    Fill(s.model);
    auto* slides = ByKey<CHMIAnimateImageBoxShape>(s.model, "slides");
    slides->SetCurrentValue(1);
    // Queued calls must run before the grab, or the picture could miss changes still waiting.
    ctltest::Flush();
    const QImage img = s.Grab();
    s.Save(img, "controls_screen.png");
    auto* gif = ByKey<CHMIGifShape>(s.model, "gif");
    EXPECT_EQ(gif->GetFrameCount(), 2);
    // The draw rectangle is the shape's own 40 by 40, although the picture measures 30 by 30.
    EXPECT_EQ(gif->GetDrawRect(), QZPRect(190, 60, 230, 100));
    gif->StopGif();
    // The box spans 190 to 390 and 130 to 250, so its centre is (290, 190). The fill colour 40,
    // 120, 200 is 28, 78, C8 in hex, and the mask drops the alpha byte.
    EXPECT_EQ(img.pixel(290, 190) & 0xFFFFFF, 0x2878C8u) << "the slide in the middle of its box";
    // Leaves run mode while the window still exists; the Screen's destructor then detaches the
    // model and destroys the window.
    s.model.SetDesignMode(TRUE);
}
