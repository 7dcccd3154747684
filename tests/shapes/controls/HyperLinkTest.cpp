// The hyperlink control: its look and the targets it opens through the desktop (recorded),
// refusing what is not an address of a known scheme or an existing file.
#include "ControlsTestSupport.h"
#include "platform/sys/Shell.h"
#include "shapes/controls/QZHyperLink.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace ctltest;

TEST(CQZHyperLink, TargetsItOpens)
{
    MediaFolder media;
    media.Write("manual.pdf", {'%', 'P', 'D', 'F'});
    const CString file = gfxData.m_strMediaPath + "/manual.pdf";
    const struct {
        CString target;
        bool opens;
        int code;
    } cases[] = {
        {"https://example.com/plant?id=3", true, 0},
        {"mailto:ops@example.com", true, 0},
        {file, true, 0},
        {"javascript:alert(1)", false, 5},
        {"calc.exe & rm -rf /", false, 2},
        {"/no/such/file.pdf", false, 2},
        {"", false, 2},
    };
    RecordingShellSink sink;
    SetShellSink(&sink);
    for (const auto& c : cases) {
        CQZHyperLink link;
        const INT_PTR r = link.OpenTarget(c.target);
        EXPECT_EQ(r > 32, c.opens) << c.target.GetString();
        if (!c.opens)
            EXPECT_EQ(r, c.code) << c.target.GetString();
    }
    SetShellSink(nullptr);
    const auto launches = sink.Launches();
    ASSERT_EQ(launches.size(), 3u);
    for (const auto& l : launches)
        EXPECT_TRUE(l.program.isEmpty()) << "nothing is started as a program";
    EXPECT_EQ(launches[2].url, QUrl::fromLocalFile(QString::fromLocal8Bit(file.GetString())));

    EXPECT_EQ(CQZHyperLink::OpenErrorText(26), CString("A sharing violation occurred. "));
    EXPECT_EQ(CQZHyperLink::OpenErrorText(4), CString("Unknown Error (4) occurred."));
}

TEST(CQZHyperLink, LookAndClick)
{
    Screen s;
    // A dialog's static control, taken over by the link.
    CStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 40), &s.parent, 77));
    CQZHyperLink link;
    link.SetTarget("https://example.com/");
    ASSERT_TRUE(link.SubclassDlgItem(77, &s.parent));
    CString text;
    link.GetWindowText(text);
    EXPECT_EQ(text, CString("https://example.com/")) << "an empty text shows the target";
    QWidget* w = link.GetWidget();
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w->toolTip(), QString("https://example.com/"));
    EXPECT_TRUE(w->font().underline());
    EXPECT_LT(w->width(), 290) << "fitted to its text";
    EXPECT_EQ(link.GetTextColor(), RGB(0, 0, 238));
    link.SetHover(TRUE);
    EXPECT_EQ(link.GetTextColor(), link.GetHoverColor());
    link.SetHover(FALSE);

    RecordingShellSink sink;
    SetShellSink(&sink);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
    SetShellSink(nullptr);
    ASSERT_EQ(sink.Launches().size(), 1u);
    EXPECT_TRUE(link.WasVisited());
    EXPECT_EQ(link.GetTextColor(), RGB(85, 26, 139));
    s.Save(s.Grab(), "hyperlink.png");

    // A refused target beeps, shows the message and leaves the link unvisited.
    link.SetTarget("vbscript:run");
    link.OnClicked();
    EXPECT_FALSE(link.WasVisited());
}

// A dialog's link object goes before the dialog's window and its controls: what reaches the
// control afterwards (the pointer entering and leaving, a click, the window's own end) must
// not reach the link that is gone.
TEST(CQZHyperLink, ControlOutlivesTheLink)
{
    RecordingShellSink sink;
    SetShellSink(&sink);
    {
        Screen s;
        CStatic label;
        ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 40), &s.parent, 78));
        auto link = std::make_unique<CQZHyperLink>();
        link->SetTarget("https://example.com/");
        ASSERT_TRUE(link->SubclassDlgItem(78, &s.parent));
        QPointer<QWidget> w = link->GetWidget();
        ASSERT_TRUE(w);
        link.reset();
        ASSERT_TRUE(w) << "the control stays with its window";
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
    SetShellSink(nullptr);
    EXPECT_TRUE(sink.Launches().empty());
}
