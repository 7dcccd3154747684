// The composite templates as the symbol shapes meet them: through the player's resource lookup
// handed to the diagram library, with the parts each shape looks for and the template's size.
#include "korvane/QZCompositeShape.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "platform/win/Res.h"

#include <QDir>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Which finder of the composite Find calls for a part. A shape may look one part up by key and
// another by name or caption, so the kind is kept with each text.
enum class By { Key, Name, Caption };

struct Part {
    By by;
    const char* text;
};

// One row for each template. The parts must be found and must lie inside the size; the captions
// are only checked to exist, and only on the stored composite.
struct TemplateCase {
    UINT id;
    const char* name;     // the object name of the stored composite
    int cx, cy;           // its size
    std::vector<Part> parts;
    std::vector<const char*> captions;  // captions some part carries
};

// The table is built at the first call and then shared by the tests. The tool test compares its
// row count with the number of files written, so a new template needs a row here as well.
const std::vector<TemplateCase>& Cases()
{
    static const std::vector<TemplateCase> cases = {
        {101, "tank", 120, 170, {{By::Name, "RR"}}, {}},
        {131, "tank_picture", 100, 150, {{By::Caption, "KEDU"}, {By::Caption, "MARK"}}, {"KEDU", "MARK"}},
        {132, "conveyor", 170, 40, {{By::Name, "BAND"}, {By::Name, "MOTOR"}}, {}},
        {133, "switch_01", 40, 40, {{By::Key, "Key_On"}, {By::Key, "Key_Off"}}, {}},
        {134, "NEW_SWITCH", 60, 80,
         {{By::Key, "S_ON"}, {By::Key, "S_OFF"}, {By::Key, "SHOW_BAR"}, {By::Key, "CLICK_AREA"}}, {"ON", "OFF"}},
        {135, "switch_2", 40, 60, {{By::Key, "S_ON"}, {By::Key, "S_OFF"}}, {}},
        {136, "contact", 34, 42, {{By::Key, "S_ON"}, {By::Key, "S_OFF"}}, {}},
    };
    return cases;
}

// A null result is what the tests take as a missing part. The last return is reached only for a
// value outside the enum.
CQZDrawShape* Find(const CQZCompositeShape& c, const Part& p)
{
    switch (p.by) {
    case By::Key: return c.FindShapeWithKey1(p.text);
    case By::Name: return c.FindShapeWithName(p.text);
    case By::Caption: return c.FindShapeWithCaption(p.text);
    }
    return nullptr;
}

// The stored composite itself, name and all (a loaded composite takes only its parts).
std::unique_ptr<CQZCompositeShape> ReadStored(const std::vector<BYTE>& bytes)
{
    // CMemFile is given a writable pointer, hence the cast; the archive is opened for loading, so
    // the bytes are only read. They must outlive the archive, as nothing is copied here.
    CMemFile mem(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    // The class asked for here is what makes the static_cast below fit. The caller owns the object
    // through the unique_ptr.
    auto* obj = ar.ReadObject(RUNTIME_CLASS(CQZCompositeShape));
    ar.Close();
    return std::unique_ptr<CQZCompositeShape>(static_cast<CQZCompositeShape*>(obj));
}

// The loader is global to the diagram library. The destructor takes it out even when a failed
// ASSERT leaves the test early, so no test hands its loader on to the next.
struct LoaderScope {
    LoaderScope() { QZSetCompositeResourceLoader(&res::CompositeTemplate); }
    ~LoaderScope() { QZSetCompositeResourceLoader(nullptr); }
};

}  // namespace

TEST(CompositeTemplates, EachHoldsThePartsItsShapeLooksForAtItsSize)
{
    for (const TemplateCase& t : Cases()) {
        SCOPED_TRACE(t.id);
        std::vector<BYTE> bytes;
        ASSERT_TRUE(res::CompositeTemplate(t.id, "CompsRes", bytes));
        std::unique_ptr<CQZCompositeShape> stored = ReadStored(bytes);
        ASSERT_TRUE(stored);
        EXPECT_EQ(std::string(stored->GetObjectName()), t.name);
        const QZPRect rc = stored->GetDrawRect();
        EXPECT_EQ(rc.left, 0);
        EXPECT_EQ(rc.top, 0);
        EXPECT_EQ(rc.Width(), t.cx);
        EXPECT_EQ(rc.Height(), t.cy);
        for (const Part& p : t.parts) {
            CQZDrawShape* part = Find(*stored, p);
            ASSERT_NE(part, nullptr) << p.text;
            // The union equals the template's rectangle only if the part adds nothing to it. In
            // the 120 wide tank, a part reaching to x = 121 would widen the union and fail.
            EXPECT_TRUE(rc.Union(part->GetDrawRect()) == rc) << p.text << " lies outside the template";
        }
        for (const char* caption : t.captions)
            EXPECT_NE(stored->FindShapeWithCaption(caption), nullptr) << caption;
    }
}

TEST(CompositeTemplates, AShapeLoadsThemByIdAtItsOwnSizeOrFitted)
{
    LoaderScope loader;
    for (const TemplateCase& t : Cases()) {
        SCOPED_TRACE(t.id);
        CQZCompositeShape own;
        // The 10 by 10 size is there to be replaced: with FALSE the load keeps the top left corner
        // and takes the template's size. For 132 the result is (300, 200, 470, 240).
        own.Create(QZPRect(300, 200, 310, 210), "");
        ASSERT_TRUE(own.LoadFromResource(t.id, "CompsRes", FALSE)) << own.GetLoadError().GetString();
        EXPECT_EQ(own.GetSnapRect(), QZPRect(300, 200, 300 + t.cx, 200 + t.cy));
        for (const Part& p : t.parts)
            EXPECT_NE(Find(own, p), nullptr) << p.text;

        CQZCompositeShape fitted;
        // With TRUE the shape keeps its rectangle and the template is stretched into it. For 136,
        // stored as 34 by 42, that is 68 by 84.
        fitted.Create(QZPRect(0, 0, 2 * t.cx, 2 * t.cy), "");
        ASSERT_TRUE(fitted.LoadFromResource(t.id, "CompsRes", TRUE));
        EXPECT_EQ(fitted.GetSnapRect(), QZPRect(0, 0, 2 * t.cx, 2 * t.cy));
    }
}

TEST(CompositeTemplates, UnknownIdsAndTypesAndDamagedBytesLeaveTheCompositeEmpty)
{
    LoaderScope loader;
    struct Miss {
        UINT id;
        const char* type;
    };
    // 130 and 137 lie just outside the run 131 to 136. 131 does exist, but under "CompsRes", so
    // asking for it as "Bitmap" must miss too.
    for (const Miss& m : {Miss{130, "CompsRes"}, Miss{137, "CompsRes"}, Miss{131, "Bitmap"}}) {
        CQZCompositeShape c;
        c.Create(QZPRect(0, 0, 50, 50), "");
        EXPECT_FALSE(c.LoadFromResource(m.id, m.type, FALSE));
        EXPECT_EQ(c.GetCompCount(), 0);
        EXPECT_NE(std::string(c.GetLoadError()).find(std::to_string(m.id)), std::string::npos);
    }

    std::vector<BYTE> good;
    ASSERT_TRUE(res::CompositeTemplate(134, "CompsRes", good));
    // Cut after three bytes, in the middle, and one byte before the end. In the last case nearly
    // all parts can be read, and still none may stay in the composite.
    for (size_t cut : {size_t(3), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<BYTE> damaged(good.begin(), good.begin() + std::ptrdiff_t(cut));
        // The loader reports success for 134, so the failure has to come from reading the bytes,
        // which is why the message must name an offset. It holds a reference to this round's
        // bytes; the next round replaces it before loading, and LoaderScope removes the last one.
        QZSetCompositeResourceLoader([&](UINT id, const char*, std::vector<BYTE>& out) {
            out = damaged;
            return id == 134 ? TRUE : FALSE;
        });
        CQZCompositeShape c;
        c.Create(QZPRect(0, 0, 50, 50), "");
        EXPECT_FALSE(c.LoadFromResource(134, "CompsRes", FALSE));
        EXPECT_EQ(c.GetCompCount(), 0);
        const std::string why = c.GetLoadError().GetString();
        EXPECT_NE(why.find("134"), std::string::npos) << why;
        EXPECT_NE(why.find("offset"), std::string::npos) << why;
    }
}

TEST(CompositeTemplates, TheStoredBytesAreWhatTheToolWritesNow)
{
    // Without QM_BINARY_DIR the path starts at "/tools" and the check below stops the test.
    const QString tool = qEnvironmentVariable("QM_BINARY_DIR") + "/tools/template-builder/template-builder";
    ASSERT_TRUE(QFile::exists(tool)) << tool.toStdString();
    QTemporaryDir dir;
    QProcess run;
    run.start(tool, {dir.path()});
    // Also false when the tool could not be started, so the exit code below belongs to a finished
    // run.
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    for (const TemplateCase& t : Cases()) {
        SCOPED_TRACE(t.id);
        QFile made(dir.filePath(QString::number(t.id) + ".qzc"));
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        const QByteArray fresh = made.readAll();
        std::vector<BYTE> stored;
        ASSERT_TRUE(res::CompositeTemplate(t.id, "CompsRes", stored));
        EXPECT_TRUE(fresh == QByteArray(reinterpret_cast<const char*>(stored.data()), qsizetype(stored.size())))
            << "src/res/comps is out of date: run tools/template-builder and tools/res/make_qrc.py";
    }
    // Each case had its file above, so equal counts mean the tool writes no template that the
    // table leaves out.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(Cases().size()));
}

TEST(CompositeTemplates, DrawnSideBySide)
{
    LoaderScope loader;
    // Room for the whole row: the seven widths add up to 564, with six gaps of 16 and a start at
    // 10 the last one ends at 670. The tallest ends at 10 + 170 = 180.
    QImage image(760, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the device context before the image is saved and its pixel is read.
        CDC dc(&image);
        int x = 10;
        for (const TemplateCase& t : Cases()) {
            CQZCompositeShape c;
            c.Create(QZPRect(x, 10, x + 1, 11), "");
            ASSERT_TRUE(c.LoadFromResource(t.id, "CompsRes", FALSE));
            c.OnDraw(&dc);
            x += t.cx + 16;
        }
    }
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    image.save(QStringLiteral(QM_TEST_OUTPUT_DIR "/templates.png"));
    // The tank's rotor, orange, at its place in the first picture.
    EXPECT_EQ(QColor(image.pixel(10 + 40, 10 + 110)), QColor(255, 170, 0));
}
