// A page that closes when it loses the focus stays open while the focus is in one of its own
// control windows, also one inside nested composites.
#include "MouseTestSupport.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZRectShape.h"
#include "korvane/QZWndControlShape.h"

using namespace mouse_test;

namespace {

class FocusTest : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        auto* top = new CQZWndControlShape;
        top->Create(QZPRect(10, 10, 80, 30), "edit1");
        top->SetKeyId1("edit1");
        m.InsertShape(top);
        auto* outer = new CQZCompositeShape;
        outer->Create(QZPRect(100, 10, 200, 80), "outer");
        auto* inner = new CQZCompositeShape;
        inner->Create(QZPRect(100, 10, 200, 80), "inner");
        auto* nested = new CQZWndControlShape;
        nested->Create(QZPRect(110, 20, 180, 40), "edit2");
        inner->AddShape(nested);
        outer->AddShape(inner);
        m.InsertShape(outer);
        m.PutPropBoolValue(PID_PAGE_CLOSE_ON_FOCUS, TRUE);
        v = OpenPage(m);
        ASSERT_NE(v, nullptr);
        // The library's control shapes make no windows themselves: give them one each
        for (CQZWndControlShape* s : {Control(v->GetModel()->GetShapes()[0]), Nested()}) {
            ASSERT_NE(s, nullptr);
            auto* w = new CWnd;
            ASSERT_TRUE(w->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), v, 100 + UINT(windows.size())));
            s->SetWnd(w);
            windows.push_back(w);
        }
        other = new CWnd;
        ASSERT_TRUE(other->CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override
    {
        if (v) {
            Control(v->GetModel()->GetShapes()[0])->SetWnd(nullptr);
            Nested()->SetWnd(nullptr);
        }
        for (CWnd* w : windows) {
            w->DestroyWindow();
            delete w;
        }
        other->DestroyWindow();
        delete other;
        MouseFixture::TearDown();
    }
    static CQZWndControlShape* Control(CQZDrawShape* s) { return dynamic_cast<CQZWndControlShape*>(s); }
    CQZWndControlShape* Nested()
    {
        auto* outer = dynamic_cast<CQZCompositeShape*>(v->GetModel()->GetShapes()[1]);
        auto* inner = outer ? dynamic_cast<CQZCompositeShape*>(outer->GetChildren()[0]) : nullptr;
        return inner ? Control(inner->GetChildren()[0]) : nullptr;
    }
    BOOL PageShown() { return Frame(v)->IsWindowVisible(); }

    CExtDataModel m;
    CQuillmarkView* v = nullptr;
    std::vector<CWnd*> windows;
    CWnd* other = nullptr;
};

TEST_F(FocusTest, ControlWindowsOfThePageKeepItOpen)
{
    v->SetFocus();
    ASSERT_TRUE(PageShown());
    QTest::mouseClick(windows[1]->GetWidget(), Qt::LeftButton);  // the edit in the nested composite
    ASSERT_EQ(CWnd::GetFocus(), windows[1]);
    EXPECT_TRUE(PageShown());
    QTest::mouseClick(W(v), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseClick(windows[0]->GetWidget(), Qt::LeftButton);
    ASSERT_EQ(CWnd::GetFocus(), windows[0]);
    EXPECT_TRUE(PageShown());
    // from the page's own control into another window: the control loses the focus, not the
    // view, so the page stays; from the view into another window, the page closes
    other->SetFocus();
    EXPECT_TRUE(PageShown());
    v->SetFocus();
    other->SetFocus();
    EXPECT_FALSE(PageShown());
}

TEST_F(FocusTest, PagesWithoutThePropertyStay)
{
    v->GetModel()->PutPropBoolValue(PID_PAGE_CLOSE_ON_FOCUS, FALSE);
    v->SetFocus();
    other->SetFocus();
    EXPECT_TRUE(PageShown());
}

} // namespace
