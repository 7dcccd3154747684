// The history chart shape: on a running screen it shows the history chart window over its
// rectangle with its buttons enabled and counts as bound; a copy has no window; it is left out
// of the SVG export and comes back from a screen file by its class.
#include "ModelBytes.h"
#include "TrendSupport.h"

#include "charts/HMIHistoryChartShape.h"
#include "database/reports/HMIHistoryChartWnd.h"
#include "lists/HMIStatic.h"

#include <gtest/gtest.h>

using namespace trend_test;

namespace {

TEST(HistoryChartShape, ShowsItsWindowWithButtonsAndIsLeftOutOfSvg)
{
    TrendApp a;
    TrendScreen s;
    auto* shape = new CHMIHistoryChartShape;
    shape->Create(QZPRect(10, 10, 810, 510), "history");
    s.model.InsertShape(shape);
    EXPECT_EQ(shape->GetType(), 903u);
    CHMIHistoryChartWnd* wnd = shape->GetHistoryWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsWindowEnabled());
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(wnd->GetControl(n)->IsWindowEnabled()) << n;
    CString title;
    wnd->GetTitle()->GetWindowText(title);
    EXPECT_EQ(title, "History Chart");
    BOOL bound = FALSE;
    shape->GetPropBoolValue(bound, P_ID_VALUE_BOUND);
    EXPECT_TRUE(bound);
    CRect rc;
    wnd->GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 800);
    QCoreApplication::processEvents();
    wnd->GetWidget()->grab().save(QStringLiteral(QM_TEST_OUTPUT_DIR "/history_chart_shape.png"));

    CString svg;
    shape->SVG_GenFill(svg, "", "");
    EXPECT_TRUE(svg.IsEmpty());
    std::unique_ptr<CQZDrawShape> copy(shape->Copy());
    EXPECT_EQ(copy->GetType(), 903u);
    EXPECT_EQ(static_cast<CHMIHistoryChartShape*>(copy.get())->GetHistoryWnd(), nullptr);

    CQZDataModel m;
    auto* stored = new CHMIHistoryChartShape;
    stored->Create(QZPRect(0, 0, 400, 300), "");
    m.InsertShape(stored);
    const auto bytes = kvtest::SaveModel(m);
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 1);
    EXPECT_TRUE(loaded.GetShapes().front()->IsKindOf(RUNTIME_CLASS(CHMIHistoryChartShape)));
    EXPECT_EQ(loaded.GetShapes().front()->GetType(), 903u);
}

} // namespace
