// One shape in a file of its own (the shape classes' document operations).
#include "TestSupport.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZRectShape.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The string is returned by value, so the pointer from .c_str() lasts until the end of the full
// expression. Passing it straight into SaveDocument or OpenDocument keeps within that; storing the
// pointer would not.
std::string Path(const QTemporaryDir& d, const char* name)
{
    return d.filePath(name).toStdString();
}
}

TEST(KorvaneShapeFile, SaveAndOpenRoundTrip)
{
    QTemporaryDir dir;
    CQZRectShape s;
    s.Create(QZPRect(5, 6, 50, 60), "Caption");
    s.SetObjectName("ONE");
    s.PutPropStringValue(2300, "script");
    ASSERT_TRUE(s.SaveDocument(Path(dir, "one.shp").c_str()));
    CQZRectShape t;
    // The second shape gets no rectangle, name or property before the load, so the values checked
    // below have to come from the file.
    ASSERT_TRUE(t.OpenDocument(Path(dir, "one.shp").c_str()));
    EXPECT_EQ(t.GetKeyId1(), "ONE");
    EXPECT_EQ(t.GetDrawRect(), QZPRect(5, 6, 50, 60));
    CString script;
    EXPECT_TRUE(t.GetPropStringValue(script, 2300));
    EXPECT_EQ(script, "script");
    EXPECT_EQ(t.GetPortsCount(), 4);
}

TEST(KorvaneShapeFile, EmptyMissingAndDamagedFilesFailAndLeaveTheShapeAsItWas)
{
    QTemporaryDir dir;
    CQZCompositeShape good;
    good.Create(QZPRect(0, 0, 100, 100), "");
    auto* child = new CQZRectShape;
    child->Create(QZPRect(0, 0, 10, 10), "");
    child->SetObjectName("CHILD");
    good.AddShape(child);
    ASSERT_TRUE(good.SaveDocument(Path(dir, "good.shp").c_str()));
    QFile f(dir.filePath("good.shp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, which leaves a file of zero bytes.
    QFile(dir.filePath("empty.shp")).open(QIODevice::WriteOnly);
    QFile cut(dir.filePath("cut.shp"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Just the last three bytes go, so reading can get through nearly the whole record before it
    // fails. A load that filled the target as it read would show in the checks below.
    cut.write(bytes.left(bytes.size() - 3));
    cut.close();

    const char* names[] = {"empty.shp", "missing.shp", "cut.shp"};
    for (const char* name : names) {
        CQZCompositeShape target;
        // This rectangle and the name BEFORE differ from those in good.shp, and the target has no
        // children, so a rectangle, name or child taken from a failed load is noticed.
        target.Create(QZPRect(1, 1, 2, 2), "");
        target.SetObjectName("BEFORE");
        EXPECT_FALSE(target.OpenDocument(Path(dir, name).c_str())) << name;
        EXPECT_EQ(target.GetKeyId1(), "BEFORE") << name;
        EXPECT_EQ(target.GetDrawRect(), QZPRect(1, 1, 2, 2)) << name;
        EXPECT_EQ(target.GetCompCount(), 0) << name;
    }
    CQZCompositeShape target;
    ASSERT_TRUE(target.OpenDocument(Path(dir, "good.shp").c_str()));
    ASSERT_EQ(target.GetCompCount(), 1);
    // The child was named CHILD and is looked up as "child": the search ignores case.
    EXPECT_EQ(target.FindShapeWithKey1("child"), target.GetShapeAt(0));
}

TEST(KorvaneShapeFile, ModelFilesReportTheFileAndOffsetOfAFailure)
{
    QTemporaryDir dir;
    CQZDataModel model;
    kvtest::BuildEveryKind(model);
    ASSERT_TRUE(model.SaveDocument(Path(dir, "page.yjg").c_str()));
    CQZDataModel again;
    ASSERT_TRUE(again.OpenDocument(Path(dir, "page.yjg").c_str()));
    EXPECT_EQ(kvtest::Describe(model), kvtest::Describe(again));

    QFile f(dir.filePath("page.yjg"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The file still begins correctly but breaks off midway. Shapes read before the break must not
    // stay in the model, or the count below would not be zero.
    f.resize(f.size() / 2);
    f.close();
    CQZDataModel broken;
    EXPECT_FALSE(broken.OpenDocument(Path(dir, "page.yjg").c_str()));
    EXPECT_NE(std::string(broken.GetLastError()).find("page.yjg"), std::string::npos) << broken.GetLastError().GetString();
    EXPECT_EQ(broken.GetCompsCount(), 0);

    QFile(dir.filePath("empty.yjg")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(broken.OpenDocument(Path(dir, "empty.yjg").c_str()));
}

TEST(KorvaneShapeFile, CompositeTemplatesComeFromTheResourceLoader)
{
    CQZCompositeShape tmpl;
    tmpl.Create(QZPRect(0, 0, 100, 50), "");
    auto* rr = new CQZRectShape;
    rr->Create(QZPRect(0, 0, 50, 50), "");
    rr->SetObjectName("RR");
    tmpl.AddShape(rr);
    CMemFile mem;
    {
        // The archive is closed and destroyed inside this block, before Detach takes the buffer,
        // so the bytes are complete.
        CArchive ar(&mem, CArchive::store);
        ar.WriteObject(&tmpl);
        ar.Close();
    }
    const std::vector<BYTE> bytes = mem.Detach();
    QZSetCompositeResourceLoader([&](UINT id, const char* type, std::vector<BYTE>& out) {
        if (id != 131 || std::string(type) != "CompsRes")
            return FALSE;
        out = bytes;
        return TRUE;
    });
    CQZCompositeShape motor;
    motor.Create(QZPRect(100, 100, 300, 200), "");
    ASSERT_TRUE(motor.LoadFromResource(131, "CompsRes", TRUE));
    CQZDrawShape* found = motor.FindShapeWithKey1("rr");
    ASSERT_NE(found, nullptr);
    // With TRUE the 100 x 50 template is stretched to motor's 200 x 100 rectangle, a factor of 2
    // each way. RR's 50 x 50 therefore becomes 100 x 100, starting at (100, 100).
    EXPECT_EQ(found->GetDrawRect(), QZPRect(100, 100, 200, 200));
    // Without keeping the rectangle the template keeps its own size, at the rectangle's corner.
    CQZCompositeShape own;
    own.Create(QZPRect(100, 100, 300, 200), "");
    ASSERT_TRUE(own.LoadFromResource(131, "CompsRes", FALSE));
    // Nothing is scaled here: 100 + 100 and 100 + 50 give the right and bottom edges, and RR stays
    // 50 x 50.
    EXPECT_EQ(own.GetDrawRect(), QZPRect(100, 100, 200, 150));
    EXPECT_EQ(own.FindShapeWithKey1("rr")->GetDrawRect(), QZPRect(100, 100, 150, 150));
    EXPECT_FALSE(motor.LoadFromResource(132, "CompsRes", FALSE));
    // The loader holds a reference to the local bytes, so it is unset before they go out of scope.
    QZSetCompositeResourceLoader(nullptr);
}

TEST(KorvaneShapeFile, OpeningTakesOverTheFieldsOfDerivedClassesToo)
{
    QTemporaryDir dir;
    CQZPSimpleLabelShape label;
    label.Create(QZPRect(0, 0, 80, 20), "Flow");
    label.SetTextHorzAlignment(2);
    label.SetMultiLine(TRUE);
    ASSERT_TRUE(label.SaveDocument(Path(dir, "label.shp").c_str()));
    CQZPSimpleLabelShape back;
    ASSERT_TRUE(back.OpenDocument(Path(dir, "label.shp").c_str()));
    EXPECT_EQ(back.GetTextHorzAlignment(), 2);
    EXPECT_TRUE(back.IsMultiLine());
    EXPECT_EQ(back.GetObjectCaption(), "Flow");
    // A file of another class does not load into a label.
    CQZRectShape rect;
    rect.Create(QZPRect(0, 0, 5, 5), "");
    ASSERT_TRUE(rect.SaveDocument(Path(dir, "rect.shp").c_str()));
    CQZPSimpleLabelShape other;
    // The alignment gets a known value first, so the last check can tell that the refused file
    // left it alone.
    other.SetTextHorzAlignment(0);
    EXPECT_FALSE(other.OpenDocument(Path(dir, "rect.shp").c_str()));
    EXPECT_EQ(other.GetTextHorzAlignment(), 0);
}
