// A page that closes when it loses the focus stays open while the focus is in one of its own
// control windows, also one inside nested composites, or in the edit box of a form field.
#include "MouseTestSupport.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZPOstrelBaseShape.h"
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
        auto* field = new CQZPOstrelBaseShape;
        field->Create(QZPRect(10, 100, 80, 120), "field");
        m.InsertShape(field);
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
        // A form field shows its edit box while it is edited
        auto* edit = new CWnd;
        ASSERT_TRUE(edit->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 60, 40, 80), v, 110));
        Field()->SetEditWnd(edit);
        windows.push_back(edit);
        other = new CWnd;
        ASSERT_TRUE(other->CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override
    {
        if (v) {
            Control(v->GetModel()->GetShapes()[0])->SetWnd(nullptr);
            Nested()->SetWnd(nullptr);
            Field()->SetEditWnd(nullptr);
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
    CQZPOstrelBaseShape* Field() { return DYNAMIC_DOWNCAST(CQZPOstrelBaseShape, v->GetModel()->GetShapes()[2]); }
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
    QTest::mouseClick(W(v), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseClick(windows[2]->GetWidget(), Qt::LeftButton);  // the form field's edit box
    ASSERT_EQ(CWnd::GetFocus(), windows[2]);
    EXPECT_TRUE(PageShown());
    QTest::mouseClick(windows[0]->GetWidget(), Qt::LeftButton);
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
