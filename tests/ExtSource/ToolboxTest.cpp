// The registered toolbox proxies: class records, services and default properties.
#include "ExtSource/render/NewVisualProxy.h"
#include "Support.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPropBag.h"
#include "korvane/value/QZ_VALUE.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Toolbox, RegisteredByClassRecordTheLibraryDrawsThroughTheGdiPlusProxy)
{
    EXPECT_STREQ(RUNTIME_CLASS(CNewVisualProxy)->m_lpszClassName, "CNewVisualProxy");
    EXPECT_STREQ(RUNTIME_CLASS(CNewVisualProxy2)->m_lpszClassName, "CNewVisualProxy2");
    EXPECT_STREQ(RUNTIME_CLASS(CQZPGDIPlusProxy)->m_lpszClassName, "CQZPGDIPlusProxy");
    EXPECT_TRUE(RUNTIME_CLASS(CNewVisualProxy)->IsDerivedFrom(RUNTIME_CLASS(CQZPGDIPlusProxy)));
    EXPECT_TRUE(RUNTIME_CLASS(CNewVisualProxy2)->IsDerivedFrom(RUNTIME_CLASS(CQZPVisualProxy)));
    EXPECT_FALSE(RUNTIME_CLASS(CNewVisualProxy2)->IsDerivedFrom(RUNTIME_CLASS(CQZPGDIPlusProxy)));

    QZInit(RUNTIME_CLASS(CNewVisualProxy), QZ_GUI_GDIPLUS);
    CQZPVisualProxy* proxy = YJDraw();
    ASSERT_TRUE(proxy->IsKindOf(RUNTIME_CLASS(CNewVisualProxy)));
    EXPECT_TRUE(proxy->IsGDIPlus());
    EXPECT_TRUE(proxy->GetGDIPlus()) << "QZInit switches GDI+ on for GUI type 1";
    EXPECT_EQ(static_cast<CQZPGDIPlusProxy*>(proxy)->GetProxyAlpha(), 255);

    // A shape drawn through the registered proxy comes out anti-aliased.
    gfxData.m_bGDIPlus = TRUE;
    proxytest::Canvas canvas;
    CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
    canvas.dc->SelectObject(&pen);
    proxy->FillEllipse(canvas.dc.get(), QZPRect(40, 40, 160, 160), RGB(0, 128, 0), 0, 1, nullptr);
    canvas.Save("toolbox_registered_ellipse");
    int grey = 0;
    for (int x = 30; x < 100; ++x) {
        const QColor c = canvas.At(x, 50);
        grey += c != QColor(Qt::black) && c != QColor(Qt::white) && c != QColor(0, 128, 0);
    }
    EXPECT_GT(grey, 0);
    QZSetVisualProxy(nullptr);

    std::unique_ptr<CObject> twin(RUNTIME_CLASS(CNewVisualProxy2)->CreateObject());
    ASSERT_NE(twin, nullptr);
    EXPECT_FALSE(static_cast<CQZPVisualProxy*>(twin.get())->IsGDIPlus());
}

TEST(Toolbox, DimensionTextIsUnsignedPixels)
{
    CNewVisualProxy a;
    CNewVisualProxy2 b;
    const std::pair<int, const char*> rows[] = {{25, "25 Pixel"}, {0, "0 Pixel"}, {-1, "4294967295 Pixel"}};
    for (const auto& [v, text] : rows) {
        EXPECT_STREQ(a.GenerateDimText(v).GetString(), text);
        EXPECT_STREQ(b.GenerateDimText(v).GetString(), text);
    }
}

TEST(Toolbox, DefaultPropertiesAreTheTwentyThreeRecordsInOrder)
{
    struct Row {
        int id;
        int type;
        int value;
    };
    const Row rows[] = {{2127, 1, 0}, {2180, 0, 0}, {2181, 1, 0}, {2182, 2, 0}, {2183, 2, 3600}, {2304, 0, 0},
                        {2303, 1, 0}, {2184, 2, 8}, {2185, 1, 0}, {2191, 1, 0}, {2192, 1, 0},    {2193, 1, 0},
                        {2194, 1, 0}, {2195, 1, 0}, {2196, 1, 0}, {2197, 1, 0}, {2198, 1, 0},    {2199, 1, 0},
                        {2200, 1, 0}, {2201, 1, 0}, {2300, 1, 0}, {2301, 1, 0}, {2302, 1, 0}};
    CNewVisualProxy a;
    CNewVisualProxy2 b;
    for (CQZPVisualProxy* p : {static_cast<CQZPVisualProxy*>(&a), static_cast<CQZPVisualProxy*>(&b)}) {
        QZPCustPropArray props;
        p->DoInitDefaultProp(props);
        ASSERT_EQ(props.size(), std::size(rows));
        for (size_t i = 0; i < props.size(); ++i) {
            EXPECT_EQ(props[i].nID, rows[i].id) << i;
            EXPECT_EQ(QZValueType(props[i].value), rows[i].type) << rows[i].id;
            if (rows[i].type == 1) {
                CString s("x");
                EXPECT_TRUE(QZValueAsString(props[i].value, s));
                EXPECT_TRUE(s.IsEmpty()) << rows[i].id;
            } else {
                double d = -1;
                EXPECT_TRUE(QZValueAsDouble(props[i].value, d));
                EXPECT_EQ(d, rows[i].value) << rows[i].id;
            }
        }
    }
}

TEST(Toolbox, PreviewBitmapsComeFromShapePlugins)
{
    const CString savedPath = gfxData.m_strPluginPath;
    gfxData.m_strPluginPath = QM_TEST_PLUGIN_DIR;
    CQZBitmap untouched;
    struct Row {
        const char* name;
        BOOL result;
        bool loaded;
    };
    const Row rows[] = {{"", TRUE, false},
                        {"Shapes.dl", TRUE, false},
                        {"Shapes.bmp", TRUE, false},
                        {"Missing.dll", TRUE, false},
                        {"../PreviewShapes.dll", TRUE, false},
                        {"NoPreview.DLL", FALSE, false},
                        {"PreviewShapes.dll", TRUE, true},
                        {"previewshapes.DLL", TRUE, true}};
    CNewVisualProxy proxy;
    for (const Row& r : rows) {
        CQZBitmap bmp;
        EXPECT_EQ(proxy.GetBitmap(r.name, bmp, 0, 0, 0), r.result) << r.name;
        EXPECT_EQ(bool(bmp.IsValidate()), r.loaded) << r.name;
        if (r.loaded) {
            // Resource 101 (0x10065 less its high bits): 16 x 12, blue left, yellow right.
            EXPECT_EQ(bmp.GetWidth(), 16);
            EXPECT_EQ(bmp.GetHeight(), 12);
            EXPECT_EQ(bmp.GetPixelColor(2, 2), RGB(0, 128, 255));
            EXPECT_EQ(bmp.GetPixelColor(12, 2), RGB(255, 200, 0));
        }
    }
    gfxData.m_strPluginPath = savedPath;
}

TEST(Toolbox, OtherServicesAreTheLibrarys)
{
    CNewVisualProxy a;
    CQZPVisualProxy base;
    QZPPortScaleArray mine, theirs;
    a.GenerateDefaultPorts(&mine, 0);
    base.GenerateDefaultPorts(&theirs, 0);
    ASSERT_EQ(mine.size(), theirs.size());
    for (size_t i = 0; i < mine.size(); ++i)
        EXPECT_TRUE(mine[i].dx == theirs[i].dx && mine[i].dy == theirs[i].dy);
    CString tip = "tip", baseTip = "tip";
    a.DoGenAddiToolTips(tip, 3);
    base.DoGenAddiToolTips(baseTip, 3);
    EXPECT_EQ(tip, baseTip);
}

}  // namespace
