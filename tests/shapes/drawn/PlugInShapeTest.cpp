// The plug-in library shape with real shared libraries built by the tests and copied into a
// temporary ExtendLib/ folder: every entry called as the shape's operations say, each instance
// with its own context (two shapes keep separate state; a copy loads the library again and its
// destruction leaves the original working), a library missing one entry released and never
// called, stored names reduced to their last component inside ExtendLib/, the template read
// from the library's resources, the resize the library asks for, and the record.
#include "GaugeTestSupport.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPVisualProxy.h"
#include "shapes/drawn/HMIPlugInShape.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using gaugetest::Px;
using gaugetest::Rgb;

namespace {

class PlugIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* f : {"TestShape.so", "TestShapeNoDbl.so"})
            ASSERT_TRUE(QFile::copy(QString(QM_TEST_PLUGIN_DIR "/") + f, dir.filePath(f))) << f;
        saved = gfxData.m_strPluginPath;
        gfxData.m_strPluginPath = CString(dir.path().toStdString());
        QZSetVisualProxy(new CQZPVisualProxy);
        // The test's own handle on the library, for its log (the same loaded library)
        probe.setFileName(dir.filePath("TestShape.so"));
        ASSERT_TRUE(probe.load()) << probe.errorString().toStdString();
        reset = reinterpret_cast<void (*)()>(probe.resolve("QZTestPluginReset"));
        log = reinterpret_cast<const char* (*)()>(probe.resolve("QZTestPluginLog"));
        live = reinterpret_cast<int (*)()>(probe.resolve("QZTestPluginLive"));
        ASSERT_TRUE(reset && log && live);
        reset();
    }
    void TearDown() override
    {
        probe.unload();
        gfxData.m_strPluginPath = saved;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        std::istringstream in(log());
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        reset();
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix)
    {
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    CHMIPlugInShape* Make(gaugetest::Screen& sc, const char* path, const QZPRect& rc, const char* caption)
    {
        auto* s = new CHMIPlugInShape;
        s->SetLibPath(path);
        s->Create(rc, caption);
        sc.model.InsertShape(s);
        return s;
    }
    QTemporaryDir dir;
    CString saved;
    QLibrary probe;
    void (*reset)() = nullptr;
    const char* (*log)() = nullptr;
    int (*live)() = nullptr;
};

TEST_F(PlugIn, EveryEntryIsCalledPerInstance)
{
    gaugetest::Screen sc;
    // A designer's Windows path: only its last component, from ExtendLib/, as a .so
    CHMIPlugInShape* a = Make(sc, "C:\\Temp\\TestShape.dll", QZPRect(20, 20, 100, 60), "Pump");
    ASSERT_TRUE(a->HasLibrary());
    auto calls = Take();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "InitCreate 1 canvas 0 'Pump' 20,20,100,60");
    EXPECT_EQ(calls[1], "GetResID 1");
    EXPECT_TRUE(Has(calls, "DoResize 1 "));
    EXPECT_EQ(a->GetObjectCaption(), "Pump");
    ASSERT_EQ(a->GetCompCount(), 2) << "the library's template";
    EXPECT_NE(a->FindShapeWithKey1("LAMP"), nullptr);
    EXPECT_EQ(a->GetDrawRect().left, 20);

    // Attached to a canvas: the library learns it (the screen's model is on the canvas)
    a->SetParentWnd(nullptr);
    a->SetParentWnd(&sc.canvas);
    EXPECT_TRUE(Has(Take(), "InitCreate 1 canvas 1 'Pump'"));

    CHMIPlugInShape* b = Make(sc, "TestShape.so", QZPRect(150, 20, 230, 60), "Fan");
    Take();
    a->SetCurrentValue(3.5);
    EXPECT_EQ(a->GetCurrentValue(), 3.5);
    b->SetCurrentValue(0);
    a->SetSecondValue(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetFirstValue 1 3.5", "SetFirstValue 2 0", "SetSecondValue 1 2"}));

    // Each draws by its own state: the first is on (green), the second off (red)
    sc.Paint();
    sc.image.save(QString::fromStdString(gaugetest::OutputDir() + "/plugin_shapes.png"));
    calls = Take();
    EXPECT_TRUE(Has(calls, "DoDraw 1 20,20,100,60 'Pump' size " + std::to_string(sizeof(QZPluginDrawParams))));
    EXPECT_TRUE(Has(calls, "DoDraw 2 150,20,230,60 'Fan'"));
    EXPECT_EQ(Px(sc.image, 30, 30), Rgb(RGB(0, 192, 0)));
    EXPECT_EQ(Px(sc.image, 160, 30), Rgb(RGB(255, 0, 0)));

    // Clicks, state, properties
    sc.canvas.OnLButtonDown(1, CPoint(30, 30));
    sc.canvas.OnLButtonUp(0, CPoint(31, 32));
    sc.canvas.OnLButtonDblClk(1, CPoint(33, 34));
    a->DoStateChange("Open");
    a->PutPropIntValue(4242, 9);  // the property bag reports the change
    a->OnCustomProperties();
    EXPECT_EQ(Take(), (std::vector<std::string>{"DoEventDown 1 1 30,30", "DoEventUp 1 0 31,32", "DoDblClick 1 1 33,34",
                                                 "DoStateChange 1 'Open'", "DoPropChange 1 4242 type 2",
                                                 "DoSetProp 1"}));

    // A copy loads the library once more and gets a context of its own; its destruction ends
    // only that context and gives back that one load
    auto* copy = static_cast<CHMIPlugInShape*>(a->Copy());
    ASSERT_TRUE(copy->HasLibrary());
    copy->SetParentWnd(&sc.canvas);
    copy->SetCurrentValue(1);
    EXPECT_EQ(live(), 3);
    copy->SetParentWnd(nullptr);
    copy->Release();
    calls = Take();
    EXPECT_TRUE(Has(calls, "InitCreate 3 canvas 1"));
    EXPECT_TRUE(Has(calls, "SetFirstValue 3 1"));
    EXPECT_TRUE(Has(calls, "Destroy 3"));
    EXPECT_EQ(live(), 2);
    sc.Paint();
    EXPECT_TRUE(Has(Take(), "DoDraw 1 "));
    EXPECT_EQ(Px(sc.image, 30, 30), Rgb(RGB(0, 192, 0))) << "the original keeps its state";

    // The entries the player never calls
    for (const char* name : {"GetPreviewID", "QZGetVersion", "QZSetTag1Value", "QZGetLinkTags", "QZGetInputValue"})
        EXPECT_FALSE(Has(calls, name)) << name;

    // Destroying the screen's shapes ends their contexts
    sc.model.ResetContent();
    EXPECT_EQ(live(), 0);
}

TEST_F(PlugIn, LibraryMissingAnEntryIsReleasedAndNeverCalled)
{
    gaugetest::Screen sc;
    CHMIPlugInShape* s = Make(sc, "TestShapeNoDbl.dll", QZPRect(20, 20, 100, 60), "Pump");
    EXPECT_FALSE(s->HasLibrary());
    EXPECT_EQ(s->GetCompCount(), 0);
    s->SetCurrentValue(1);
    sc.Paint();
    QLibrary other(dir.filePath("TestShapeNoDbl.so"));
    ASSERT_TRUE(other.load());
    auto otherLog = reinterpret_cast<const char* (*)()>(other.resolve("QZTestPluginLog"));
    ASSERT_NE(otherLog, nullptr);
    EXPECT_STREQ(otherLog(), "") << "no entry of it was called";
    other.unload();
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(PlugIn, StoredNamesLoadOnlyFromTheFolder)
{
    const struct {
        const char* path;
        bool loads;
    } rows[] = {
        {"TestShape.dll", true},     {"C:\\Any\\Where\\TestShape.dll", true}, {"/usr/lib/TestShape.so", true},
        {"..\\TestShape.dll", false}, {"sub/../TestShape.dll", false},         {"", false},
        {"Missing.dll", false},
    };
    for (const auto& r : rows) {
        CHMIPlugInShape s;
        s.SetLibPath(r.path);
        std::unique_ptr<CObject> o(gaugetest::LoadObject(gaugetest::SaveObject(&s)));
        auto* l = static_cast<CHMIPlugInShape*>(o.get());
        EXPECT_EQ(bool(l->HasLibrary()), r.loads) << r.path;
        EXPECT_EQ(l->GetLibPath(), r.path) << r.path << ": the name is kept as stored";
    }
    // No default library: a shape made without a name has none
    CHMIPlugInShape none;
    none.Create(QZPRect(0, 0, 50, 50), "");
    EXPECT_FALSE(none.HasLibrary());
    EXPECT_TRUE(Take().empty());
}

TEST_F(PlugIn, ResizeTheLibraryAsksForAndTheRecord)
{
    gaugetest::Screen sc;
    CHMIPlugInShape* s = Make(sc, "TestShape.dll", QZPRect(10, 100, 50, 140), "Narrow");
    s->UpdatePosition();
    EXPECT_EQ(s->GetDrawRect().Width(), 60) << "widened by the library";
    CHMIPlugInShape* w = Make(sc, "TestShape.dll", QZPRect(100, 100, 200, 140), "Wide");
    EXPECT_EQ(w->GetDrawRect(), QZPRect(100, 100, 200, 140)) << "a rectangle the library leaves stands";

    // Through the screen stream: the sub-shapes stored, the library loaded again, no
    // InitCreate until the shape is on a canvas; a second save is byte-identical
    const auto bytes = gaugetest::SaveModel(sc.model);
    Take();
    CQZDataModel back;
    gaugetest::LoadModel(back, bytes);
    ASSERT_EQ(back.GetShapes().size(), 2u);
    auto* l = dynamic_cast<CHMIPlugInShape*>(back.GetShapes()[0]);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->HasLibrary());
    EXPECT_EQ(l->GetCompCount(), 2);
    EXPECT_FALSE(Has(Take(), "InitCreate"));
    EXPECT_EQ(gaugetest::SaveModel(back), bytes);
}

}  // namespace
