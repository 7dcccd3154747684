#pragma once
// Resources by id. Every string, dialog template, icon and bitmap of the player is reached by
// its numeric id through one lookup, from the Qt resource :/res/<kind>/<id> (the data itself
// is src/res, a library of its own):
//
//   string/<id>   the text in UTF-8, taken whole (a "\n" separates the parts of a document
//                 string, as in the string table); converted into the project code page
//   dialog/<id>   a dialog template in the text form below
//   menu/<id>     a menu template: POPUP "<text>" ... END blocks holding
//                 MENUITEM "<text>", <id>  |  MENUITEM SEPARATOR  |  nested POPUP blocks
//   icon/<id>     a PNG image
//   bitmap/<id>   a PNG image; mask colours are exact pixel values
//   cursor/<id>   a PNG image whose text entry "hotspot" holds "x,y" (the top-left without it)
//   comps/<id>    a composite shape template ("CompsRes"): the composite as the diagram
//                 library's archive writes one object (tools/template-builder makes them)
//
// A missing id throws MissingResource naming the kind and the id. The Find... forms answer
// "nothing" instead, for callers that have a fallback of their own (a frame title that exists
// only for some ids).
//
// Dialog template text, one statement per line; "#" starts a comment line; texts are in
// double quotes, with "" standing for one quote inside; numbers are decimal and may be
// negative (-1 is the id of a static without an id):
//
//   DIALOG <cx> <cy>                 client size in dialog units (required, first statement)
//   CAPTION "<text>"
//   FONT <points> "<face>"           default 8 "MS Sans Serif"
//   STYLE <name> ...                 window style names (WS_..., DS_...)
//   <kind> <id> <x> <y> <cx> <cy> "<text>" [<style name> ...]
//
// with <kind> one of LTEXT CTEXT RTEXT EDITTEXT COMBOBOX LISTBOX PUSHBUTTON DEFPUSHBUTTON
// CHECKBOX AUTOCHECKBOX RADIOBUTTON GROUPBOX ICON PROGRESS DATETIMEPICKER LISTVIEW (a list view,
// "SysListView32"). An ICON's text is the id of its icon.
// A style name after NOT is taken away from the kind's default styles (NOT WS_VISIBLE).
// Positions and sizes are dialog units; the dialog layer turns them into pixels from the
// base units of the font (6 x 13 pixels for 8-point "MS Sans Serif").
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace res {

enum class Kind { String, Dialog, Menu, Icon, Bitmap, Cursor, Wave, Composite };
const char* KindName(Kind kind);

class MissingResource : public std::runtime_error {
public:
    MissingResource(Kind kind, UINT id);
    Kind kind() const { return m_kind; }
    UINT id() const { return m_id; }

private:
    Kind m_kind;
    UINT m_id;
};

// A dialog template that cannot be read; what() names the resource, the line and the fault.
class BadTemplate : public std::runtime_error {
public:
    BadTemplate(const QString& source, int line, const QString& what);
    int line() const { return m_line; }

private:
    int m_line;
};

struct DialogItem {
    CString kind;               // "LTEXT", "EDITTEXT", ...
    int id = -1;
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    CString text;
    std::vector<CString> styles;        // style names as written
    bool HasStyle(const char* name) const;
};

struct DialogTemplate {
    UINT id = 0;
    int cx = 0, cy = 0;                 // client size, dialog units
    CString caption;
    int fontPoints = 8;
    CString fontFace = "MS Sans Serif";
    std::vector<CString> styles;
    std::vector<DialogItem> items;
    bool HasStyle(const char* name) const;
    // The first item with the id, or null
    const DialogItem* Item(int id) const;
};

struct MenuItem {
    CString text;
    UINT id = 0;          // 0 for a separator and a popup
    bool separator = false;
    std::vector<MenuItem> popup; // the items of a popup
    bool isPopup = false;
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItem> items; // the top level: popups, or items
};

// The path of a resource in the Qt resource system
QString Path(Kind kind, UINT id);
bool Exists(Kind kind, UINT id);

CString String(UINT id);
std::optional<CString> FindString(UINT id);
// The n-th "\n"-separated part of a string (a document string's fields); empty when absent
CString StringPart(UINT id, int n);

const DialogTemplate& Dialog(UINT id);
// Parses template text; source names it in errors
DialogTemplate ParseDialogTemplate(const QByteArray& text, const QString& source, UINT id = 0);

const MenuTemplate& Menu(UINT id);
MenuTemplate ParseMenuTemplate(const QByteArray& text, const QString& source, UINT id = 0);

QImage Icon(UINT id);
QImage Bitmap(UINT id);

struct CursorImage {
    QImage image;
    QPoint hotSpot;
};
CursorImage Cursor(UINT id);

// The bytes of composite template id of resource type "CompsRes", or FALSE (another type, or
// no such template). It has the form of the diagram library's template lookup, which the
// application is handed at start-up.
BOOL CompositeTemplate(UINT id, const char* type, std::vector<BYTE>& data);

} // namespace res
