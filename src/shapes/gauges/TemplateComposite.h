#pragma once
// What the symbols drawn by a composite template of the program ("CompsRes": the tanks, the
// conveyor motor, the switches) do alike: they are created at the template's own size at the
// requested top-left corner, and they find their moving or switching parts in it by key, name
// or caption.
#include "korvane/QZCompositeShape.h"

#include <initializer_list>
#include <utility>

namespace hmishape {

// Creates the symbol in the rectangle (its four corner points, the ports shape's creation) and
// loads the template nTemplateId into it; the symbol then has the template's size, its
// top-left corner at the rectangle's. FALSE when the template is missing or damaged: the
// symbol is then an empty composite of the requested rectangle.
BOOL CreateFromTemplate(CQZCompositeShape& shape, const QZPRect& rc, const CString& strCaption, UINT nTemplateId);

// Replaces the symbol's ports by ports at these fractions of its width and height.
void SetPortsAt(CQZDrawPortsShape& shape, std::initializer_list<std::pair<double, double>> fractions);
// The centre and the middles of the four sides: where pipes join a tank.
void SetTankPorts(CQZDrawPortsShape& shape);

// A part of the template: looked up at first use and kept while the composite still holds it,
// so a part a script or an edit took away is looked up again (and may then be null).
class CTemplatePart {
public:
    enum class By { Key, Caption };
    CTemplatePart(By by, const char* pszText) : m_by(by), m_pszText(pszText) {}
    CQZDrawShape* Get(const CQZCompositeShape& owner);
    // After a load or a copy: the parts are new objects.
    void Reset() { m_pPart = nullptr; }

private:
    By m_by;
    const char* m_pszText;
    CQZDrawShape* m_pPart = nullptr;
};

}  // namespace hmishape
