// An animated GIF in an image shape on a running screen: the shape's first 3-D drawing starts
// the animation, each tick of its canvas timer shows the next frame on the view's window at the
// delay the picture gives that frame, after the last frame the first again; two shapes of one
// picture keep their own frames, a shape with its animation property off stays still, and a
// still picture asks for no timer. The timers are stepped by the test, never waited for.
#include "ActionsTestSupport.h"

#include "GifBytes.h"
#include "korvane/QZGlobal.h"
#include "shapes/drawn/MyImageShape.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>
#include <vector>

using namespace actions_test;

namespace {

// Runs nothing by itself: the test fires a timer when it chooses.
class SteppedTimers : public CQZTimerDriver {
public:
    int Start(int nElapse, std::function<void()> fn) override
    {
        timers[next] = {nElapse, std::move(fn)};
        return next++;
    }
    void Stop(int nHandle) override { timers.erase(nHandle); }
    std::map<int, std::pair<int, std::function<void()>>> timers;
    int next = 1;
};

class AnimatedImageOnAView : public ActionsFixture {
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        const QString media = dir.path() + "/MediaFiles";
        QDir().mkpath(media);
        oldMedia = gfxData.m_strMediaPath;
        gfxData.m_strMediaPath = CString(media.toStdString());
        // Three frames of 30 x 20: red for 0.2 s, green for 0.5 s, then the left half blue over
        // the green for the default 0.1 s (a delay of 0)
        using giftest::Frame;
        const auto gif = giftest::Gif(30, 20,
                                      {Frame{0, 0, 30, 20, giftest::kRed, 20}, Frame{0, 0, 30, 20, giftest::kGreen, 50},
                                       Frame{0, 0, 15, 20, giftest::kBlue, 0}});
        QFile f(media + "/pump.gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(gif.data()), qint64(gif.size()));
        f.close();
        QImage still(30, 20, QImage::Format_RGB32);
        still.fill(Qt::yellow);
        ASSERT_TRUE(still.save(media + "/still.png"));

        CExtDataModel m;
        m.SetCanvasSize(CSize(300, 200));
        m.SetPagePosition(QZPRect(0, 0, 300, 200));
        const struct {
            const char* key;
            const char* file;
            QZPRect rc;
            BOOL animate;
        } shapes[] = {
            {"a", "pump.gif", QZPRect(10, 10, 70, 50), TRUE},
            {"b", "pump.gif", QZPRect(100, 10, 160, 50), TRUE},
            {"off", "pump.gif", QZPRect(10, 100, 70, 140), FALSE},
            {"still", "still.png", QZPRect(100, 100, 160, 140), TRUE},
        };
        for (const auto& s : shapes) {
            auto* img = new CMyImageShape;
            img->Create(s.rc, "");
            img->SetKeyId1(s.key);
            img->SetFlat(FALSE);
            img->SetImageFile(s.file);
            img->LoadImageByName(FALSE);
            if (!s.animate)
                img->PutPropBoolValue(P_ID_ANIMATE_ON, FALSE);
            m.InsertShape(img);
        }
        ASSERT_TRUE(m.SaveDocument(ScreenPath("main.yjg"))) << m.GetLastError().GetString();
        view = OpenScreen("main.yjg");
        ASSERT_NE(view, nullptr);
        auto driver = std::make_unique<SteppedTimers>();
        timers = driver.get();
        view->GetCanvas().SetTimerDriver(std::move(driver));
        for (const auto& s : shapes)
            shape[s.key] = dynamic_cast<CMyImageShape*>(view->GetModel()->FindCompWithName(s.key));
        for (const auto& [key, p] : shape)
            ASSERT_NE(p, nullptr) << key;
    }
    void TearDown() override
    {
        gfxData.m_strMediaPath = oldMedia;
        ActionsFixture::TearDown();
    }
    QImage Grab()
    {
        QCoreApplication::processEvents();
        return view->GetWidget()->grab().toImage();
    }
    // The periods the driver runs, in order
    std::vector<int> Periods() const
    {
        std::vector<int> v;
        for (const auto& [h, t] : timers->timers)
            v.push_back(t.first);
        std::sort(v.begin(), v.end());
        return v;
    }
    static void Save(const QImage& img, const char* name)
    {
        QDir().mkpath(QM_TEST_OUTPUT_DIR);
        img.save(QString(QM_TEST_OUTPUT_DIR) + "/" + name);
    }
    void Tick(const char* key) { view->GetCanvas().FireTimer(UINT(shape[key]->GetAnimateTimerID())); }
    static QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

    CString oldMedia;
    SteppedTimers* timers = nullptr;
    std::map<std::string, CMyImageShape*> shape;
};

TEST_F(AnimatedImageOnAView, FramesFollowEachOtherAtThePicturesDelays)
{
    QImage img = Grab();
    Save(img, "image_shape_animation_0.png");
    EXPECT_EQ(At(img, 40, 30), 0xFF0000u) << "the first frame";
    ASSERT_GT(shape["a"]->GetAnimateTimerID(), 0) << "the first drawing started the animation";
    ASSERT_GT(shape["b"]->GetAnimateTimerID(), 0);
    EXPECT_EQ(shape["off"]->GetAnimateTimerID(), -1) << "its animation property is off";
    EXPECT_EQ(shape["still"]->GetAnimateTimerID(), -1) << "one frame needs no timer";
    ASSERT_EQ(timers->timers.size(), 2u);

    EXPECT_EQ(Periods(), (std::vector<int>{200, 200})) << "both at the first frame's delay";

    const struct {
        int frame;
        int delay;
        QRgb left, right;
    } steps[] = {
        {1, 500, 0x00FF00u, 0x00FF00u},
        {2, 100, 0x0000FFu, 0x00FF00u},  // the blue half over the green frame
        {0, 200, 0xFF0000u, 0xFF0000u},  // and round again
        {1, 500, 0x00FF00u, 0x00FF00u},
    };
    for (const auto& s : steps) {
        Tick("a");
        EXPECT_EQ(shape["a"]->GetFrameIndex(), s.frame);
        img = Grab();
        EXPECT_EQ(At(img, 20, 30), s.left) << "frame " << s.frame;
        EXPECT_EQ(At(img, 60, 30), s.right) << "frame " << s.frame;
        EXPECT_EQ(At(img, 140, 30), 0xFF0000u) << "the other shape of the picture keeps its own frame";
        EXPECT_EQ(At(img, 40, 120), 0xFF0000u) << "not animated";
        std::vector<int> want{200, s.delay};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Periods(), want) << "the timer takes the shown frame's delay";
    }
    Save(img, "image_shape_animation_1.png");
}

TEST_F(AnimatedImageOnAView, CopiesStartStillAndDesignModeHoldsTheFrame)
{
    Grab();
    Tick("a");
    ASSERT_EQ(shape["a"]->GetFrameIndex(), 1);
    CMyImageShape copy(*shape["a"]);
    EXPECT_EQ(copy.GetAnimateTimerID(), -1) << "a copy takes no timer over";
    EXPECT_EQ(copy.GetFrameIndex(), 0);
    EXPECT_EQ(copy.GetPicture(), shape["a"]->GetPicture()) << "and shares the picture";

    // Assigning gives the shape's own timer back; its next drawing starts again at the first
    // frame (in a's place, over a, since the assignment takes a's rectangle too)
    *shape["b"] = *shape["a"];
    EXPECT_EQ(shape["b"]->GetAnimateTimerID(), -1);
    EXPECT_EQ(timers->timers.size(), 1u);
    QImage img = Grab();
    EXPECT_GT(shape["b"]->GetAnimateTimerID(), 0);
    EXPECT_EQ(shape["b"]->GetFrameIndex(), 0);
    EXPECT_EQ(At(img, 40, 30), 0xFF0000u);

    // In design mode the timers stop and a tick changes nothing; back in run mode they go on
    view->GetModel()->SetDesignMode(TRUE);
    EXPECT_TRUE(timers->timers.empty());
    Tick("a");
    EXPECT_EQ(shape["a"]->GetFrameIndex(), 1);
    view->GetModel()->SetDesignMode(FALSE);
    EXPECT_EQ(timers->timers.size(), 2u);
    Tick("a");
    EXPECT_EQ(shape["a"]->GetFrameIndex(), 2);
}

}  // namespace
