// Shapes made by type id: the model's own table, default sizes for rectangles too small to be
// meant, the plain-shape set-up, the library's ids and ids nobody knows.
#include "ScreenTestSupport.h"

#include "korvane/QZRectShape.h"
#include "screens/PropIds.h"
#include "screens/ShapeFactory.h"
#include "shapes/gauges/ExtEllipseShape.h"
#include "shapes/gauges/ExtMeterShape.h"
#include "shapes/gauges/MyDeferentShape.h"
#include "shapes/gauges/MyPieProgressShape.h"
#include "shapes/gauges/QZPGaugeKnobShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseBarShape.h"
#include "shapes/gauges/QZPGaugeMultiPhaseEllipseShape.h"
#include "shapes/gauges/QZPGaugeTankShape.h"

using namespace screens_test;

namespace {

// Stands in for a shape class that has not joined the player yet.
class FakeAnchorShape : public CQZRectShape {
public:
    // Carries the id of the table row it is registered for, so the shape reports that type when it
    // is made.
    FakeAnchorShape() { SetType(802); }
};
CQZDrawShape* MakeFakeAnchor()
{
    return new FakeAnchorShape;
}
int g_samples = 0;
// The model takes a plain function for sample data, which cannot capture anything, so the count
// lives in a global that the test resets before use.
void CountSample(CQZDrawShape*)
{
    ++g_samples;
}

// Makes a shape without adding it to a model, so the reference is released here, after the
// rectangle and type have been read. The check is EXPECT because ASSERT needs a function that
// returns void; a failure yields a default rectangle.
QZPRect Made(CExtDataModel& m, UINT type, CRect rc, UINT* madeType = nullptr)
{
    CQZDrawShape* s = m.DoCreateShapeByType(type, rc, CString(), nullptr);
    EXPECT_NE(s, nullptr) << type;
    if (!s)
        return QZPRect();
    QZPRect r = s->GetDrawRect();
    if (madeType)
        *madeType = s->GetType();
    s->Release();
    return r;
}

} // namespace

TEST(ShapeFactory, EveryTableIdWithAClassIsMadeWithItsTypeAndEveryOtherRowFallsThrough)
{
    CExtDataModel m;
    int made = 0;
    for (int i = 0; i < GetScreenShapeKindCount(); ++i) {
        const CScreenShapeKind& k = GetScreenShapeKindAt(i);
        CRect rc(10, 10, 200, 200);
        CQZDrawShape* s = m.DoCreateShapeByType(k.nType, rc, CString(), nullptr);
        if (k.pfnMake) {
            ASSERT_NE(s, nullptr) << k.nType;
            EXPECT_EQ(s->GetType(), k.nType);
            // The caller holds the one reference, so the Release below destroys the shape.
            EXPECT_EQ(s->GetRefCount(), 1);
            EXPECT_FALSE(s->GetObjectName().IsEmpty());
            EXPECT_TRUE(s->IsForceUpdate());
            s->Release();
            ++made;
        } else {
            // The library does not know the model's ids: nothing is made.
            EXPECT_EQ(s, nullptr) << k.nType;
        }
    }
    // With 42 rows and 39 made, three rows have no maker. Giving one of them a class raises this
    // number but not the row count.
    EXPECT_EQ(made, 39);  // the classes that are part of the player today
    EXPECT_EQ(GetScreenShapeKindCount(), 42);
}

TEST(ShapeFactory, TheClassesOfTheTableKeepTheirOwnDefaults)
{
    CExtDataModel m;
    // An empty rectangle asks for the default size around its corner. For 804 that is 160 x 160,
    // giving 20 to 180 both ways; for 8014 it is 240 x 60, so the left edge lands at -20 and is
    // not moved back onto the page.
    CRect rc(100, 100, 100, 100);
    CQZDrawShape* e = m.DoCreateShapeByType(804, rc, CString(), nullptr);
    ASSERT_NE(dynamic_cast<CExtEllipseShape*>(e), nullptr);
    EXPECT_EQ(e->GetLineWidth(), 2);
    EXPECT_EQ(e->GetDrawRect(), QZPRect(20, 20, 180, 180));
    e->Release();
    CQZDrawShape* d = m.DoCreateShapeByType(8014, rc, CString(), nullptr);
    ASSERT_NE(dynamic_cast<CMyDeferentShape*>(d), nullptr);
    EXPECT_EQ(d->GetDrawRect(), QZPRect(-20, 70, 220, 130));
    EXPECT_EQ(d->GetType(), 8014u);
    d->Release();
}

TEST(ShapeFactory, UnknownIdsAreRefusedAndLibraryIdsKeepTheCallersRectangle)
{
    CExtDataModel m;
    for (UINT type : {0u, 8006u, 709u, 12345u, 0xFFFFFFFFu}) {
        CRect rc(0, 0, 0, 0);
        EXPECT_EQ(m.DoCreateShapeByType(type, rc, CString(), nullptr), nullptr) << type;
        EXPECT_EQ(m.AddShapeByTypeNew(type, rc), nullptr) << type;
    }
    // The refused calls to AddShapeByTypeNew must not leave anything behind in the model.
    EXPECT_EQ(m.GetCompsCount(), 0);
    UINT t = 0;
    // At 4 x 4 this is smaller than the 8 x 15 that is replaced for id 900 in the next test, yet a
    // library id keeps it as given.
    EXPECT_EQ(Made(m, QZ_TYPE_LABEL, CRect(5, 5, 9, 9), &t), QZPRect(5, 5, 9, 9));
    EXPECT_EQ(t, QZ_TYPE_LABEL);
}

TEST(ShapeFactory, SmallRectanglesTakeTheDefaultSizeCentredOnTheFirstCorner)
{
    struct Case {
        UINT type;
        CRect rc;
        QZPRect expected;
    };
    // Row 802 has no maker of its own, so the fake fills in to make its default size testable. It
    // is taken out again below, and the last check shows that the id is then refused as before.
    ASSERT_TRUE(SetScreenShapeMaker(802, &MakeFakeAnchor));
    // One side that is large enough makes the rectangle count as meant. Otherwise the default size
    // is centred on the first corner given: 70 x 40 for id 900 at (100, 100) runs from 65 to 135
    // and from 80 to 120.
    const Case cases[] = {
        {601, CRect(100, 100, 100, 100), QZPRect(60, 20, 140, 180)},
        {604, CRect(100, 100, 100, 100), QZPRect(65, -40, 135, 240)},
        {802, CRect(100, 100, 100, 100), QZPRect(40, 20, 160, 180)},
        {900, CRect(100, 100, 108, 115), QZPRect(65, 80, 135, 120)},  // 8 x 15: too small
        {900, CRect(100, 100, 111, 115), QZPRect(100, 100, 111, 115)}, // 11 wide: meant
        {900, CRect(100, 100, 110, 125), QZPRect(100, 100, 110, 125)}, // 20 high: meant
        {901, CRect(100, 100, 95, 105), QZPRect(65, 80, 135, 120)},   // reversed: centred on (100, 100)
        {901, CRect(300, 50, 100, 10), QZPRect(100, 10, 300, 50)},    // reversed, large: normalised
    };
    CExtDataModel m;
    for (const Case& c : cases)
        EXPECT_EQ(Made(m, c.type, c.rc), c.expected) << c.type << " " << c.rc.left << "," << c.rc.top;
    SetScreenShapeMaker(802, nullptr);
    CRect rc(100, 100, 100, 100);
    EXPECT_EQ(m.DoCreateShapeByType(802, rc, CString(), nullptr), nullptr);
}

TEST(ShapeFactory, PlainShapesAndNamesAndSampleData)
{
    CExtDataModel m;
    // Both calls are identical, so differing names and captions must come from the model.
    CQZDrawShape* a = m.AddShapeByTypeNew(900, CRect(0, 0, 50, 50));
    CQZDrawShape* b = m.AddShapeByTypeNew(900, CRect(0, 0, 50, 50));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->GetObjectName(), b->GetObjectName());
    EXPECT_NE(a->GetObjectCaption(), b->GetObjectCaption());
    BOOL plain = FALSE;
    // The return value says that the property was found and the variable receives its value, so
    // both are checked.
    EXPECT_TRUE(a->GetPropBoolValue(plain, screen_props::PID_PLAIN_SHAPE));
    EXPECT_TRUE(plain);
    EXPECT_EQ(a->GetLineWidth(), 1);
    EXPECT_EQ(a->GetPenStyle(), 1);
    EXPECT_EQ(a->GetBrushType(), 0u);
    EXPECT_EQ(dynamic_cast<CQZDrawPortsShape*>(a)->GetPortsCount(), 0);

    // The third argument is called to fill a new shape with sample data. One shape is added, so
    // the count must be exactly one; passing null at the end removes the maker for later tests.
    ASSERT_TRUE(SetScreenShapeMaker(8013, &MakeFakeAnchor, &CountSample));
    g_samples = 0;
    EXPECT_NE(m.AddShapeByTypeNew(8013, CRect(0, 0, 0, 0)), nullptr);
    EXPECT_EQ(g_samples, 1);
    SetScreenShapeMaker(8013, nullptr);
}

TEST(ShapeFactory, EachRegisteredKindMakesItsOwnClassAndNoIdIsClaimedTwice)
{
    // (the one refusal this test makes itself aside)
    for (const CString& refused : QZGetRefusedShapeKinds())
        EXPECT_STREQ(refused.GetString(), "CQZRectShape 804");
    for (const CQZShapeKind& k : QZGetShapeKinds()) {
        // The maker is called directly, without the model, and the shape is deleted rather than
        // released.
        CQZDrawShape* s = k.pfnMake();
        EXPECT_EQ(s->GetType(), k.nType) << k.pszClassName;
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, k.pszClassName);
        delete s;
    }
    // A class that joins the player takes the place of its awaited row
    for (int i = 0; i < GetAwaitedShapeKindCount(); ++i)
        EXPECT_EQ(QZFindShapeKind(GetAwaitedShapeKindAt(i).nType), nullptr) << GetAwaitedShapeKindAt(i).pszClassName;
    // Ids that other classes share are never registered by id
    EXPECT_EQ(QZFindShapeKind(709), nullptr);
    EXPECT_EQ(QZFindShapeKind(710), nullptr);
    // The id already belongs to another class, so registration fails and the first owner stays, as
    // the next two checks show. The refusal is noted as class name and id, the text the loop at
    // the top lets pass, which matters when the test is repeated in one process.
    EXPECT_FALSE(QZRegisterShapeKind(CQZShapeKind{804, "CQZRectShape", &QZMakeShapeOf<CQZRectShape>}));
    ASSERT_NE(QZFindShapeKind(804), nullptr);
    EXPECT_STREQ(QZFindShapeKind(804)->pszClassName, "CExtEllipseShape");
}

TEST(ShapeFactory, TheGaugeKindsComeWithTheirDefaultSizes)
{
    const struct {
        UINT type;
        const CRuntimeClass* cls;
        LONG w, h;
    } cases[] = {
        {601, RUNTIME_CLASS(CQZPGaugeTankShape), 80, 160},
        {602, RUNTIME_CLASS(CQZPGaugeMultiPhaseEllipseShape), 240, 240},
        {603, RUNTIME_CLASS(CQZPGaugeKnobShape), 240, 240},
        {604, RUNTIME_CLASS(CQZPGaugeMultiPhaseBarShape), 70, 280},
        {803, RUNTIME_CLASS(CExtMeterShape), 160, 160},
        {8004, RUNTIME_CLASS(CMyPieProgressShape), 160, 160},
    };
    CExtDataModel m;
    for (const auto& c : cases) {
        CRect rc(300, 300, 300, 300);
        CQZDrawShape* s = m.DoCreateShapeByType(c.type, rc, CString(), nullptr);
        ASSERT_NE(s, nullptr) << c.type;
        // Comparing the runtime class pointers demands exactly this class; a dynamic_cast would
        // also accept one derived from it.
        EXPECT_EQ(s->GetRuntimeClass(), c.cls) << c.type;
        // The size is centred on (300, 300): for 604, 70 x 280 gives 265 to 335 across and 160 to
        // 440 down. The sizes are even, so halving them loses nothing.
        EXPECT_EQ(s->GetDrawRect(), QZPRect(300 - c.w / 2, 300 - c.h / 2, 300 + c.w / 2, 300 + c.h / 2)) << c.type;
        s->Release();
    }
    // The ids the busbars share with dimension lines and the tank are nobody's by id.
    EXPECT_EQ(QZFindShapeKind(711), nullptr);
    EXPECT_STREQ(QZFindShapeKind(601)->pszClassName, "CQZPGaugeTankShape");
}
