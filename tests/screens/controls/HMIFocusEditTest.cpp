/*
 * Checks that an edit is painted yellow while it has the focus and white before and after, and
 * that it still takes typed text. The colours are read from a grabbed image of the widget, so the
 * painted result counts and not only the stored colour. A second, plain edit takes the focus away.
 */
#include "ControlsTestSupport.h"

#include "screens/controls/HMIFocusEdit.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The colour well inside the frame, away from the text
QColor Background(CWnd& edit)
{
    const QImage img = edit.GetWidget()->grab().toImage();
    return img.pixelColor(img.width() - 12, img.height() / 2);
}

TEST(HMIFocusEdit, BackgroundIsYellowOnlyWhileFocused)
{
    NotifyHost host;
    CHMIFocusEdit edit;
    CEdit other;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 40), &host, 1001));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 210, 80), &host, 1002));
    edit.SetWindowText("42.5");
    EXPECT_EQ(Background(edit), QColor(255, 255, 255));

    edit.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &edit);
    EXPECT_EQ(edit.GetBackColor(), RGB(255, 255, 0));
    const QImage focused = edit.GetWidget()->grab().toImage();
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    focused.save(QM_TEST_OUTPUT_DIR "/screens_controls_focusedit.png");
    EXPECT_EQ(focused.pixelColor(focused.width() - 12, focused.height() / 2), QColor(255, 255, 0));

    other.SetFocus();
    EXPECT_EQ(Background(edit), QColor(255, 255, 255));
    EXPECT_EQ(Background(other), QColor(255, 255, 255));

    // Typing into it is the standard edit's
    QTest::keyClicks(edit.GetWidget(), "7");
    // The key goes straight to the widget although the other edit has the focus, and lands behind
    // the text: 42.5 becomes 42.57.
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "42.57");
}

} // namespace
