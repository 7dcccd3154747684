// The toolbox: page files through their reader (round trips, and damaged files refused with the
// page left as it was), the list item record, and the multi-page window drawn offscreen and
// driven by clicks on its title bars.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZListItemObj.h"
#include "korvane/QZRectShape.h"
#include "korvane/toolbox/QZMultiToolBoxWnd.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
// Builds a composite with one coloured rectangle that fills it. The key id lets a test recognise
// the template after loading, and the child's colour lets it find the picture in a grabbed image.
CQZCompositeShape* Template(const char* key, COLORREF cr)
{
    auto* comp = new CQZCompositeShape;
    comp->Create(QZPRect(0, 0, 40, 40), key);
    comp->SetKeyId1(key);
    auto* r = new CQZRectShape;
    r->Create(QZPRect(0, 0, 40, 40), "");
    r->SetBkColor(cr);
    comp->AddShape(r);
    return comp;
}

// A page of three items: two templates and one without a shape.
void FillPage(CQZToolBoxPage& page, const char* caption)
{
    // The items differ on purpose: the first has an image index, the second leaves it at the
    // default, and the third has no shape, so a round trip covers a null template too.
    page.SetObjectCaption(caption);
    page.AddItem("Pump", Template("PUMP", RGB(220, 0, 0)), 3);
    page.AddItem("Valve", Template("VALVE", RGB(0, 0, 220)));
    page.AddItem("Empty", nullptr);
}

// The archive is closed before Detach because it buffers its output; bytes still in the buffer
// would be missing from the result.
std::vector<BYTE> PageBytes(CQZToolBoxPage& page)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    page.Serialize(ar);
    ar.Close();
    return mem.Detach();
}

// Opening for writing truncates, so one name can serve several cases in turn. The QFile closes
// when the function returns, which puts the bytes on disk before the caller opens the path.
std::string Write(const QTemporaryDir& dir, const char* name, const std::vector<BYTE>& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path.toStdString();
}

std::vector<BYTE> ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    const QByteArray b = f.readAll();
    return std::vector<BYTE>(b.begin(), b.end());
}
}

TEST(KorvaneToolBoxPage, APageFileRoundTripsByteForByte)
{
    QTemporaryDir dir;
    CQZToolBoxPage page;
    FillPage(page, "Plant");
    const std::string first = dir.filePath("plant.tbx").toStdString();
    ASSERT_TRUE(page.SaveDocument(first.c_str()));
    CQZToolBoxPage back;
    ASSERT_TRUE(back.OpenDocument(first.c_str())) << back.GetLastError().GetString();
    EXPECT_EQ(back.GetObjectCaption(), "Plant");
    const CQZToolBoxItemSet& items = back.GetItemList();
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_EQ(items.GetAt(0)->GetName(), "Pump");
    EXPECT_EQ(items.GetAt(0)->GetImage(), 3);
    ASSERT_NE(items.GetAt(0)->GetShape(), nullptr);
    EXPECT_EQ(items.GetAt(0)->GetShape()->GetKeyId1(), "PUMP");
    EXPECT_EQ(items.GetAt(0)->GetShape()->GetCompCount(), 1);
    EXPECT_EQ(items.GetAt(1)->GetShape()->GetShapeAt(0)->GetBkColor(), RGB(0, 0, 220));
    EXPECT_EQ(items.GetAt(2)->GetShape(), nullptr);
    // An index one past the last item gives null rather than a failure.
    EXPECT_EQ(items.GetAt(3), nullptr);
    const std::string second = dir.filePath("again.tbx").toStdString();
    ASSERT_TRUE(back.SaveDocument(second.c_str()));
    // Saving the loaded page again and comparing whole files also covers the fields that have no
    // check of their own above.
    EXPECT_EQ(ReadAll(first), ReadAll(second));
}

TEST(KorvaneToolBoxPage, ADamagedPageFileIsRefusedAndThePageKeepsWhatItHeld)
{
    QTemporaryDir dir;
    CQZToolBoxPage source;
    FillPage(source, "Plant");
    const std::vector<BYTE> good = PageBytes(source);
    // Works on a fresh copy of the good bytes, so the cases don't add up. It overwrites four
    // bytes: offset 0 holds the mark and offset 4 the version.
    auto patched = [&](size_t at, int v) {
        std::vector<BYTE> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // A page whose template is a plain rectangle, not a composite.
    CQZToolBoxPage wrongKind;
    wrongKind.SetObjectCaption("x");
    std::vector<BYTE> rect;
    {
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        // Writes the page layout by hand: mark, version, caption and item count, then the item's
        // name, its image index and its object. It must keep step with what the page's reader
        // expects, or the case would be refused for some other reason than the plain rectangle.
        ar << DWORD(0x42545A51) << 48 << CString("x");
        ar.WriteCount(1);
        ar << CString("r") << 0;
        CQZRectShape r;
        ar.WriteObject(&r);
        ar.Close();
        rect = mem.Detach();
    }
    // Back references where a new shape belongs: the first template holding itself as its child
    // (object 2 is the first template; its class is 1), and the second item naming the first
    // item's template.
    auto find = [&](const char* text) {
        // Finds the first match, and case matters: "Valve" is the item's name, while its
        // template's key is "VALVE".
        const auto at = std::search(good.begin(), good.end(), text, text + std::strlen(text));
        EXPECT_NE(at, good.end()) << text;
        return size_t(at - good.begin());
    };
    // Keeps the bytes before the object's tag and ends the file with the two-byte tag 2, low byte
    // first. Nothing follows it, so the reader has to object to the reference itself; running on
    // would give an end-of-file message instead of the expected text.
    auto backRefAt = [&](size_t tagAt) {
        std::vector<BYTE> b(good.begin(), good.begin() + long(tagAt));
        b.push_back(0x02);
        b.push_back(0x00);
        return b;
    };
    // A class seen for the first time is stored as a two-byte new-class tag, a two-byte schema and
    // a two-byte name length, followed by the name. Six bytes before the name is therefore where
    // the child's tag starts.
    const std::vector<BYTE> holdsItself = backRefAt(find("CQZRectShape") - 6);
    // Skips the five letters of the name and the four-byte image index to reach the tag of the
    // second item's template.
    const std::vector<BYTE> namesTheFirst = backRefAt(find("Valve") + 5 + 4);
    std::vector<BYTE> manyItems = good;
    // caption "Plant" (1 + 5 bytes) after mark and version: the count is at 14
    manyItems[14] = 0xF0;
    // The low byte comes first, so F0 7F reads as 0x7FF0, or 32752 items, far more than the
    // remaining bytes could hold.
    manyItems[15] = 0x7F;
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        // An empty string is found in every text, so the cases that leave it empty check the
        // refusal but not the wording.
        const char* expect;  // in the failure's text
    } cases[] = {
        {"not a page file", patched(0, 0x12345678), "QZTB"},
        {"a later version", patched(4, 49), "version"},
        {"more items than bytes left", manyItems, "offset 14"},
        {"cut short", std::vector<BYTE>(good.begin(), good.begin() + long(good.size()) - 5), ""},
        {"a template that is no composite", rect, ""},
        {"a template holding itself", holdsItself, "a new child shape, found a shape read before"},
        {"a template named twice", namesTheFirst, "a new template, found a shape read before"},
        {"an empty file", {}, "empty"},
    };
    for (const Case& c : cases) {
        CQZToolBoxPage page;
        // A new page for each case, with a caption that none of the files holds. The good file
        // also has three items, so the count alone could not tell the old content from a loaded
        // one; the caption can.
        FillPage(page, "Kept");
        const std::string path = Write(dir, "bad.tbx", c.bytes);
        EXPECT_FALSE(page.OpenDocument(path.c_str())) << c.what;
        EXPECT_EQ(page.GetObjectCaption(), "Kept") << c.what;
        EXPECT_EQ(page.GetItemList().GetCount(), 3) << c.what;
        EXPECT_NE(std::string(page.GetLastError().GetString()).find(c.expect), std::string::npos)
            << c.what << ": " << page.GetLastError().GetString();
    }
    CQZToolBoxPage page;
    EXPECT_FALSE(page.OpenDocument(dir.filePath("missing.tbx").toStdString().c_str()));
    EXPECT_FALSE(page.GetLastError().IsEmpty());
}

TEST(KorvaneListItem, TheItemRecordRoundTrips)
{
    CQZListItemObj item("pumps.tbx", "pumps.tbx", 4);
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar.WriteObject(&item);
        ar.Close();
    }
    std::vector<BYTE> bytes = mem.Detach();
    // The memory file reads straight from this buffer, so bytes has to outlive both it and the
    // archive.
    CMemFile in(bytes.data(), UINT(bytes.size()));
    CArchive ar(&in, CArchive::load);
    // ReadObject hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(CQZListItemObj)));
    auto* p = DYNAMIC_DOWNCAST(CQZListItemObj, back.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_strText1, "pumps.tbx");
    EXPECT_EQ(p->m_strText2, "pumps.tbx");
    EXPECT_EQ(p->m_nIndex, 4);
}

class ToolBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "toolbox", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 220, 260),
                                    nullptr, 0));
        // These pages exist just to write the two files. The windows in the tests get their
        // content by loading, as they would from files on disk.
        CQZToolBoxPage pumps, valves;
        FillPage(pumps, "from the file");
        valves.SetObjectCaption("valves");
        valves.AddItem("Gate", Template("GATE", RGB(0, 160, 0)));
        pumpsPath = dir.filePath("pumps.tbx").toStdString();
        valvesPath = dir.filePath("valves.tbx").toStdString();
        ASSERT_TRUE(pumps.SaveDocument(pumpsPath.c_str()));
        ASSERT_TRUE(valves.SaveDocument(valvesPath.c_str()));
    }
    void TearDown() override
    {
        // A test may end before box was created, so this can run without a window. The child goes
        // before its parent.
        box.DestroyWindow();
        parent.DestroyWindow();
    }
    // Fills the window as a shape that lists page files does: a page per file, loaded through
    // the page window, titled by the shape.
    void Fill()
    {
        for (const auto& [title, path] : {std::pair<CString, std::string>{"Pumps", pumpsPath}, {"Valves", valvesPath}}) {
            // AddPage comes first because it makes the new page the current one, and LoadPageFile
            // fills the current page. The title is set after loading, since loading brings in the
            // file's own caption, here "from the file".
            box.AddPage(title, 0);
            // A failing ASSERT leaves Fill but not the test that called it; the checks there still
            // run.
            ASSERT_TRUE(box.GetToolBoxWnd()->LoadPageFile(CString(path.c_str())));
            box.GetToolBoxWnd()->GetCurrentPage()->SetObjectCaption(title);
        }
        box.ActivatePage(0);
    }
    QImage Grab() { return box.GetWidget()->grab().toImage(); }

    // Declared first and so destroyed last: the folder with the page files outlives the windows.
    QTemporaryDir dir;
    std::string pumpsPath, valvesPath;
    CWnd parent;
    CQZMultiToolBoxWnd box;
};

TEST_F(ToolBoxWindowTest, PagesStackTheirBarsAroundTheActivePage)
{
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 210, 250), &parent, 77));
    box.SetBkColor(RGB(200, 237, 204));
    Fill();
    box.SetViewStyle(QZ_TOOLBOX_VIEW_LIST);
    ASSERT_EQ(box.GetPageCount(), 2);
    EXPECT_EQ(box.GetPage(0)->GetObjectCaption(), "Pumps");
    EXPECT_EQ(box.GetPage(0)->GetItemList().GetCount(), 3);
    EXPECT_EQ(box.GetActivePage(), 0);
    EXPECT_EQ(box.GetToolBoxWnd()->GetCurrentPage(), box.GetPage(0));
    // The client area is 200 by 240 and a bar is 20 high. The active page's bar sits at the top,
    // the bar after it at the bottom from 240 - 20 = 220, and the page gets what lies between, 20
    // to 220.
    EXPECT_EQ(box.GetTitleRect(0), CRect(0, 0, 200, 20));
    EXPECT_EQ(box.GetTitleRect(1), CRect(0, 220, 200, 240));
    EXPECT_EQ(box.GetPageArea(), CRect(0, 20, 200, 220));

    QImage img = Grab();
    ASSERT_TRUE(img.save(QString(QM_TEST_OUTPUT_DIR) + "/toolbox_list.png"));
    // The page window's background and the pump's red picture in the first row.
    EXPECT_EQ(img.pixel(150, 150) & 0xFFFFFF, qRgb(200, 237, 204) & 0xFFFFFF);
    const std::vector<CRect> rows = box.GetToolBoxWnd()->GetItemRects();
    ASSERT_EQ(rows.size(), 3u);
    // Item rectangles count from the top of the page window, which lies 20 pixels down in the
    // toolbox, below the first bar; hence the added 20.
    EXPECT_EQ(img.pixel(3 + 10, 20 + rows[0].top + 13) & 0xFFFFFF, qRgb(220, 0, 0) & 0xFFFFFF);

    // A click on the second bar activates its page: its bar moves up under the first.
    QTest::mouseClick(box.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 230));
    // The click at y 230 fell within the second bar's old place, 220 to 240.
    EXPECT_EQ(box.GetActivePage(), 1);
    EXPECT_EQ(box.GetTitleRect(1), CRect(0, 20, 200, 40));
    EXPECT_EQ(box.GetToolBoxWnd()->GetCurrentPage(), box.GetPage(1));
    box.SetViewStyle(QZ_TOOLBOX_VIEW_ICONS);
    img = Grab();
    ASSERT_TRUE(img.save(QString(QM_TEST_OUTPUT_DIR) + "/toolbox_icons.png"));
    // The gate's green picture, centred at the top of the first cell.
    EXPECT_EQ(img.pixel(32, 40 + 4 + 18) & 0xFFFFFF, qRgb(0, 160, 0) & 0xFFFFFF);
    // With two pages, index 2 is one past the end. The call is refused and the active page stays
    // as it was.
    EXPECT_FALSE(box.ActivatePage(2));
    EXPECT_EQ(box.GetActivePage(), 1);

    box.RemoveAllPages();
    EXPECT_EQ(box.GetPageCount(), 0);
    EXPECT_EQ(box.GetToolBoxWnd()->GetCurrentPage(), nullptr);
    // The file is good, but there is no current page left to load it into, so the load fails.
    EXPECT_FALSE(box.GetToolBoxWnd()->LoadPageFile(CString(pumpsPath.c_str())));
}

TEST_F(ToolBoxWindowTest, PagesCanBeFilledBeforeTheWindowExists)
{
    // Adding pages, loading files and activating must all work on plain data here, as no window
    // has been created yet.
    Fill();
    EXPECT_EQ(box.GetPage(1)->GetItemList().GetAt(0)->GetName(), "Gate");
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 5));
    // With a height of 100, one bar at the top and one at the bottom leave 20 to 80.
    EXPECT_EQ(box.GetPageArea(), CRect(0, 20, 200, 80));
    // An unreadable file leaves the page window's page as it was.
    EXPECT_FALSE(box.GetToolBoxWnd()->LoadPageFile(CString(dir.filePath("none.tbx").toStdString().c_str())));
    // Fill ended by activating page 0, so the count of 3 is that of the pumps page.
    EXPECT_EQ(box.GetToolBoxWnd()->GetCurrentPage()->GetItemList().GetCount(), 3);
}
