// Registration of the application's visual proxy by its class record, and the matrix shapes
// use to map points.
#include "TestSupport.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZMatrix.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

// The DYNCREATE macros give the class a run-time record from which QZInit can make an instance,
// which requires a default constructor.
class CTestProxy : public CQZPVisualProxy {
    DECLARE_DYNCREATE(CTestProxy)
public:
    void Create(const int& on) override { m_nCreated = on; }
    CString GenerateDimText(int n) override
    {
        CString s;
        s.Format("%u Pixel", unsigned(n));
        return s;
    }
    // Holds -1 until Create is called, so the 1 expected below proves that QZInit called it.
    int m_nCreated = -1;
};
IMPLEMENT_DYNCREATE(CTestProxy, CQZPVisualProxy)

TEST(KorvaneProxy, QZInitCreatesTheRegisteredClassAndSwitchesGDIPlusOn)
{
    QZInit(RUNTIME_CLASS(CTestProxy), QZ_GUI_GDIPLUS);
    auto* p = dynamic_cast<CTestProxy*>(YJDraw());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nCreated, 1);
    EXPECT_EQ(YJDraw()->GenerateDimText(-1), "4294967295 Pixel");
    EXPECT_EQ(CQZPVisualProxy::GetInstance(), YJDraw());
    // A class that is no proxy is refused and the proxy stays.
    QZInit(RUNTIME_CLASS(CQZRectShape), QZ_GUI_GDIPLUS);
    EXPECT_EQ(YJDraw(), p);
    QZSetVisualProxy(nullptr);
    EXPECT_EQ(dynamic_cast<CTestProxy*>(YJDraw()), nullptr);
}

TEST(KorvaneProxy, ShapeMatrixTurnsAboutTheCentreAndBack)
{
    CQZRectShape s;
    s.Create(QZPRect(0, 0, 100, 40), "");
    EXPECT_TRUE(s.GetValidateMatrix().IsIdentity());
    // The angle is in tenths of a degree, so 900 is a quarter turn. About the centre (50, 20), the
    // point 50 to the right moves to 50 below it, (50, 70), since y grows downwards.
    s.RotateShape(900);
    const CQZMatrix m = s.GetValidateMatrix();
    POINT p{100, 20};  // middle of the right side
    m.ChangeValue(p);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 70);
    m.ChangeValueBack(p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 20);
}

TEST(KorvaneProxy, BitmapsOfferTheirPixelsAsADeviceIndependentBitmap)
{
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(QColor(10, 20, 30, 128));
    img.setPixelColor(0, 0, QColor(1, 2, 3));
    CQZBitmap bmp;
    bmp.SetImage(img);
    EXPECT_TRUE(bmp.HasAlpha());
    EXPECT_EQ(bmp.GetPixelColor(0, 0), RGB(1, 2, 3));
    const BITMAPINFO* info = bmp.GetDIBInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biWidth, 3);
    EXPECT_EQ(info->bmiHeader.biHeight, -2);  // top-down
    // Rows run from the top, so the first bytes belong to pixel (0, 0): blue 3, green 2, red 1.
    const BYTE* bits = static_cast<const BYTE*>(bmp.GetDIBBits());
    EXPECT_EQ(bits[0], 3);  // blue first
    EXPECT_EQ(bits[2], 1);
    EXPECT_NE(bmp.GetAlphaBitmap(), nullptr);
    // Stretching widens the bitmap data to 6, while GetWidthExt keeps reporting the original 3.
    EXPECT_TRUE(bmp.Stretch(6, 4));
    EXPECT_EQ(bmp.GetDIBInfo()->bmiHeader.biWidth, 6);
    EXPECT_EQ(bmp.GetWidthExt(), 3);
    EXPECT_FALSE(bmp.Stretch(0, 4));
    // A failed load does not keep the earlier picture: the bitmap is invalid afterwards.
    EXPECT_FALSE(bmp.LoadFromData(reinterpret_cast<const BYTE*>("not a picture"), 13));
    EXPECT_FALSE(bmp.IsValidate());
}
