/*
 * Fills a model with a page that depends on nothing but each shape's index, so that every call
 * builds the same one. The kind follows i % 5, and as the 40 columns divide by 5, each column
 * holds a single kind.
 */
#include "KorvanePage.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZRectShape.h"

namespace benchpage {

// Cell 41 is column 1, row 1: its corner is (48, 43) and its rectangle (50, 45, 92, 81).
QZPRect CellRect(int i)
{
    const int x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
    return QZPRect(x + 2, y + 2, x + 44, y + 38);
}

void BuildMixedPage(CQZDataModel& model)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < kShapes; ++i) {
        const QZPRect rc = CellRect(i);
        const int x = rc.left - 2, y = rc.top - 2;
        CQZDrawShape* s = nullptr;
        switch (i % 5) {
        case 0: s = new CQZRectShape; break;
        case 1: s = new CQZEllipseShape2; break;
        case 2: s = new CQZLineShape; break;
        case 3: {
            auto* label = new CQZPSimpleLabelShape;
            label->SetCurrentTextValue("12.5");
            s = label;
            break;
        }
        case 4: {
            auto* comp = new CQZCompositeShape;
            comp->Create(rc, "");
            auto* a = new CQZRectShape;
            a->Create(QZPRect(x + 2, y + 2, x + 22, y + 38), "");
            comp->AddShape(a);
            auto* b = new CQZEllipseShape2;
            b->Create(QZPRect(x + 24, y + 2, x + 44, y + 38), "");
            comp->AddShape(b);
            s = comp;
            break;
        }
        }
        if (i % 5 != 4)
            s->Create(rc, "");
        s->SetBkColor(RGB(i * 7 % 256, i * 13 % 256, 200));
        // Multiples of 10 are also multiples of 5, so the turned shapes are all plain rectangles.
        if (i % 10 == 0)
            s->SetRotateAngle(300);
        model.InsertShape(s);
    }
}

}  // namespace benchpage
