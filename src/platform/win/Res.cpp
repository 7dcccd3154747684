/*
 * Finds the program's resources by kind and number in the Qt resource system and turns them into
 * strings, dialog and menu templates, images, cursors and raw bytes. Lookups go through
 * ReadResource, which registers the resource library first and builds the path from the kind's
 * name. Dialogs and menus are text, cut into tokens line by line and parsed once into a cache
 * guarded by a mutex; the other kinds are read again on each call. Absent resources are reported
 * by an exception, an empty optional or string, or FALSE, depending on the function.
 */
#include "platform/win/Res.h"

#include "platform/codepage/CodePage.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstring>

#include <map>
#include <memory>
#include <mutex>

// Kept outside namespace res because Q_INIT_RESOURCE does not work inside a namespace.
static void InitResources()
{
    // The resources live in a static library of their own (src/res); registering them here
    // keeps them reachable also where the linker did not take that library whole.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(quillmark_res); });
}

namespace res {

// The name is both the folder in the resource path and the word in error messages, so changing one
// here means moving the resource files too.
const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::String: return "string";
    case Kind::Dialog: return "dialog";
    case Kind::Menu: return "menu";
    case Kind::Icon: return "icon";
    case Kind::Bitmap: return "bitmap";
    case Kind::Cursor: return "cursor";
    case Kind::Wave: return "wave";
    case Kind::Composite: return "comps";
    }
    return "?";
}

MissingResource::MissingResource(Kind kind, UINT id)
    : std::runtime_error(std::string("resource ") + KindName(kind) + " " + std::to_string(id) + " does not exist"),
      m_kind(kind), m_id(id)
{
}

// The message reads source:line: what, as in ":/res/dialog/100:3: ..."; the line counts from 1.
BadTemplate::BadTemplate(const QString& source, int line, const QString& what)
    : std::runtime_error((source + ":" + QString::number(line) + ": " + what).toStdString()), m_line(line)
{
}

QString Path(Kind kind, UINT id) { return QStringLiteral(":/res/%1/%2").arg(KindName(kind)).arg(id); }

bool Exists(Kind kind, UINT id)
{
    InitResources();
    return QFile::exists(Path(kind, id));
}

// Empty only when the resource cannot be opened; a resource of no bytes comes back as an empty
// array.
static std::optional<QByteArray> ReadResource(Kind kind, UINT id)
{
    InitResources();
    QFile f(Path(kind, id));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

std::optional<CString> FindString(UINT id)
{
    auto bytes = ReadResource(Kind::String, id);
    if (!bytes)
        return std::nullopt;
    return FromQString(QString::fromUtf8(*bytes));
}

CString String(UINT id)
{
    auto s = FindString(id);
    if (!s)
        throw MissingResource(Kind::String, id);
    return *s;
}

// Takes the n-th part, counted from 0, of a string divided by newlines. For "a\nb\nc" and n = 1
// the loop moves start to 2, the next newline is at 3, and the result is "b". A missing string, a
// negative n or too few parts give an empty string.
CString StringPart(UINT id, int n)
{
    auto s = FindString(id);
    if (!s || n < 0)
        return CString();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        int nl = s->Find('\n', start);
        if (nl < 0)
            return CString();
        start = nl + 1;
    }
    int end = s->Find('\n', start);
    // The last part has no newline after it and runs to the end of the string.
    return end < 0 ? s->Mid(start) : s->Mid(start, end - start);
}

bool DialogItem::HasStyle(const char* name) const
{
    for (const CString& s : styles)
        if (s == name)
            return true;
    return false;
}

bool DialogTemplate::HasStyle(const char* name) const
{
    for (const CString& s : styles)
        if (s == name)
            return true;
    return false;
}

const DialogItem* DialogTemplate::Item(int nId) const
{
    for (const DialogItem& item : items)
        if (item.id == nId)
            return &item;
    return nullptr;
}

namespace {

// Splits one template line into words and quoted texts. Quoted texts keep a marker so that a
// number and a text are told apart.
struct Token {
    QString text;
    bool quoted = false;
};

// Blanks and commas both separate tokens, so commas between fields are optional. Inside quotes
// they are ordinary characters.
std::vector<Token> Tokenize(const QString& line, const QString& source, int lineNo)
{
    std::vector<Token> out;
    int i = 0, n = int(line.size());
    while (i < n) {
        if (line[i].isSpace() || line[i] == ',') {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
                    // A doubled quote stands for one quote within the text: "Say ""Hi""" gives Say
                    // "Hi". A single one closes it.
                    if (i + 1 < n && line[i + 1] == '"') {
                        t.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += line[i++];
            }
            if (!closed)
                throw BadTemplate(source, lineNo, "text without its closing quote");
        } else {
            // An unquoted word ends only at a blank or comma; a quote in its middle stays part of
            // the word.
            while (i < n && !line[i].isSpace() && line[i] != ',')
                t.text += line[i++];
        }
        out.push_back(t);
    }
    return out;
}

int Number(const Token& t, const QString& source, int lineNo, const char* field)
{
    bool ok = false;
    // A quoted text leaves ok false and is refused even when it holds digits, as are words toInt
    // cannot read or fit into an int.
    int v = t.quoted ? 0 : t.text.toInt(&ok);
    if (!ok)
        throw BadTemplate(source, lineNo, QStringLiteral("%1 must be a number, not '%2'").arg(field, t.text));
    return v;
}

// The comparison is case-sensitive. A kind missing from this list makes the parser refuse the
// statement as unknown.
bool IsControlKind(const QString& k)
{
    static const char* kinds[] = {"LTEXT",      "CTEXT",         "RTEXT",    "EDITTEXT",     "COMBOBOX",
                                  "LISTBOX",    "PUSHBUTTON",    "DEFPUSHBUTTON", "CHECKBOX", "AUTOCHECKBOX",
                                  "RADIOBUTTON", "GROUPBOX",     "ICON",     "PROGRESS", "DATETIMEPICKER", "LISTVIEW"};
    for (const char* kind : kinds)
        if (k == QLatin1String(kind))
            return true;
    return false;
}

} // namespace

// Reads one statement per line and throws BadTemplate at the first one it cannot accept, so a
// caller gets a complete template or none.
DialogTemplate ParseDialogTemplate(const QByteArray& text, const QString& source, UINT id)
{
    DialogTemplate dlg;
    dlg.id = id;
    bool haveSize = false;
    const QList<QByteArray> lines = text.split('\n');
    for (int li = 0; li < lines.size(); ++li) {
        const int lineNo = li + 1;
        // Trimming also takes off the carriage return of files with CRLF line ends.
        QString line = QString::fromUtf8(lines[li]).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        std::vector<Token> t = Tokenize(line, source, lineNo);
        const QString key = t[0].text;
        // The count includes the keyword: DIALOG with a width and a height needs 3 tokens. Surplus
        // tokens are not refused here.
        auto need = [&](size_t count, const char* form) {
            if (t.size() < count)
                throw BadTemplate(source, lineNo, QStringLiteral("expected %1").arg(form));
        };
        if (key == "DIALOG") {
            need(3, "DIALOG <cx> <cy>");
            dlg.cx = Number(t[1], source, lineNo, "the width");
            dlg.cy = Number(t[2], source, lineNo, "the height");
            if (dlg.cx <= 0 || dlg.cy <= 0)
                throw BadTemplate(source, lineNo, "the dialog size must be positive");
            haveSize = true;
            continue;
        }
        // Everything but DIALOG needs the size to be known, so a CAPTION on the first line is an
        // error.
        if (!haveSize)
            throw BadTemplate(source, lineNo, "the template must begin with DIALOG <cx> <cy>");
        if (key == "CAPTION") {
            need(2, "CAPTION \"<text>\"");
            dlg.caption = FromQString(t[1].text);
        } else if (key == "FONT") {
            need(3, "FONT <points> \"<face>\"");
            dlg.fontPoints = Number(t[1], source, lineNo, "the font size");
            dlg.fontFace = FromQString(t[2].text);
        } else if (key == "STYLE") {
            for (size_t i = 1; i < t.size(); ++i)
                dlg.styles.push_back(FromQString(t[i].text));
        } else if (IsControlKind(key)) {
            need(7, "<kind> <id> <x> <y> <cx> <cy> \"<text>\"");
            DialogItem item;
            item.kind = FromQString(key);
            item.id = Number(t[1], source, lineNo, "the control id");
            item.x = Number(t[2], source, lineNo, "x");
            item.y = Number(t[3], source, lineNo, "y");
            item.cx = Number(t[4], source, lineNo, "the width");
            item.cy = Number(t[5], source, lineNo, "the height");
            if (item.cx < 0 || item.cy < 0)
                throw BadTemplate(source, lineNo, "a control size cannot be negative");
            // A number in this place usually means a field too many or too few, so an unquoted
            // token is refused rather than shown as text.
            if (!t[6].quoted)
                throw BadTemplate(source, lineNo, "the control text must be quoted");
            item.text = FromQString(t[6].text);
            // Tokens 0 to 6 are the fixed fields and whatever follows is a style: in PUSHBUTTON 1
            // 10 10 50 14 "OK" WS_GROUP, the style is token 7.
            for (size_t i = 7; i < t.size(); ++i)
                item.styles.push_back(FromQString(t[i].text));
            dlg.items.push_back(std::move(item));
        } else {
            throw BadTemplate(source, lineNo, QStringLiteral("unknown statement '%1'").arg(key));
        }
    }
    if (!haveSize)
        throw BadTemplate(source, 1, "the template has no DIALOG statement");
    return dlg;
}

const DialogTemplate& Dialog(UINT id)
{
    // Templates are parsed once and never change, so the references handed out stay valid.
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<DialogTemplate>> cache;
    // Held through reading and parsing, so two threads asking for the same template do not both
    // build it.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(id);
    if (it != cache.end())
        return *it->second;
    auto bytes = ReadResource(Kind::Dialog, id);
    if (!bytes)
        throw MissingResource(Kind::Dialog, id);
    auto dlg = std::make_unique<DialogTemplate>(ParseDialogTemplate(*bytes, Path(Kind::Dialog, id), id));
    // The map holds pointers, so the template stays at its address as the cache grows. When
    // parsing throws, nothing is stored and the next call tries again.
    return *cache.emplace(id, std::move(dlg)).first->second;
}

MenuTemplate ParseMenuTemplate(const QByteArray& text, const QString& source, UINT id)
{
    MenuTemplate menu;
    menu.id = id;
    // A stack of the item lists being filled, the menu bar's own at the bottom. New items go only
    // to the top list, so a list holding an open popup does not grow, and the pointer into it
    // stays valid until END removes it.
    std::vector<std::vector<MenuItem>*> open{&menu.items};
    // Runs in step with open and holds the line of each POPUP for the error message; the 0 belongs
    // to the bottom list and is never reported.
    std::vector<int> openedAt{0};
    const QList<QByteArray> lines = text.split('\n');
    int lineNo = 0;
    for (const QByteArray& raw : lines) {
        ++lineNo;
        QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        std::vector<Token> t = Tokenize(line, source, lineNo);
        const QString key = t[0].text;
        if (key == "POPUP") {
            if (t.size() < 2 || !t[1].quoted)
                throw BadTemplate(source, lineNo, "expected POPUP \"<text>\"");
            MenuItem item;
            item.isPopup = true;
            item.text = FromQString(t[1].text);
            // The item is stored before its popup list is opened, since the pointer must lead to
            // the copy inside the parent list, not to the local one.
            open.back()->push_back(std::move(item));
            open.push_back(&open.back()->back().popup);
            openedAt.push_back(lineNo);
        } else if (key == "END") {
            // The bottom list belongs to the menu itself and must not be popped.
            if (open.size() == 1)
                throw BadTemplate(source, lineNo, "END without its POPUP");
            open.pop_back();
            openedAt.pop_back();
        } else if (key == "MENUITEM") {
            MenuItem item;
            // Only the bare word makes a separator; a quoted "SEPARATOR" is an item text and needs
            // a command id like any other.
            if (t.size() == 2 && !t[1].quoted && t[1].text == "SEPARATOR") {
                item.separator = true;
            } else {
                if (t.size() < 3 || !t[1].quoted)
                    throw BadTemplate(source, lineNo, "expected MENUITEM \"<text>\", <id> or MENUITEM SEPARATOR");
                item.text = FromQString(t[1].text);
                int cmd = Number(t[2], source, lineNo, "the command id");
                // Win32 carries a command id in 16 bits of WM_COMMAND, so larger numbers could not
                // arrive whole.
                if (cmd <= 0 || cmd > 0xFFFF)
                    throw BadTemplate(source, lineNo, "a command id lies between 1 and 65535");
                item.id = UINT(cmd);
            }
            open.back()->push_back(std::move(item));
        } else {
            throw BadTemplate(source, lineNo, QStringLiteral("unknown statement '%1'").arg(key));
        }
    }
    if (open.size() != 1)
        throw BadTemplate(source, openedAt.back(), "this POPUP has no END");
    return menu;
}

// Cached in the same way as Dialog, with a lock and map of its own; the reference stays valid for
// the life of the cache.
const MenuTemplate& Menu(UINT id)
{
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<MenuTemplate>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(id);
    if (it != cache.end())
        return *it->second;
    auto bytes = ReadResource(Kind::Menu, id);
    if (!bytes)
        throw MissingResource(Kind::Menu, id);
    auto menu = std::make_unique<MenuTemplate>(ParseMenuTemplate(*bytes, Path(Kind::Menu, id), id));
    return *cache.emplace(id, std::move(menu)).first->second;
}

static QImage ReadImage(Kind kind, UINT id)
{
    auto bytes = ReadResource(kind, id);
    if (!bytes)
        throw MissingResource(kind, id);
    QImage img;
    // Bytes that do not decode as PNG are reported with the same exception as an absent resource.
    if (!img.loadFromData(*bytes, "PNG"))
        throw MissingResource(kind, id);
    // Gives callers one 32-bit pixel layout with alpha, whatever form the PNG was stored in.
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage Icon(UINT id) { return ReadImage(Kind::Icon, id); }
QImage Bitmap(UINT id) { return ReadImage(Kind::Bitmap, id); }

CursorImage Cursor(UINT id)
{
    auto bytes = ReadResource(Kind::Cursor, id);
    if (!bytes)
        throw MissingResource(Kind::Cursor, id);
    QImage img;
    if (!img.loadFromData(*bytes, "PNG"))
        throw MissingResource(Kind::Cursor, id);
    CursorImage c;
    const QStringList spot = img.text(QStringLiteral("hotspot")).split(QLatin1Char(','));
    // The hot spot comes from the PNG's text entry, "x,y". Clamping keeps it on the image: "40,7"
    // on a 32 by 32 cursor gives (31,7), and a part that is no number counts as 0. Without exactly
    // two parts the default of CursorImage stays.
    if (spot.size() == 2)
        c.hotSpot = QPoint(std::clamp(spot[0].toInt(), 0, img.width() - 1), std::clamp(spot[1].toInt(), 0, img.height() - 1));
    c.image = img.convertToFormat(QImage::Format_ARGB32);
    return c;
}

BOOL CompositeTemplate(UINT id, const char* type, std::vector<BYTE>& data)
{
    // Only this resource type is served, compared case-sensitively; a null or different type gives
    // FALSE. On each FALSE the caller's data is left untouched.
    if (!type || std::strcmp(type, "CompsRes") != 0)
        return FALSE;
    auto bytes = ReadResource(Kind::Composite, id);
    if (!bytes)
        return FALSE;
    data.assign(bytes->begin(), bytes->end());
    return TRUE;
}

} // namespace res
