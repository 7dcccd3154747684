// The Flash movie shape without a Flash runtime: its stored fields and option menu, the calls it
// makes of the movie window (recorded), the answers of a movie that never plays, and its frame.
#include "ControlsTestSupport.h"
#include "shapes/controls/HMISwfShape.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {
// Reading also clears the record, so each comparison sees only the calls made since the previous
// one. The shape must already have its movie window.
std::vector<std::string> Calls(CHMISwfShape* s)
{
    std::vector<std::string> out;
    for (const CString& c : s->GetFlashWnd()->GetCalls())
        out.push_back(c.GetString());
    s->GetFlashWnd()->ClearCalls();
    return out;
}
}  // namespace

TEST(HMISwfShape, CallsItMakesOfTheMovie)
{
    MediaFolder media;
    // Four bytes are no playable movie; the test compares the recorded calls, not playback.
    media.Write("intro.swf", {'F', 'W', 'S', 9});
    const std::string path = (gfxData.m_strMediaPath + "/intro.swf").GetString();
    Screen s;
    auto* shape = new CHMISwfShape;
    shape->Create(QZPRect(10, 10, 330, 250), "");
    // The name is set before insertion because inserting the shape is what loads and starts the
    // movie: the first recorded calls already hold LoadMovie and Play.
    shape->m_strSwfFile = "intro.swf";
    s.model.InsertShape(shape);
    ASSERT_NE(shape->GetFlashWnd(), nullptr);
    EXPECT_FALSE(shape->GetWnd()->IsWindowEnabled());
    EXPECT_EQ(shape->GetStateString(), CString("NoBorder@ShowAll@ExactFit"));
    // The order counts: mode, background and scale come before the load, and Play comes last.
    EXPECT_EQ(Calls(shape), (std::vector<std::string>{"WMode transparent", "BackgroundColor -1", "Scale ExactFit",
                                                      "LoadMovie 0 " + path, "Play"}));
    // Values act on changes only.
    for (double v : {1.0, 1.0, 0.0, 0.0, 3.0})
        shape->SetCurrentValue(v);
    // Five values give three calls. The movie plays since insertion, so both 1s add nothing, and
    // neither does the second 0. The two loads and the Play come from the changes to 0 and to 3.
    EXPECT_EQ(Calls(shape), (std::vector<std::string>{"LoadMovie 0 " + path, "LoadMovie 0 " + path, "Play"}))
        << "playing already, then 0 stops and loads, and 3 plays";

    shape->DoSubMenuChange(1, "ShowAll");
    shape->SetBrushType(2);
    // The brush change and this notice together must give a single BackgroundColor call, carrying
    // the pattern colour.
    shape->OnPropertyChange(1715);
    shape->SetSwfLoop(TRUE);
    shape->SwfGotoFrame(12);
    shape->SetSwfVariable("speed", "4");
    EXPECT_EQ(Calls(shape), (std::vector<std::string>{"Scale ShowAll", "BackgroundColor " + std::to_string(shape->GetPatternColor()),
                                                      "Loop 1", "GotoFrame 12", "SetVariable speed=4"}));
    EXPECT_EQ(shape->GetStateType(), 1);
    // Play, GotoFrame and SetVariable were all recorded above, yet the answers stay at not
    // playing, frame 0 and an empty string, because no movie runs.
    EXPECT_FALSE(shape->SwfIsPlaying());
    EXPECT_EQ(shape->GetSwfCurrentFrame(), 0);
    EXPECT_EQ(shape->GetSwfVariable("speed"), CString());

    // A name outside the media folder loads nothing.
    shape->m_strSwfFile = "../intro.swf";
    shape->LoadSwfFile();
    EXPECT_TRUE(Calls(shape).empty());

    const QImage img = s.Grab();
    s.Save(img, "flash_shape.png");
    // Counts black pixels in an area 10 pixels inside the shape's edges, so a dark border cannot
    // be taken for the message. The mask ignores alpha.
    int text = 0;
    for (int y = 20; y < 240; ++y)
        for (int x = 20; x < 320; ++x)
            text += (img.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(text, 50) << "the frame says the movie is not supported";
}

TEST(HMISwfShape, WithoutAWindowAndCopies)
{
    // Never inserted into a model, so there is no movie window. Playing and querying must still
    // return normally.
    CHMISwfShape shape;
    shape.m_strSwfFile = "intro.swf";
    shape.PlaySwf();
    EXPECT_EQ(shape.GetSwfVariable("x"), CString());
    EXPECT_FALSE(shape.SwfIsPlaying());
    shape.SetMinValue(0);
    shape.SetMaxValue(10);
    // 12.5 lies above the range 0 to 10 and is held at 10; the copy takes over the limited value.
    shape.SetFrameValue(12.5);
    EXPECT_EQ(shape.GetFrameValue(), 10.0);
    std::unique_ptr<CHMISwfShape> copy(static_cast<CHMISwfShape*>(shape.Copy()));
    EXPECT_EQ(copy->m_strSwfFile, CString("intro.swf"));
    EXPECT_EQ(copy->GetFrameValue(), 10.0);

    CWnd parent;
    parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr, 0);
    // The frame window is driven directly here, without a shape. It loads first and sets its
    // options afterwards, and its call names and spelling differ from the shape's, so the strings
    // must match exactly.
    CHMIFlashMainWnd frame;
    ASSERT_TRUE(frame.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &parent));
    frame.ShowMovie("/m/a.swf");
    std::vector<std::string> calls;
    for (const CString& c : frame.GetMovieWnd()->GetCalls())
        calls.push_back(c.GetString());
    EXPECT_EQ(calls, (std::vector<std::string>{"LoadMovie 0 /m/a.swf", "BGColor #C8C8C8", "Loop 0", "WMode Transparent", "Play"}));
    // The child goes first, while its parent still exists.
    frame.DestroyWindow();
    parent.DestroyWindow();
}
