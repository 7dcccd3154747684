// The window-hosting shape frame, told on a list shape written the way the player's window
// shapes are: its window exists only in run mode on a canvas with a window, sits over the
// shape's rectangle, follows it, and goes with it.
#include "ControlsTestSupport.h"
#include "ModelBytes.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/win/CWnd.h"
#include "platform/win/Controls.h"
#include "shapes/controls/HMIWndControlShape.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using ctltest::Flush;
using ctltest::OutputDir;

// A list shape: a list box filled with the item lines.
class CTestListShape : public CHMIWndControlShape {
    DECLARE_SERIAL(CTestListShape)
public:
    CTestListShape() { SetType(611); }
    // The base is default-constructed and the state arrives through the assignment, which also
    // carries the members below: a copy of a shape that made one window starts with m_nMade at 1.
    CTestListShape(const CTestListShape& src) : CHMIWndControlShape() { *this = src; }
    CQZDrawShape* Copy() override { return new CTestListShape(*this); }
    CListBox* GetListBox() const { return static_cast<CListBox*>(GetWnd()); }

    BOOL m_bFail = FALSE;
    int m_nMade = 0;
    // Starts TRUE so that a FALSE seen later proves FillWindow ran and found the window disabled.
    BOOL m_bEnabledWhenFilled = TRUE;

protected:
    // Hands the caller a new window, or null when none could be made. m_nMade counts the successes
    // only, so a test can tell a fresh window from a kept one.
    CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) override
    {
        if (m_bFail)
            return nullptr;
        auto* p = new CListBox;
        if (!p->Create(0x50A00161, CRect(rc), pParent, GetCtrlID())) {
            delete p;
            return nullptr;
        }
        ++m_nMade;
        return p;
    }
    void FillWindow(CWnd* pWnd) override
    {
        m_bEnabledWhenFilled = pWnd->IsWindowEnabled();
        std::vector<CString> items;
        GetItemLines(items);
        // Appends through GetListBox() and not through pWnd, so the shape must already hold the
        // window when the fill runs.
        for (const CString& s : items)
            GetListBox()->AddString(s);
    }
    void RefillWindow(CWnd* pWnd) override
    {
        // FillWindow only appends: without the reset, three old items plus two new ones would show
        // as five.
        GetListBox()->ResetContent();
        FillWindow(pWnd);
    }
};
// Registers the class by name, which loading a saved model needs to create the shape again.
IMPLEMENT_SERIAL(CTestListShape, CHMIWndControlShape, 0)

namespace {
struct Screen {
    Screen()
    {
        parent.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0);
        parent.ShowWindow(SW_SHOWNORMAL);
        canvas.SetCanvasWnd(&parent);
        canvas.SetCurrentModel(&model);
    }
    // The model is detached first, so the shapes' windows go down while their parent still exists;
    // Flush then lets deferred widget deletions finish.
    ~Screen()
    {
        canvas.SetCurrentModel(nullptr);
        parent.DestroyWindow();
        Flush();
    }
    // The lines are stored before InsertShape, because insertion makes and fills the window at
    // once. The model takes over the new shape's reference, so the returned pointer is borrowed:
    // it is valid only while the model, or an extra AddRef, keeps the shape.
    CTestListShape* Add(const QZPRect& rc, const char* lines = "Pump 1\r\nPump 2\r\nPump 3")
    {
        auto* s = new CTestListShape;
        s->Create(rc, "");
        s->PutPropStringValue(P_ID_TEXT_LINES, lines);
        model.InsertShape(s);
        return s;
    }
    CWnd parent;
    CQZDataModel model;
    CQZPCanvasCore canvas;
};

// Reads the texts from the real Qt widget and not from the property, so it shows what reached the
// window. A shape without a window gives an empty list too.
QStringList Items(const CTestListShape* s)
{
    QStringList out;
    if (auto* l = qobject_cast<QListWidget*>(s->GetWnd() ? s->GetWnd()->GetWidget() : nullptr))
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
    return out;
}
}

TEST(HMIWndControlShape, ItemLines)
{
    // Only the pair \r\n separates; a lone \n or \r stays in the item. Items are trimmed, blank
    // ones dropped and duplicates kept: the third row gives "a" twice.
    const struct {
        const char* text;
        std::vector<const char*> items;
    } cases[] = {
        {"", {}},
        {"\r\n\r\n   \r\n\t", {}},
        {"a\r\n\r\n  a  \r\n", {"a", "a"}},
        {"one\ntwo", {"one\ntwo"}},
        {"x\ry\r\n z", {"x\ry", "z"}},
        {"\r\n\r\nlast", {"last"}},
    };
    for (const auto& c : cases) {
        std::vector<CString> items;
        CHMIWndControlShape::SplitItemLines(c.text, items);
        ASSERT_EQ(items.size(), c.items.size()) << c.text;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i], CString(c.items[i])) << c.text;
    }
}

TEST(HMIWndControlShape, RunModeMakesTheWindowOverTheShape)
{
    Screen s;
    CTestListShape* l = s.Add(QZPRect(20, 30, 180, 130));
    ASSERT_NE(l->GetWnd(), nullptr);
    QWidget* w = l->GetWnd()->GetWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), s.parent.GetWidget());
    // The shape's rectangle holds corners, Qt's holds a size: 180 - 20 = 160 wide and 130 - 30 =
    // 100 high.
    EXPECT_EQ(w->geometry(), QRect(20, 30, 160, 100));
    EXPECT_EQ(l->GetWnd()->GetDlgCtrlID(), int(l->GetCtrlID()));
    EXPECT_FALSE(l->m_bEnabledWhenFilled) << "made disabled";
    EXPECT_TRUE(l->GetWnd()->IsWindowEnabled()) << "enabled for the running screen";
    EXPECT_EQ(Items(l), QStringList({"Pump 1", "Pump 2", "Pump 3"}));
    l->PutPropStringValue(P_ID_TEXT_LINES, "Pump 1\r\n\r\n  Pump 4 ");
    EXPECT_EQ(Items(l), QStringList({"Pump 1", "Pump 4"})) << "new lines refill the window";
    l->PutPropStringValue(P_ID_TEXT_LINES, "Pump 1\r\nPump 2\r\nPump 3");

    // The window follows the shape's geometry and visibility.
    l->MoveShape(10, 5);
    // MoveShape takes an offset, 20 + 10 and 30 + 5, while PositionShape below takes the new
    // corners.
    EXPECT_EQ(w->geometry(), QRect(30, 35, 160, 100));
    l->PositionShape(QZPRect(0, 0, 100, 50));
    EXPECT_EQ(w->geometry(), QRect(0, 0, 100, 50));
    l->SetVisible(FALSE);
    EXPECT_TRUE(w->isHidden());
    l->SetVisible(TRUE);
    EXPECT_FALSE(w->isHidden());

    // Offscreen look: the list box over its rectangle on the canvas window.
    l->PositionShape(QZPRect(20, 30, 180, 130));
    const QImage img = s.parent.GetWidget()->grab().toImage();
    ASSERT_TRUE(img.save(QString::fromStdString(OutputDir() + "/wnd_shape_listbox.png")));
    // (150, 120) lies in the list's lower right, clear of the short item texts, so it shows the
    // plain base colour; (250, 200) is past the right and bottom edges at 180 and 130.
    const QColor inside = img.pixelColor(150, 120), outside = img.pixelColor(250, 200);
    EXPECT_NE(inside, outside);
    EXPECT_EQ(inside, w->palette().color(QPalette::Base));
}

TEST(HMIWndControlShape, NoWindowOutsideRunMode)
{
    {
        Screen s;
        // Set before the shape is added, since insertion is what would make the window.
        s.model.SetDesignMode(TRUE);
        CTestListShape* l = s.Add(QZPRect(20, 30, 180, 130));
        EXPECT_EQ(l->GetWnd(), nullptr);
        EXPECT_EQ(l->m_nMade, 0);
        // CreateWnd reports FALSE even when it makes a window, as a later test shows, so the null
        // GetWnd() after it is the real proof.
        EXPECT_FALSE(l->CreateWnd(&s.parent));
        EXPECT_EQ(l->GetWnd(), nullptr);
    }
    CWnd parent;
    parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
    CTestListShape loose;  // in no model
    loose.Create(QZPRect(0, 0, 50, 50), "");
    EXPECT_FALSE(loose.CreateWnd(&parent));
    EXPECT_EQ(loose.GetWnd(), nullptr);
    // A canvas without a window asks for none either.
    CQZDataModel model;
    CQZPCanvasCore canvas;
    canvas.SetCurrentModel(&model);
    auto* l = new CTestListShape;
    l->Create(QZPRect(0, 0, 50, 50), "");
    model.InsertShape(l);
    EXPECT_EQ(l->GetWnd(), nullptr);
    parent.DestroyWindow();
}

TEST(HMIWndControlShape, TheWindowGoesWithTheShape)
{
    Screen s;
    CTestListShape* a = s.Add(QZPRect(10, 10, 100, 100));
    CTestListShape* b = s.Add(QZPRect(110, 10, 200, 100));
    CTestListShape* c = s.Add(QZPRect(210, 10, 300, 100));
    QPointer<QWidget> wa = a->GetWnd()->GetWidget(), wb = b->GetWnd()->GetWidget(), wc = c->GetWnd()->GetWidget();

    s.model.RemoveShape(a);  // removed from the screen (and released)
    // Deletion may wait for the event loop, so until Flush a hidden widget is accepted as well.
    EXPECT_TRUE(wa.isNull() || wa->isHidden());
    // RemoveShape releases the model's reference; this one keeps b usable afterwards.
    b->AddRef();
    s.model.RemoveShape(b);  // still alive, but off the screen: no window
    EXPECT_EQ(b->GetWnd(), nullptr);
    Flush();
    EXPECT_TRUE(wa.isNull());
    EXPECT_TRUE(wb.isNull());

    // Put back, it gets a fresh window filled from its current properties.
    b->PutPropStringValue(P_ID_TEXT_LINES, "Valve");
    s.model.InsertShape(b);  // takes the reference held above over
    ASSERT_NE(b->GetWnd(), nullptr);
    EXPECT_EQ(Items(b), QStringList({"Valve"}));
    EXPECT_EQ(b->m_nMade, 2);

    // The canvas showing another model takes the windows down.
    s.canvas.SetCurrentModel(nullptr);
    // The shapes stay in the model, so their pointers are still good here; only their windows
    // went.
    EXPECT_EQ(b->GetWnd(), nullptr);
    EXPECT_EQ(c->GetWnd(), nullptr);
    Flush();
    EXPECT_TRUE(wc.isNull());
}

TEST(HMIWndControlShape, DestroyingTheShapeDestroysItsWindow)
{
    CWnd parent;
    parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
    CQZDataModel model;
    QPointer<QWidget> w;
    {
        auto* l = new CTestListShape;
        l->Create(QZPRect(0, 0, 50, 50), "");
        // No canvas shows this model, so nothing asks for a window until CreateWnd is called by
        // hand.
        model.InsertShape(l);
        l->AddRef();
        ASSERT_TRUE(l->CreateWnd(&parent) == FALSE);  // the class reports FALSE
        ASSERT_NE(l->GetWnd(), nullptr);
        w = l->GetWnd()->GetWidget();
        model.RemoveShape(l);
        l->Release();  // the last reference
    }
    Flush();
    EXPECT_TRUE(w.isNull());
    parent.DestroyWindow();
}

TEST(HMIWndControlShape, CopiesFailuresAndFiles)
{
    Screen s;
    CTestListShape* l = s.Add(QZPRect(20, 30, 180, 130));
    std::unique_ptr<CTestListShape> copy(static_cast<CTestListShape*>(l->Copy()));
    EXPECT_EQ(copy->GetWnd(), nullptr) << "the window is never copied";
    EXPECT_EQ(copy->GetPropertyBag(), l->GetPropertyBag());

    auto* f = new CTestListShape;
    f->m_bFail = TRUE;
    f->Create(QZPRect(0, 0, 40, 40), "");
    s.model.InsertShape(f);
    EXPECT_EQ(f->GetWnd(), nullptr) << "a failed creation keeps no window";
    // Hiding and moving must also work with no window to follow the shape.
    f->SetVisible(FALSE);
    f->MoveShape(1, 1);

    // Saved and loaded back by class name, without a window until a canvas asks for one.
    CQZDataModel loaded;
    kvtest::LoadModel(loaded, kvtest::SaveModel(s.model));
    ASSERT_EQ(loaded.GetCompsCount(), 2);
    auto* back = dynamic_cast<CTestListShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWnd(), nullptr);
    EXPECT_EQ(back->GetCtrlID(), l->GetCtrlID());
    EXPECT_EQ(back->GetPropertyBag(), l->GetPropertyBag());
    EXPECT_EQ(back->GetDrawRect(), l->GetDrawRect());
    s.canvas.SetCurrentModel(&loaded);
    ASSERT_NE(back->GetWnd(), nullptr);
    EXPECT_EQ(Items(back), QStringList({"Pump 1", "Pump 2", "Pump 3"}));
    // loaded is destroyed before s, so the canvas must let go of it here; otherwise it would still
    // point at a dead model when the Screen is torn down.
    s.canvas.SetCurrentModel(nullptr);
}
