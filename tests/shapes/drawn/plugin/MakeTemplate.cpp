// Writes the composite template of the test shape library: a composite of a body rectangle
// ("BODY") and a lamp ellipse ("LAMP"), in the diagram library's template form (WriteObject of
// the composite), to the path given.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZRectShape.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    CQZCompositeShape comp;
    comp.Create(QZPRect(0, 0, 80, 40), "");
    auto* body = new CQZRectShape;
    body->Create(QZPRect(0, 0, 80, 40), "");
    body->SetKeyId1("BODY");
    body->SetBkColor(RGB(200, 200, 200));
    comp.AddShape(body);
    auto* lamp = new CQZEllipseShape2;
    lamp->Create(QZPRect(60, 10, 76, 26), "");
    lamp->SetKeyId1("LAMP");
    lamp->SetBkColor(RGB(255, 255, 0));
    comp.AddShape(lamp);
    try {
        CFile f;
        if (!f.Open(argv[1], CFile::modeCreate | CFile::modeWrite)) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
        CArchive ar(&f, CArchive::store);
        ar.WriteObject(&comp);
        ar.Close();
        f.Close();
    } catch (const CException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
