#pragma once
// The screen bench_ExtSource draws, and tests/ExtSource/PageTest.cpp keeps pixel for pixel: a
// 1920 x 1080 page of 1,000 shapes in rows of 40, rectangles, ellipses, lines and labels in
// turn, each 42 x 36 in a 48 x 43 cell with its own fill colour.
#include "korvane/QZDataModel.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZRectShape.h"

inline void BuildShapeScreen(CQZDataModel& model)
{
    model.SetPagePosition(QZPRect(0, 0, 1920, 1080));
    for (int i = 0; i < 1000; ++i) {
        const int x = (i % 40) * 48, y = (i / 40) * 43;
        const QZPRect rc(x + 2, y + 2, x + 44, y + 38);
        CQZDrawShape* s = nullptr;
        switch (i % 4) {
        case 0: s = new CQZRectShape; break;
        case 1: s = new CQZEllipseShape2; break;
        case 2: s = new CQZLineShape; break;
        case 3: {
            auto* label = new CQZPSimpleLabelShape;
            label->SetCurrentTextValue("12.5");
            s = label;
            break;
        }
        }
        s->Create(rc, "");
        s->SetBkColor(RGB(i * 7 % 256, i * 13 % 256, 200));
        model.InsertShape(s);
    }
}
