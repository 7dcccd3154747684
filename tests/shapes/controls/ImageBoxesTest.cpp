// The two-, three- and four-image boxes on one implementation: value and second-value intake,
// the stepping timer on a fake clock, the pictures of each state drawn offscreen from files the
// test writes into a real media folder, and the records read and written again byte for byte.
#include "GaugeTestSupport.h"
#include "PictureFiles.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/controls/HMIFourImageBox.h"
#include "shapes/drawn/HMIThirdImageBox.h"
#include "shapes/gauges/HMITwoImageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using gaugetest::Px;
using gaugetest::Rgb;

namespace {

const QRgb kColours[] = {0xFFFF0000, 0xFF00C000, 0xFF0000FF, 0xFFFFFF00};

std::unique_ptr<CHMIImageBox> Make(int n)
{
    if (n == 2)
        return std::make_unique<CHMITwoImageBox>();
    if (n == 3)
        return std::make_unique<CHMIThirdImageBox>();
    return std::make_unique<CHMIFourImageBox>();
}

template <class T>
T* Place(gaugetest::Screen& sc, QZPRect rc)
{
    auto* b = new T;
    b->Create(rc, "");
    sc.model.InsertShape(b);
    return b;
}

TEST(ImageBoxes, BoundValuesPickTheState)
{
    const double nan = std::nan("");
    const struct {
        int boxes;
        double v;
        int state;
    } rows[] = {{2, 1, 102}, {2, 0, 101}, {2, 2, 101}, {2, 0.999, 101}, {3, 0, 101}, {3, 1, 102}, {3, 2, 103},
                {3, 3, 101}, {3, -1, 101}, {3, 1.5, 101}, {3, nan, 101}, {4, 3, 104}, {4, 4, 101}, {4, 2.5, 101},
                {4, nan, 101}};
    for (const auto& r : rows) {
        gaugetest::Screen sc;
        auto box = Make(r.boxes);
        CHMIImageBox* b = box.release();
        b->Create(QZPRect(0, 0, 50, 50), "");
        sc.model.InsertShape(b);
        b->SetCurrentValue(r.v);
        EXPECT_EQ(b->GetStateNumber(), r.state) << r.boxes << " boxes, value " << r.v;
    }
    // In design mode the value is not even kept
    gaugetest::Screen sc;
    auto* b = Place<CHMIFourImageBox>(sc, QZPRect(0, 0, 50, 50));
    sc.model.SetDesignMode(TRUE);
    b->SetCurrentValue(2);
    EXPECT_EQ(b->GetStateNumber(), 101);
    EXPECT_EQ(b->GetCurrentValue(), 0.0);
}

TEST(ImageBoxes, SecondValueStepsThroughTheStatesEvery400ms)
{
    gaugetest::Screen sc;
    auto* b3 = Place<CHMIThirdImageBox>(sc, QZPRect(10, 10, 32, 32));  // 22 x 22
    auto* b4 = Place<CHMIFourImageBox>(sc, QZPRect(50, 10, 90, 50));
    auto* small = Place<CHMITwoImageBox>(sc, QZPRect(100, 10, 121, 32));  // 21 x 22
    for (CHMIImageBox* b : {static_cast<CHMIImageBox*>(b3), static_cast<CHMIImageBox*>(b4), static_cast<CHMIImageBox*>(small)}) {
        b->SetMinValue(0);
        b->SetMaxValue(100);
    }
    // The record's load leaves the step index at 0, as after reading a screen
    for (CHMIImageBox* b : {static_cast<CHMIImageBox*>(b3), static_cast<CHMIImageBox*>(b4), static_cast<CHMIImageBox*>(small)}) {
        const auto bytes = gaugetest::SaveObject(b);
        std::unique_ptr<CObject> o(gaugetest::LoadObject(bytes));
        EXPECT_EQ(static_cast<CHMIImageBox*>(o.get())->GetAnimateIndex(), 0);
    }
    EXPECT_EQ(b3->GetAnimateIndex(), -1);
    EXPECT_FALSE(b3->DoAnimate() && b3->GetStateNumber() != 101) << "before a load a step changes nothing";

    const struct {
        double v;
        double stored;
        bool running;
    } rows[] = {{1.7, 1, true}, {0.9, 0, false}, {1, 1, true}, {5, 5, true}, {-3, 0, false}};
    for (const auto& r : rows) {
        b4->SetSecondValue(r.v);
        EXPECT_EQ(b4->GetSecondValue(), r.stored) << r.v;
        EXPECT_EQ(b4->GetTimerId() != -1, r.running) << r.v;
    }
    std::unique_ptr<CObject> loaded(gaugetest::LoadObject(gaugetest::SaveObject(b4)));
    (void)loaded;

    // Stepping from a loaded box: 101, 102, 103, 104, 101 every 400 ms
    auto* fresh = static_cast<CHMIFourImageBox*>(gaugetest::LoadObject(gaugetest::SaveObject(b4)));
    fresh->SetMinValue(0);
    fresh->SetMaxValue(100);
    sc.model.InsertShape(fresh);
    fresh->SetSecondValue(1);
    small->SetSecondValue(1);
    EXPECT_EQ(small->GetTimerId(), -1) << "21 x 22 never animates";
    const int want[] = {101, 102, 103, 104, 101};
    for (int w : want) {
        sc.clock->Advance(400);
        EXPECT_EQ(fresh->GetStateNumber(), w);
    }
    sc.clock->Advance(399);
    EXPECT_EQ(fresh->GetStateNumber(), 101);
    // Made too small, the running timer stops at the next paint; design mode stops it too
    b3->SetSecondValue(1);
    ASSERT_NE(b3->GetTimerId(), -1);
    b3->PositionShape(QZPRect(10, 10, 31, 32));
    sc.Paint();
    EXPECT_EQ(b3->GetTimerId(), -1);
    sc.model.SetDesignMode(TRUE);
    sc.Paint();
    EXPECT_EQ(fresh->GetTimerId(), -1);
}

// Each box in each state over a media folder of one-colour pictures; the cross where pictures
// are missing.
TEST(ImageBoxes, EachStateDrawsItsPicture)
{
    QZSetVisualProxy(new CQZPVisualProxy);
    pictest::MediaFolder media;
    const char* names[] = {"s1.png", "S2.BMP", "s3.pcx", "s4.gif"};
    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(pictest::Write(media.dir.path(), names[i], pictest::Sample(8, 8, kColours[i], kColours[i])).isEmpty());
    gfxData.m_bWithPort = FALSE;
    for (int n = 2; n <= 4; ++n) {
        gaugetest::Screen sc;
        std::vector<CHMIImageBox*> boxes;
        for (int st = 0; st < n; ++st) {
            CHMIImageBox* b = Make(n).release();
            b->Create(QZPRect(10 + 60 * st, 10, 60 + 60 * st, 60), "");
            for (int i = 0; i < 4; ++i)
                b->SetImageName(i, names[i]);
            b->LoadStateImages(FALSE);
            sc.model.InsertShape(b);
            b->SetCurrentValue(n == 2 ? (st == 1 ? 1 : 0) : st);
            boxes.push_back(b);
        }
        // A box whose first picture is missing, and a four-image box with only three names
        CHMIImageBox* missing = Make(n).release();
        missing->Create(QZPRect(10, 100, 60, 150), "");
        missing->SetImageName(0, "gone.png");
        missing->SetImageName(1, names[1]);
        missing->LoadStateImages(FALSE);
        sc.model.InsertShape(missing);
        sc.Paint();
        sc.image.save(QString::fromStdString(gaugetest::OutputDir()) + QString("/image_boxes_%1.png").arg(n));
        for (int st = 0; st < n; ++st)
            EXPECT_EQ(Px(sc.image, 35 + 60 * st, 35), kColours[st] & 0xFFFFFF) << n << " boxes, state " << st;
        EXPECT_EQ(Px(sc.image, 20, 110), 0u) << "the cross";
        EXPECT_EQ(Px(sc.image, 35, 110), Rgb(CHMIImageBox::kBackColor));
    }
    gfxData.m_bWithPort = TRUE;
}

TEST(ImageBoxes, RecordsAreByteIdenticalAfterLoadAndSave)
{
    pictest::MediaFolder media;
    for (int n = 2; n <= 4; ++n) {
        auto b = Make(n);
        b->Create(QZPRect(5, 5, 80, 60), "");
        b->SetTransparent(1);
        b->SetTransparentColor(0x00FF00);
        for (int i = 0; i < 4; ++i)
            b->SetImageName(i, CString("p") + char('1' + i) + ".png");
        b->SetAnimatePeriod(250);
        const auto bytes = gaugetest::SaveObject(b.get());
        std::unique_ptr<CObject> back(gaugetest::LoadObject(bytes));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(gaugetest::SaveObject(back.get()), bytes) << n;
        auto* r = static_cast<CHMIImageBox*>(back.get());
        EXPECT_EQ(r->GetAnimatePeriod(), 250);
        EXPECT_EQ(r->GetImageName(2), CString("p3.png"));
        EXPECT_EQ(r->GetImageName(3), n == 2 ? CString() : CString("p4.png")) << "the two-image box stores three names";
        EXPECT_EQ(r->GetType(), UINT(816 + n));
    }
    // The three- and four-image boxes have one layout after the base: flag, colour, four empty
    // names, period
    CHMIThirdImageBox t;
    CHMIFourImageBox f;
    const auto bt = gaugetest::SaveObject(&t), bf = gaugetest::SaveObject(&f);
    ASSERT_GT(bt.size(), 16u);
    EXPECT_TRUE(std::equal(bt.end() - 16, bt.end(), bf.end() - 16));
}

}  // namespace
