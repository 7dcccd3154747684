// The hover highlight follows the mouse onto shapes that answer it.
#include "MouseTestSupport.h"

#include "korvane/QZPChartShape.h"
#include "korvane/QZRectShape.h"

#include "platform/archive/CObject.h"
#include "platform/win/CDialog.h"
#include "platform/win/ModalLoop.h"

#include <QImage>
#include <QToolTip>

using namespace mouse_test;

namespace {

// Fills a model with shapes that do or do not answer the mouse, then sends real mouse events to
// the opened page and checks the highlight, the double click, the gathered invalidations and the
// tooltip. SetUp must put its shapes into m before OpenPage, because that call saves m and opens
// the saved file. From then on the tests reach shapes through v's own model, so a later change to
// m would not show on the page.
class HoverTest : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        AddVar(app, "level", 0);
        AddShape<CQZRectShape>(m, "plain", QZPRect(10, 10, 50, 50));
        AddShape<CQZRectShape>(m, "action", QZPRect(60, 10, 100, 50))->SetEventType(3);
        AddShape<CQZRectShape>(m, "bound", QZPRect(110, 10, 150, 50))->SetKeyId3("level");
        // Differs from "bound" only in a KeyId3 that is not the variable added above, and is
        // expected to stay dark.
        AddShape<CQZRectShape>(m, "novar", QZPRect(160, 10, 200, 50))->SetKeyId3(" ID3 ");
        AddShape<CQZRectShape>(m, "moving", QZPRect(210, 10, 250, 50))->PutPropStringValue(PID_MOVE_SCRIPT, "x=1;");
        AddShape<CQZRectShape>(m, "rclick", QZPRect(260, 10, 300, 50))->PutPropStringValue(PID_RBUTTON_ASSIGN, "level,1");
        // The path and the scale carry an event type and a bound variable, which light up the
        // plain rectangles above, yet both must stay dark. That shows the kind of shape counts
        // too.
        auto* path = new CQZPMovePathShape;
        path->Create(QZPRect(10, 100, 100, 140), "path");
        path->SetKeyId1("path");
        path->AllocMemory(0);
        path->AddPoint(POINT{10, 120});
        path->AddPoint(POINT{100, 120});
        // The rectangle is taken from the points, so this has to follow the last AddPoint. Both
        // points have y 120, which puts the probe at (50,120) on the line itself.
        path->UpdateRectFromPoints();
        path->SetEventType(3);
        m.InsertShape(path);
        auto* scale = new CQZPScaleRefShape;
        scale->Create(QZPRect(110, 100, 150, 140), "scale");
        scale->SetKeyId1("scale");
        scale->SetKeyId3("level");
        m.InsertShape(scale);
        v = OpenPage(m);
        ASSERT_NE(v, nullptr);
    }
    CExtDataModel m;
    CQuillmarkView* v = nullptr;
};

TEST_F(HoverTest, HotShapesTakeTheHighlight)
{
    struct Case {
        QPoint at;
        const char* highlit;  // key of the highlighted shape, null for none
    } cases[] = {
        {{80, 30}, "action"}, {{30, 30}, nullptr},  {{130, 30}, "bound"}, {{180, 30}, nullptr},
        {{230, 30}, "moving"}, {{280, 30}, "rclick"}, {{50, 120}, nullptr}, {{130, 120}, nullptr},
        {{80, 30}, "action"}, {{350, 250}, nullptr},
    };
    // The cases share one page and their order matters: going from "action" at (80,30) to "plain"
    // at (30,30) also proves that the old highlight is dropped, and the last step does the same
    // over empty canvas.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        QTest::mouseMove(W(v), c.at);
        CQZDrawShape* lit = v->GetCanvas().GetHighlitShape();
        if (c.highlit)
            EXPECT_EQ(lit, Find(v, c.highlit));
        else
            EXPECT_EQ(lit, nullptr);
    }
}

TEST_F(HoverTest, TheHighlightIsDrawnAroundTheShape)
{
    const QRgb frame = qRgb(0, 120, 215);
    QTest::mouseMove(W(v), QPoint(80, 30));
    QImage lit = v->RenderPage();
    // the frame lies three pixels outside the shape's bound
    const QZPRect b = Find(v, "action")->GetBoundRect();
    EXPECT_EQ(lit.pixel(b.left - 3, (b.top + b.bottom) / 2), frame);
    EXPECT_EQ(lit.pixel((b.left + b.right) / 2, b.top - 3), frame);
    QTest::mouseMove(W(v), QPoint(350, 250));
    // The second rendering is the control: the same pixel must lose the frame colour once the
    // mouse is away, so the colour cannot come from the page itself.
    QImage plain = v->RenderPage();
    EXPECT_NE(plain.pixel(b.left - 3, (b.top + b.bottom) / 2), frame);
}

TEST_F(HoverTest, DoubleClickOnAChartOpensTheHistoryReportElseRunsTheShapesEvent)
{
    auto* chart = new CQZPChartShape;
    chart->Create(QZPRect(300, 100, 380, 160), "chart");
    chart->SetKeyId1("chart");
    // The chart gets an assignment as well, so level staying 0 shows that the report replaces the
    // shape's own event.
    chart->PutPropStringValue(PID_DBLCLICK_ASSIGN, "level,5");
    v->GetModel()->InsertShape(chart);
    Find(v, "plain")->PutPropStringValue(PID_DBLCLICK_ASSIGN, "level,3");
    CParamObj* level = app.FindParam("level");
    struct Case {
        QPoint at;
        const char* dialog; // the caption of the dialog that opens, "" for none
        double level;
    } cases[] = {{{340, 130}, "History Report", 0}, {{30, 30}, "", 3}};
    for (const Case& c : cases) {
        CString caption;
        // The callback has to end the dialog, since the double click returns only after the modal
        // loop does.
        win::OnNextModal([&](CWnd* w) {
            w->GetWindowText(caption);
            static_cast<CDialog*>(w)->EndDialog(IDOK);
        });
        SetVar(level, 0);
        QTest::mouseDClick(W(v), Qt::LeftButton, Qt::NoModifier, c.at);
        // The second case opens no dialog and leaves its callback waiting; it must go before
        // caption, which it holds by reference, leaves scope.
        win::ClearModalCallbacks();
        EXPECT_EQ(caption, c.dialog);
        EXPECT_TRUE(questions.empty());
        EXPECT_EQ(level->dCurValue, c.level);
    }
}

TEST_F(HoverTest, InvalidationsDuringOneAreDeliveredWithTheNext)
{
    std::vector<QZPRect> passed;
    v->GetCanvas().SetInvalidateSink([&](const QZPRect& rc) { passed.push_back(rc); });
    v->m_bInvalidateReady = FALSE;  // as while the library invalidates
    v->GetCanvas().InvalidateRectExtend(QZPRect(10, 10, 20, 20));
    v->GetCanvas().InvalidateRectExtend(QZPRect(100, 50, 120, 60));
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(v->m_arrPendingInvalidate.size(), 2u);
    v->m_bInvalidateReady = TRUE;
    v->GetCanvas().InvalidateRectExtend(QZPRect(30, 30, 40, 40));
    ASSERT_EQ(passed.size(), 1u);
    // The union of all three rectangles is (10,10,120,60), and one pixel more on each side gives
    // (9,9,121,61).
    EXPECT_EQ(passed[0], QZPRect(9, 9, 121, 61));
    EXPECT_TRUE(v->m_arrPendingInvalidate.empty());
    EXPECT_TRUE(v->m_bInvalidateReady);
}

TEST_F(HoverTest, TheMouseShowsTheShapesToolTipOnTwoLines)
{
    QZSetShapeToolTip(Find(v, "action"), "Level high");
    QTest::mouseMove(W(v), QPoint(80, 30));
    // Gives the event loop a turn so that the tip can appear before its text is read.
    QTest_Wait(1);
    EXPECT_EQ(QToolTip::text().toStdString(), "Brackwen HMI Solution\nLevel high");
}

} // namespace
