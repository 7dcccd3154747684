// The harness of the page benchmarks: a page of shapes drawn into a 1920 x 1080 image through
// the canvas, beside the library's mixed page (KorvanePage.h), in four cases run in this order:
//   BM_<name>FullRedraw, BM_LibraryFullRedraw        every shape drawn (ours stepped a frame on
//                                                   before each drawing)
//   BM_<name>OneShapeRedraw, BM_LibraryOneShapeRedraw one shape's value changed, then what that
//                                                   invalidated redrawn
// and a summary line per pair with our time (the median when repetitions ask for one), the
// library page's, their ratio and the goals: full redraw <= 16 ms, one shape <= 0.5 ms, each at
// most 1.5 times the library page's. A missed goal says so on its line. A benchmark whose page
// has a real anchor of its own (the same controls as plain Qt widgets, say) names it in the
// Bench: its two cases BM_<anchor>FullRedraw and BM_<anchor>OneShapeRedraw run after the
// others, and our page is held to the same goals against it on two more lines.
//
// With QM_BENCH_PAGES=<folder> in the environment, each page's first full drawing is written
// there as <name in lower case>.png and library.png before any timing, so that a change to the
// drawing code can be compared pixel by pixel with the drawing before it.
#pragma once

#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"

#include <QImage>

#include <functional>
#include <memory>

class CQZDrawShape;

namespace pagebench {

constexpr double kFullRedrawGoalMs = 16.0;
constexpr double kOneShapeGoalMs = 0.5;
constexpr double kGoalRatio = 1.5;

// A page and the image it is drawn into; a benchmark's page fills the model and hands it to
// the canvas in its constructor.
class Page {
public:
    Page();
    virtual ~Page();
    // Moves the animated shapes one frame on, as their timers would between two redraws
    virtual void Step() {}
    // One full drawing of the page
    virtual void Draw();
    // The redraw of what a changed shape invalidated
    virtual void DrawChanged(CQZDrawShape* shape, const QZPRect& rc);
    // One step of the one-shape case: the shape's value set to v and what it invalidated
    // redrawn (an anchor page without shapes changes its own widget)
    virtual void ChangeShape(int index, double v);

    CQZDataModel model;
    CQZPCanvasCore canvas;
    QImage img;
};

// A page whose model one function fills
class BuiltPage : public Page {
public:
    explicit BuiltPage(const std::function<void(CQZDataModel&)>& build);
};

// The library's mixed page
class LibraryPage : public BuiltPage {
public:
    LibraryPage();
};

// The changed shape of a one-shape case: the page's shape at index, its value stepping from 0
// up to top and round again
struct ChangedShape {
    int index;
    double top;
};

struct Bench {
    const char* program;  // the program's name, first on every summary line
    const char* name;     // in the cases' names, and the page's picture in lower case
    const char* kind;     // what the page holds, on the summary lines
    const char* goals;    // printed before the runs, after "<program>: goals: "
    std::function<std::unique_ptr<Page>()> makePage;  // our page, made on first use
    ChangedShape ours;
    ChangedShape library;
    // The anchor's page, made on first use, when there is one; its name is in its cases' names
    // and on its summary lines
    std::function<std::unique_ptr<Page>()> makeAnchor = nullptr;
    const char* anchorName = nullptr;
    ChangedShape anchor{0, 0};
};

// Runs the four cases (or those the command line filters) and prints the summary. The pages are
// made on first use and taken down before it returns, while the application object, which
// their windows may need, still exists.
int Run(int argc, char** argv, const Bench& bench);

}  // namespace pagebench
