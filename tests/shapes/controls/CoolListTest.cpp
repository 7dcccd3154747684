// The cool list: one page per media file line, titled without the extension, loaded from the
// page file; "New" without lines; the window 10 pixels inside the shape.
#include "ControlsTestSupport.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZRectShape.h"
#include "shapes/controls/HMICoolListShape.h"

#include <gtest/gtest.h>

using namespace ctltest;

namespace {
// A page file of one template named after the page.
void WritePage(const MediaFolder& media, const char* file, const char* item)
{
    CQZToolBoxPage page;
    auto* comp = new CQZCompositeShape;
    comp->Create(QZPRect(0, 0, 40, 40), item);
    auto* r = new CQZRectShape;
    r->Create(QZPRect(0, 0, 40, 40), "");
    comp->AddShape(r);
    page.AddItem(item, comp);
    // A failed ASSERT returns from this helper only. The calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(page.SaveDocument(media.dir.filePath(file).toLocal8Bit().constData()));
}

std::vector<std::string> Titles(CHMICoolListWnd* w)
{
    std::vector<std::string> out;
    // Titles are collected in page order, so comparing the vectors checks order and count as well
    // as text.
    for (int i = 0; i < w->GetPageCount(); ++i)
        out.push_back(w->GetPage(i)->GetObjectCaption().GetString());
    return out;
}
}  // namespace

TEST(HMICoolListShape, PagesFromTheLines)
{
    MediaFolder media;
    // The page files must exist before the lines naming them are set, since the pages are filled
    // from them then.
    WritePage(media, "Pumps.tbx", "Pump");
    WritePage(media, "Valves.tbx", "Valve");
    Screen s;
    auto* shape = s.Add<CHMICoolListShape>(QZPRect(20, 20, 240, 320));
    CHMICoolListWnd* w = shape->GetCoolListWnd();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shape->GetType(), 8016u);
    // QZPRect takes edges while QRect takes a position and a size: 20 + 10 gives 30, the width is
    // 220 - 20 = 200 and the height 300 - 20 = 280.
    EXPECT_EQ(w->GetWidget()->geometry(), QRect(30, 30, 200, 280)) << "10 pixels inside the shape";
    EXPECT_TRUE(w->m_bInShape);
    EXPECT_EQ(w->m_pOwnerShape, shape);
    EXPECT_EQ(w->GetBkColor(), RGB(200, 237, 204));
    // Blank lines give no page and spaces around a name are trimmed. A title loses its last four
    // characters, so "abcd" and "x.tb" give empty titles. A line whose page cannot be loaded still
    // gets its page, with 0 templates.
    const struct {
        const char* lines;
        std::vector<std::string> titles;
        std::vector<int> items;  // templates on each page
    } cases[] = {
        {"", {"New"}, {0}},
        {"\r\n  \r\n", {"New"}, {0}},
        {"Pumps.tbx\r\n  Valves.tbx \r\n\r\n", {"Pumps", "Valves"}, {1, 1}},
        {"abcd\r\nx.tb\r\nmissing.tbx\r\n../Pumps.tbx", {"", "", "missing", "../Pumps"}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The same shape serves all cases, so each new text must replace the pages of the previous
        // one rather than add to them.
        shape->PutPropStringValue(P_ID_TEXT_LINES, c.lines);
        EXPECT_EQ(Titles(w), c.titles) << c.lines;
        std::vector<int> items;
        for (int i = 0; i < w->GetPageCount(); ++i)
            items.push_back(w->GetPage(i)->GetItemList().GetCount());
        EXPECT_EQ(items, c.items) << c.lines;
        EXPECT_EQ(w->GetActivePage(), 0) << c.lines;
    }
    // The last case has four lines, and each kept its entry even without a loaded file. Indexes
    // count from 0.
    EXPECT_EQ(shape->GetItems().size(), 4u);
    EXPECT_EQ(shape->GetItems()[2]->m_nIndex, 2);
    shape->PutPropStringValue(P_ID_TEXT_LINES, "Pumps.tbx\r\nValves.tbx");
    EXPECT_EQ(w->GetViewStyle(), QZ_TOOLBOX_VIEW_LIST);
    s.Save(s.Grab(), "cool_list.png");

    // The copy is never inserted into a model, so the test owns it. It carries the text but no
    // items, although the source has two at this point.
    std::unique_ptr<CHMICoolListShape> copy(static_cast<CHMICoolListShape*>(shape->Copy()));
    EXPECT_TRUE(copy->GetItems().empty());
    CString lines;
    copy->GetPropStringValue(lines, P_ID_TEXT_LINES);
    EXPECT_EQ(lines, CString("Pumps.tbx\r\nValves.tbx"));
}

TEST(HMICoolListShape, PageTitles)
{
    // Four characters are cut whatever they are: "abcde" leaves "a", and "abc" is too short and
    // leaves nothing. Earlier dots do not matter, so "a.b.c.d.tbx" keeps "a.b.c.d".
    const struct {
        const char* name;
        const char* title;
    } cases[] = {{"Pumps.tbx", "Pumps"}, {"abcd", ""}, {"abc", ""}, {"abcde", "a"}, {"a.b.c.d.tbx", "a.b.c.d"}};
    for (const auto& c : cases)
        EXPECT_EQ(CHMICoolListShape::PageTitle(c.name), CString(c.title)) << c.name;
}
