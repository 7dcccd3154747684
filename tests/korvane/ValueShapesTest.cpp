// The library's value, flow and text shapes: made by their type ids, their records read back
// byte for byte inside a screen, a record of a version they do not know refused naming the
// class, the plain table's counts checked against what is left, and the flows' dashes.
#include "TestSupport.h"

#include "korvane/QZEditBoxShapes.h"
#include "korvane/QZFlowShapes.h"
#include "korvane/QZHighShape.h"
#include "korvane/QZMarqueeShape.h"
#include "korvane/QZP2DSliderShape.h"
#include "korvane/QZPOstrelBaseShape.h"
#include "korvane/QZPTableShape.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZRotateShapes.h"
#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace kvtest;

namespace {

// Calls Serialize directly and not through WriteObject, so the record begins with the shape's own
// data and offsets in it count from 0. The tests below rely on that when they compare positions
// with the size of the base part.
std::vector<BYTE> Record(CQZDrawShape& s)
{
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    s.Serialize(ar);
    ar.Close();
    return mem.Detach();
}

// Loads a record into the shape; the archive's exception, or none
std::unique_ptr<CArchiveException> LoadRecord(CQZDrawShape& s, const std::vector<BYTE>& bytes)
{
    // Success returns null. The exception is copied because the caught object does not outlive the
    // handler, and the tests need its cause, offset and detail. Exceptions of other types pass
    // through to the caller.
    try {
        CMemFile mem(bytes.data(), UINT(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        ar.m_strFileName = "shape.yjg";
        s.Serialize(ar);
        return nullptr;
    } catch (const CArchiveException& e) {
        return std::make_unique<CArchiveException>(e);
    }
}

// One row of the table that drives the first two tests: the expected class name and type id, how
// to make the shape, and how to measure where its own fields begin.
struct Kind {
    const char* name;
    UINT type;
    // The shape, with settings of its own that differ from the class's defaults
    std::function<CQZDrawShape*()> make;
    // Its base class's part alone, from which the class's own fields start
    std::function<std::vector<BYTE>(CQZDrawShape&)> base;
};

template <class Base>
std::vector<BYTE> BasePart(CQZDrawShape& s)
{
    Base b;
    // Assigning to a plain Base copies just that part of the shape, and since b really is a Base,
    // Serialize writes none of the derived fields. The size of the result is the offset of the
    // derived class's first field. The cast is unchecked, so Base must be a true base of the
    // shape's class.
    b = static_cast<Base&>(s);
    return Record(b);
}

template <class T>
T* Made(UINT type)
{
    // Gives null when the id is not registered, and also when the registered maker returns a shape
    // that is not a T.
    const CQZShapeKind* k = QZFindShapeKind(type);
    return k ? dynamic_cast<T*>(k->pfnMake()) : nullptr;
}

// The order of the rows matters, as the first test compares the loaded shape at position i with
// row i. A new row must name the class's direct base, or the version would be looked for at the
// wrong offset.
const Kind kKinds[] = {
    {"CQZHighShape", QZ_TYPE_HIGH,
     [] {
         auto* s = Made<CQZHighShape>(QZ_TYPE_HIGH);
         s->SetDirection(CQZHighShape::Right);
         s->SetLevelColor(RGB(1, 2, 3));
         s->SetDecimals(3);
         return s;
     },
     &BasePart<CQZRectShape>},
    {"CQZP2DSliderShape", QZ_TYPE_2D_SLIDER,
     [] {
         auto* s = Made<CQZP2DSliderShape>(QZ_TYPE_2D_SLIDER);
         s->SetSecondRange(-5, 5);
         s->SetThumbSize(20);
         return s;
     },
     &BasePart<CQZRectShape>},
    {"CQZMarqueeShape", QZ_TYPE_MARQUEE,
     [] {
         auto* s = Made<CQZMarqueeShape>(QZ_TYPE_MARQUEE);
         s->SetText("running text");
         s->SetDirection(1);
         s->SetPeriod(70);
         return s;
     },
     &BasePart<CQZRectShape>},
    {"CQZRotateRectShape", QZ_TYPE_ROTATE_RECT,
     [] {
         auto* s = Made<CQZRotateRectShape>(QZ_TYPE_ROTATE_RECT);
         s->GetMotion().nStep = 45;
         return s;
     },
     &BasePart<CQZRectShape>},
    {"CQZRotateEllipseShape", QZ_TYPE_ROTATE_ELLIPSE,
     [] {
         auto* s = Made<CQZRotateEllipseShape>(QZ_TYPE_ROTATE_ELLIPSE);
         s->GetMotion().nPeriod = 250;
         return s;
     },
     &BasePart<CQZEllipseShape2>},
    {"CQZPNewPipeShape", QZ_TYPE_NEW_PIPE,
     [] {
         auto* s = Made<CQZPNewPipeShape>(QZ_TYPE_NEW_PIPE);
         // The pipe gets its own three points here, so the first test, which gives a rectangle to
         // shapes without points, leaves this course alone.
         const POINT pts[] = {{0, 0}, {50, 0}, {50, 40}};
         s->Create(pts, 3);
         s->GetMotion().crFlow = RGB(9, 8, 7);
         return s;
     },
     &BasePart<CQZLineShape>},
    {"CQZPLiquidLineShape", QZ_TYPE_LIQUID_LINE,
     [] {
         auto* s = Made<CQZPLiquidLineShape>(QZ_TYPE_LIQUID_LINE);
         s->GetMotion().nDash = 4;
         return s;
     },
     &BasePart<CQZLineShape>},
    {"CQZPLiquidLinkShape", QZ_TYPE_LIQUID_LINK,
     [] {
         auto* s = Made<CQZPLiquidLinkShape>(QZ_TYPE_LIQUID_LINK);
         s->GetMotion().nGap = 3;
         return s;
     },
     &BasePart<CQZLinkShape>},
    {"CQZArrowFlowLinkShape", QZ_TYPE_ARROW_FLOW_LINK,
     [] {
         auto* s = Made<CQZArrowFlowLinkShape>(QZ_TYPE_ARROW_FLOW_LINK);
         s->GetMotion().nStep = 7;
         return s;
     },
     &BasePart<CQZLinkShape>},
    {"CQZUpRightLinkShape", QZ_TYPE_UP_RIGHT_LINK, [] { return Made<CQZUpRightLinkShape>(QZ_TYPE_UP_RIGHT_LINK); },
     &BasePart<CQZLinkShape>},
    {"CQZDeferentShape", QZ_TYPE_DEFERENT,
     [] {
         auto* s = Made<CQZDeferentShape>(QZ_TYPE_DEFERENT);
         s->GetMotion().nDash = 12;
         return s;
     },
     &BasePart<CQZRectShape>},
    {"CQZEditBoxShape", QZ_TYPE_EDIT_BOX,
     [] {
         auto* s = Made<CQZEditBoxShape>(QZ_TYPE_EDIT_BOX);
         s->SetSimpleCurrentText("typed");
         s->SetAlignment(2);
         return s;
     },
     &BasePart<CQZRectShape>},
    {"CQZPRichEditShape", QZ_TYPE_RICH_EDIT,
     [] {
         auto* s = Made<CQZPRichEditShape>(QZ_TYPE_RICH_EDIT);
         s->SetSimpleCurrentText("<b>bold</b>");
         s->SetFrame(0);
         return s;
     },
     &BasePart<CQZPRichTextShape>},
    {"CQZPTableShape", QZ_TYPE_PTABLE,
     [] {
         auto* s = Made<CQZPTableShape>(QZ_TYPE_PTABLE);
         // The size comes first because cell (1, 2) is the last one of a table with 2 rows and 3
         // columns.
         s->SetSize(2, 3);
         s->SetCellText(1, 2, "=Tank.Level");
         s->SetColumnWidth(0, 40);
         return s;
     },
     &BasePart<CQZRectShape>},
};

} // namespace

TEST(KorvaneValueShapes, MadeByTypeIdAndReadBackByteForByteInAScreen)
{
    CQZDataModel model;
    for (const Kind& k : kKinds) {
        CQZDrawShape* s = k.make();
        ASSERT_NE(s, nullptr) << k.name << " is made by its type id";
        EXPECT_EQ(s->GetType(), k.type) << k.name;
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, k.name);
        if (s->GetPointCount() == 0)
            s->Create(QZPRect(10, 10, 110, 60), "");
        // The class name doubles as the object name, which is how the table is found again after
        // loading.
        s->SetObjectName(k.name);
        s->SetCurrentValue(1);
        model.InsertShape(s);
    }
    const std::vector<BYTE> first = SaveModel(model);
    CQZDataModel loaded;
    LoadModel(loaded, first);
    // This stops the test on a wrong count, since the loop below indexes the loaded shapes by the
    // rows of kKinds.
    ASSERT_EQ(loaded.GetShapes().size(), std::size(kKinds));
    EXPECT_EQ(Describe(loaded), Describe(model));
    for (size_t i = 0; i < std::size(kKinds); ++i)
        EXPECT_STREQ(loaded.GetShapes()[i]->GetRuntimeClass()->m_lpszClassName, kKinds[i].name);
    // Describe does not print the fields of these classes, such as decimals or dash lengths.
    // Saving the loaded model again and comparing the bytes covers them.
    EXPECT_EQ(SaveModel(loaded), first);
    auto* table = dynamic_cast<CQZPTableShape*>(loaded.FindCompWithName("CQZPTableShape"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCellText(1, 2), CString("=Tank.Level"));
    EXPECT_EQ(table->GetColumnWidth(0), 40);
}

// Each class's own fields open with their version; one the class does not know is refused at
// its offset, naming the class, and nothing of the record is taken
TEST(KorvaneValueShapes, AnUnknownRecordVersionIsRefusedNamingTheClass)
{
    for (const Kind& k : kKinds) {
        std::unique_ptr<CQZDrawShape> s(k.make());
        s->Create(QZPRect(0, 0, 40, 40), "");
        std::vector<BYTE> bytes = Record(*s);
        // The base part is written from this same shape after Create, so content of varying
        // length, such as its strings, takes the same space in both records.
        const size_t at = k.base(*s).size();
        // The version takes four bytes, so this makes sure that it lies inside the record and that
        // more follows it before a byte is read or changed.
        ASSERT_LT(at + 4, bytes.size()) << k.name;
        ASSERT_EQ(bytes[at], 1) << k.name << ": version 1 right after the base's part";
        // The low byte comes first, so changing this one byte turns version 1 into 2 and leaves
        // the rest of the record as it was.
        bytes[at] = 2;
        std::unique_ptr<CQZDrawShape> fresh(k.make());
        const auto e = LoadRecord(*fresh, bytes);
        ASSERT_NE(e, nullptr) << k.name;
        EXPECT_EQ(e->m_cause, CArchiveException::badSchema) << k.name;
        // The offset reported is where the version starts, not where reading stopped after it.
        EXPECT_EQ(e->m_nOffset, at) << k.name;
        EXPECT_NE(e->m_strDetail.find(k.name), std::string::npos) << e->m_strDetail;
    }
}

TEST(KorvaneValueShapes, ThePlainTablesCountsAreCheckedBeforeAnythingIsMade)
{
    CQZPTableShape t;
    t.Create(QZPRect(0, 0, 90, 60), "");
    t.SetSize(2, 2);
    const std::vector<BYTE> good = Record(t);
    const size_t at = BasePart<CQZRectShape>(t).size() + 4;  // rows, after the version
    // The record holds a 2 x 2 table and just its counts are changed. 512 x 256 makes 131072 cells
    // and is refused as a bad count, like -1. 200 x 300 makes 60000, which is allowed as a size,
    // but the record has too few bytes left for it; the same goes for 2 x 200.
    struct Case {
        int rows, cols, cause;
    } cases[] = {{-1, 2, CArchiveException::badIndex},
                 {1 << 9, 1 << 8, CArchiveException::badIndex},
                 {200, 300, CArchiveException::endOfFile},
                 {2, 200, CArchiveException::endOfFile}};
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = good;
        std::memcpy(&bytes[at], &c.rows, 4);
        // The column count follows the four bytes of the row count.
        std::memcpy(&bytes[at + 4], &c.cols, 4);
        CQZPTableShape fresh;
        fresh.SetSize(1, 1);
        // The marked cell shows whether a refused record has resized or cleared the table before
        // failing.
        fresh.SetCellText(0, 0, "kept");
        const auto e = LoadRecord(fresh, bytes);
        ASSERT_NE(e, nullptr) << c.rows << " x " << c.cols;
        EXPECT_EQ(e->m_cause, c.cause) << c.rows << " x " << c.cols;
        EXPECT_EQ(fresh.GetCellText(0, 0), CString("kept")) << "the table as it was";
    }
    // SetSize refuses the same 512 x 256 as loading does, and the table keeps its two rows.
    EXPECT_FALSE(t.SetSize(1 << 9, 1 << 8));
    EXPECT_EQ(t.GetRows(), 2);
}

TEST(KorvaneValueShapes, FlowDashesFollowThePhaseAndTheDirection)
{
    CQZFlow f;
    f.nDash = 10;
    f.nGap = 8;
    using Dashes = std::vector<std::pair<double, double>>;
    // Dash and gap repeat every 18, so dashes start at 0, 18 and 36, and the last one is cut at
    // the length of 40.
    EXPECT_EQ(f.DashesAlong(40), (Dashes{{0, 10}, {18, 28}, {36, 40}}));
    f.nPhase = 12;
    // A phase of 12 moves the pattern forward by 12. The dash before the start would run from -6
    // to 4 and is cut to 0 to 4; the next ones start at 12 and 30.
    EXPECT_EQ(f.DashesAlong(40), (Dashes{{0, 4}, {12, 22}, {30, 40}})) << "the dash cut at the start";
    f.dSecond = 1;
    // The same dashes are now measured from the far end: 0 to 4 becomes 36 to 40, 12 to 22 becomes
    // 18 to 28, and 30 to 40 becomes 0 to 10. Their order stays that of the flow, so the list runs
    // from high to low.
    EXPECT_EQ(f.DashesAlong(40), (Dashes{{36, 40}, {18, 28}, {0, 10}})) << "backwards, from the end";
    EXPECT_TRUE(f.DashesAlong(0).empty());
    f.nDash = 0;
    f.nGap = -4;
    // Dash and gap would add up to -4 here. The repeat length has to stay above zero, or stepping
    // along the line would not advance.
    EXPECT_EQ(f.Pattern(), 2) << "a damaged pattern still steps";
}

// Laid out between two ports, the up-right link rises from its start to its end's height and
// runs across; ends on one line need no corner
TEST(KorvaneValueShapes, TheUpRightLinkRisesThenRunsAcross)
{
    CQZDataModel model;
    auto* a = new CQZRectShape;
    a->Create(QZPRect(0, 100, 40, 140), "");
    auto* b = new CQZRectShape;
    b->Create(QZPRect(200, 0, 240, 40), "");
    model.InsertShape(a);
    model.InsertShape(b);
    auto* link = new CQZUpRightLinkShape;
    link->Create(QZPRect(0, 0, 1, 1), "");
    model.InsertShape(link);
    // The arguments are fractions of the rectangle's width and height. (1.0, 0.5) on a is the
    // middle of its right edge, (40, 120), and (0.0, 0.5) on b is the middle of its left edge,
    // (200, 20).
    link->ConnectPorts(a->CreateDefaultPort(1.0, 0.5), b->CreateDefaultPort(0.0, 0.5));
    ASSERT_EQ(link->GetPointCount(), 3);
    EXPECT_EQ(QZPPoint(link->GetPointAt(0)), QZPPoint(40, 120));
    // The corner takes its x from the start and its y from the end.
    EXPECT_EQ(QZPPoint(link->GetPointAt(1)), QZPPoint(40, 20));
    EXPECT_EQ(QZPPoint(link->GetPointAt(2)), QZPPoint(200, 20));
    // The move puts b's port at y 120, level with the start. The test does not touch the link, so
    // moving a shape has to lay out its connected links again.
    b->MoveShape(0, 100);
    EXPECT_EQ(link->GetPointCount(), 2) << "level ends: a straight run";
}
