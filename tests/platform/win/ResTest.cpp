/*
 * Pins what the lookups by id return for strings, dialog templates, menus, icons and bitmaps, and
 * feeds small hand-written texts to the dialog and menu parsers. A lookup of an unknown id throws
 * MissingResource with its kind and id, while a malformed template throws BadTemplate with the
 * line of the fault. Id 4 stands for an unknown id throughout. The folder test also reads the
 * source tree at run time, to compare it with the resources built into the program.
 */
#include "platform/win/Res.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace {

struct StringCase {
    UINT id;
    const char* text;
};

// The texts callers show by id; a changed or lost entry changes what the operator reads.
const StringCase kStrings[] = {
    {7709, "This is a not exist user, please correct it!"},
    {7710, "The password is not right, please correct it!"},
    {7711, "Failed to initial the socket port"},
    {7712, "Are you sure you want to exit this application now?"},
    {7702, "Please enter at least %1 character and no more than %2 characters."},
    {57665, "Are you sure you want to exit the application?"},
};

TEST(ResString, TextsById)
{
    for (const StringCase& c : kStrings) {
        SCOPED_TRACE(c.id);
        // The text comes back unformatted, so 7702 is compared with its %1 and %2 still in place.
        EXPECT_EQ(res::String(c.id), c.text);
    }
}

TEST(ResString, ResolutionQuestionTakesFourNumbers)
{
    CString fmt = res::String(7713);
    CString s;
    // Format takes its arguments as the stored text dictates, so the string must hold exactly four
    // integer placeholders; a translation or edit that changes them breaks the caller.
    s.Format(fmt.GetString(), 1024, 768, 1920, 1080);
    EXPECT_GE(s.Find("1024"), 0);
    // Find gives -1 for a text that is absent, so this fails both when 1080 is missing and when it
    // comes before 1920.
    EXPECT_GT(s.Find("1080"), s.Find("1920"));
}

TEST(ResString, DocumentStringParts)
{
    // The single-instance guard takes part 0 of string 128 as the application name; a frame
    // takes part 0 of its resource's string as its title.
    EXPECT_EQ(res::StringPart(128, 0), "Quillmark");
    // Parts count from 0 and an empty one keeps its place: string 129 has nothing in part 0 and
    // the name in part 1.
    EXPECT_EQ(res::StringPart(129, 0), "");
    EXPECT_EQ(res::StringPart(129, 1), "Quillmark");
    // An index past the last part gives an empty text, not an error.
    EXPECT_EQ(res::StringPart(129, 40), "");
    // An unknown id gives an empty text here too, whereas res::String(4) throws.
    EXPECT_EQ(res::StringPart(4, 0), "");
}

TEST(ResMissing, EveryKindNamesKindAndId)
{
    struct Case {
        res::Kind kind;
        // The lookup is wrapped in a function so that it runs, and throws, inside the try block
        // and not while the table is built.
        std::function<void()> lookup;
    };
    const Case cases[] = {
        {res::Kind::String, [] { res::String(4); }},
        {res::Kind::Dialog, [] { res::Dialog(4); }},
        {res::Kind::Icon, [] { res::Icon(4); }},
        {res::Kind::Bitmap, [] { res::Bitmap(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(res::KindName(c.kind));
        try {
            c.lookup();
            ADD_FAILURE() << "no error for a missing id";
        } catch (const res::MissingResource& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.id(), 4u);
            EXPECT_NE(std::string(e.what()).find(res::KindName(c.kind)), std::string::npos);
        }
    }
    // These two ask without throwing, for callers that can do without the resource.
    EXPECT_FALSE(res::FindString(4).has_value());
    EXPECT_FALSE(res::Exists(res::Kind::Dialog, 4));
}

TEST(ResDialog, LoginTemplate)
{
    // Held by reference: the template belongs to the resource code, and the address check at the
    // end expects the same object from a second lookup.
    const res::DialogTemplate& d = res::Dialog(189);
    EXPECT_EQ(d.caption, "Login");
    // Sizes are in dialog units, not pixels; at base units of 6 x 13 a width of 246 is 246 * 6 / 4
    // = 369 pixels.
    EXPECT_EQ(d.cx, 246);
    EXPECT_EQ(d.cy, 75);
    EXPECT_EQ(d.fontPoints, 8);
    EXPECT_EQ(d.fontFace, "MS Sans Serif");
    // An assertion rather than an expectation, because the next lines dereference the item.
    ASSERT_NE(d.Item(2008), nullptr);
    EXPECT_EQ(d.Item(2008)->kind, "COMBOBOX");
    EXPECT_TRUE(d.Item(2008)->HasStyle("CBS_DROPDOWN"));
    EXPECT_TRUE(d.Item(2008)->HasStyle("CBS_SORT"));
    ASSERT_NE(d.Item(2007), nullptr);
    EXPECT_TRUE(d.Item(2007)->HasStyle("ES_PASSWORD"));
    EXPECT_TRUE(d.Item(2007)->HasStyle("ES_AUTOHSCROLL"));
    // Ids 1 and 2 are IDOK and IDCANCEL, the results a dialog's two standard buttons stand for.
    EXPECT_EQ(d.Item(1)->kind, "DEFPUSHBUTTON");
    EXPECT_EQ(d.Item(1)->text, "&OK");
    EXPECT_EQ(d.Item(2)->text, "&Cancel");
    EXPECT_EQ(&d, &res::Dialog(189)); // parsed once
}

TEST(ResDialog, TemplatesTheDialogsUse)
{
    struct Case {
        UINT id;
        const char* caption;
        int cx, cy;
        // Ids that must be present; a template may hold further controls without failing the test.
        std::vector<int> ids;
    };
    const Case cases[] = {
        {28181, "Electronic Signature", 246, 139, {2032, 2008, 2007, 1, 2}},
        {188, "Windows", 227, 187, {1004, 1, 2}},
        {100, "About Quillmark", 235, 55, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const res::DialogTemplate& d = res::Dialog(c.id);
        EXPECT_EQ(d.caption, c.caption);
        EXPECT_EQ(d.cx, c.cx);
        EXPECT_EQ(d.cy, c.cy);
        for (int id : c.ids)
            EXPECT_NE(d.Item(id), nullptr) << id;
    }
    // The owner-drawn list needs LBS_HASSTRINGS to give its texts back to the drawing code, and
    // without LBS_SORT items stay in the order they were added, so an index matches that order.
    const res::DialogItem* list = res::Dialog(188).Item(1004);
    for (const char* s : {"LBS_NOTIFY", "LBS_OWNERDRAWVARIABLE", "LBS_HASSTRINGS", "LBS_NOINTEGRALHEIGHT"})
        EXPECT_TRUE(list->HasStyle(s)) << s;
    EXPECT_FALSE(list->HasStyle("LBS_SORT"));
}

TEST(ResDialog, ParserReportsLineAndFault)
{
    struct Case {
        const char* text;
        int line;
        // A part of the message, so the rest of the wording may change freely.
        const char* fault;
    };
    const Case cases[] = {
        {"CAPTION \"x\"\n", 1, "must begin with DIALOG"},
        {"DIALOG 10 10\nLTEXT -1 1 2 3 4\n", 2, "expected"},
        {"DIALOG 10 10\n# note\nLTEXT -1 1 x 3 4 \"a\"\n", 3, "y must be a number, not 'x'"},
        {"DIALOG 10 10\nLTEXT -1 1 2 3 4 \"open\n", 2, "closing quote"},
        {"DIALOG 10 10\nSPINNER 1 1 2 3 4 \"\"\n", 2, "unknown statement 'SPINNER'"},
        {"DIALOG 0 10\n", 1, "must be positive"},
        {"DIALOG 10 10\nLTEXT -1 1 2 -3 4 \"a\"\n", 2, "cannot be negative"},
        {"DIALOG 10 10\nLTEXT -1 1 2 3 4 plain\n", 2, "must be quoted"},
        {"", 1, "no DIALOG statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            res::ParseDialogTemplate(c.text, "t.dlg");
            ADD_FAILURE() << "accepted";
        } catch (const res::BadTemplate& e) {
            EXPECT_EQ(e.line(), c.line);
            // The name passed to the parser must lead to the file in the message, followed by a
            // colon.
            EXPECT_NE(std::string(e.what()).find("t.dlg:"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

TEST(ResDialog, QuotesInsideTexts)
{
    // A doubled quote inside a text stands for one quote, so the three at the end of the caption
    // are one quote and the closing mark. Commas separate fields outside quotes but belong to the
    // text inside them, and a style follows the text without a comma.
    auto d = res::ParseDialogTemplate("DIALOG 5 6\nCAPTION \"say \"\"hi\"\"\"\nLTEXT 7, 1, 2, 3, 4, \"a,b\" SS_NOPREFIX\n", "t");
    EXPECT_EQ(d.caption, "say \"hi\"");
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].text, "a,b");
    EXPECT_EQ(d.items[0].id, 7);
    EXPECT_TRUE(d.items[0].HasStyle("SS_NOPREFIX"));
}

TEST(ResImage, IconsAndBitmaps)
{
    QImage icon = res::Icon(142);
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(res::Icon(128).size(), QSize(32, 32));
    // Image lists of 16 and 20 pixel wide images cut out white by value
    QImage small = res::Bitmap(22906);
    EXPECT_EQ(small.height(), 16);
    // The bitmap is a strip of 16-pixel images side by side, so a width that is not a multiple of
    // 16 would cut the last one.
    EXPECT_EQ(small.width() % 16, 0);
    // Opaque white, alpha included; a pixel even slightly off would not match the colour that is
    // cut out.
    EXPECT_EQ(small.pixel(0, 0), 0xFFFFFFFFu);
    QImage wide = res::Bitmap(65);
    EXPECT_EQ(wide.height(), 20);
    EXPECT_EQ(wide.width() % 20, 0);
}

TEST(ResQrc, EveryResourceFileIsListed)
{
    // A file added to a resource folder without running tools/res/make_qrc.py would be missing
    // at run time; every file in the folders must be reachable by its id.
    for (const char* kind : {"string", "dialog", "menu", "icon", "bitmap"}) {
        QDir dir(QStringLiteral(QM_SOURCE_DIR "/src/res/") + kind);
        for (const QString& name : dir.entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            // The resource name is the file name up to its first dot, so a file 142.x is looked up
            // as 142. The path starting with a colon makes QFile look in the built-in resources
            // and not on disk.
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/res/%1/%2").arg(kind, name.section('.', 0, 0))));
        }
    }
}

} // namespace

namespace {

TEST(ResMenu, ContextMenuPopupsInTheirOrder)
{
    const res::MenuTemplate& m = res::Menu(209);
    // Stops the test here on a wrong count, because the entries are then read by index.
    ASSERT_EQ(m.items.size(), 3u);
    EXPECT_EQ(m.items[0].text, "_dummy_");
    EXPECT_EQ(m.items[1].text, "Popup");
    EXPECT_EQ(m.items[2].text, "&File");
    const auto& file = m.items[2].popup;
    ASSERT_EQ(file.size(), 7u);
    EXPECT_EQ(file[2].id, 32806u);
    EXPECT_TRUE(file[4].isPopup);
    EXPECT_EQ(file[4].text, "&Report");
    EXPECT_EQ(file[4].popup.size(), 4u);
    // A separator takes up an index like any other entry, which puts the exit command at 6.
    EXPECT_TRUE(file[5].separator);
    // The same number is also the id of the string that asks whether to exit the application.
    EXPECT_EQ(file[6].id, 57665u);
    EXPECT_EQ(m.items[1].popup[2].text, "Zoomto 100%"); // as stored
    EXPECT_EQ(res::Menu(128).items.size(), 3u);
}

TEST(ResMenu, ParserReportsLineAndFault)
{
    struct Case {
        const char* text;
        int line;
        const char* fault;
    };
    const Case cases[] = {
        {"POPUP \"a\"\n", 1, "has no END"},
        {"END\n", 1, "END without its POPUP"},
        {"POPUP \"a\"\nMENUITEM \"x\"\nEND\n", 2, "expected MENUITEM"},
        {"MENUITEM \"x\", 0\n", 1, "between 1 and 65535"},
        {"MENUITEM \"x\", 70000\n", 1, "between 1 and 65535"},
        {"MENU \"x\"\n", 1, "unknown statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            res::ParseMenuTemplate(c.text, "m.mnu");
            ADD_FAILURE() << "accepted";
        } catch (const res::BadTemplate& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

} // namespace
