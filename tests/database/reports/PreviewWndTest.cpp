// The preview window: made by its class name as a drawing window, it shows a screen model as
// the drawing window does (rendered offscreen and sampled).
#include "database/reports/HMIPrviewWnd.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PreviewWnd, MadeByNameItShowsAModelAsADrawingWindow)
{
    // The smart pointer owns the window and the downcast pointer below only borrows it. Being
    // declared first, it is destroyed last, after the parent and the model, which is why the test
    // ends the window itself at the bottom.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CHMIPrviewWnd"));
    ASSERT_NE(made, nullptr);
    auto* wnd = DYNAMIC_DOWNCAST(CHMIPrviewWnd, made.get());
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsKindOf(RUNTIME_CLASS(CQZPDrawWnd)));
    EXPECT_EQ(wnd->m_nReserved, 0);

    CQZDataModel model;
    model.SetPagePosition(QZPRect(0, 0, 240, 160));
    model.SetPageBkColor(RGB(255, 255, 224));
    auto* tank = new CQZRectShape;
    tank->Create(QZPRect(40, 30, 200, 130), "Tank 1");
    tank->SetBkColor(RGB(70, 130, 200));
    tank->SetBrushType(QZP_FILL_SOLID);
    tank->SetFontColor(RGB(255, 255, 255));
    tank->SetWithLabelShow(TRUE);
    tank->SetShowLabelAtFirst(TRUE);
    model.InsertShape(tank);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 260, 180),
                                nullptr, 0));
    ASSERT_TRUE(wnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 160), &parent, 1));
    wnd->SetCurrentModel(&model);
    QCoreApplication::processEvents();
    const QImage img = wnd->GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    img.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/preview_window.png"));
    // The mask drops the alpha byte. (10, 10) lies outside the tank, whose corner is at (40, 30),
    // so the page colour must show; (50, 40) is ten pixels inside that corner and clear of the
    // caption.
    EXPECT_EQ(img.pixel(10, 10) & 0xFFFFFF, qRgb(255, 255, 224) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(50, 40) & 0xFFFFFF, qRgb(70, 130, 200) & 0xFFFFFF);
    int white = 0; // the caption's glyphs, smoothed at their edges
    // This 120 x 40 block is centred on (120, 80), the middle of the tank. The fill's red of 70
    // fails the threshold, but the page colour would pass it, so the block must stay inside the
    // tank.
    for (int y = 60; y < 100; ++y)
        for (int x = 60; x < 180; ++x)
            white += qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) > 200;
    EXPECT_GT(white, 20);
    wnd->DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
