// Custom properties: the preset rule, declared defaults, conversions, and the page's own.
#include "TestSupport.h"

#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

namespace {
// A shape class that declares two properties the way the application's classes do.
class DeclaringShape : public CQZRectShape {
public:
    void DoAddCustProp() override
    {
        // The base class adds its own declarations first; the two below are appended to the same
        // array.
        CQZRectShape::DoAddCustProp();
        m_custProps.push_back({1924, QZ_VALUE::FromBool(FALSE), ""});
        m_custProps.push_back({2183, QZ_VALUE(3600), ""});
    }
};
}

// A read of a missing id returns false and must not touch the caller's variable, which lets
// callers preset their own default. The presets are all nonzero or non-empty, so a read that
// cleared its output would be noticed.
TEST(KorvaneProperties, TypedReadsKeepThePresetWhenThePropertyIsMissing)
{
    DeclaringShape s;
    BOOL b = TRUE;
    int n = 1548;
    CString text("preset");
    double d = 2.5;
    EXPECT_FALSE(s.GetPropBoolValue(b, 1534));
    EXPECT_FALSE(s.GetPropIntValue(n, 1548));
    EXPECT_FALSE(s.GetPropStringValue(text, 1544));
    EXPECT_FALSE(s.GetPropDoubleValue(d, 1105));
    EXPECT_EQ(b, TRUE);
    EXPECT_EQ(n, 1548);
    EXPECT_EQ(text, "preset");
    EXPECT_EQ(d, 2.5);
}

TEST(KorvaneProperties, DeclaredDefaultsStandUntilAValueIsPut)
{
    DeclaringShape s;
    // The variable starts as the opposite of the declared value, so the check below passes only if
    // the read really wrote to it.
    BOOL animate = TRUE;
    EXPECT_TRUE(s.GetPropBoolValue(animate, 1924));
    EXPECT_EQ(animate, FALSE);
    int span = 0;
    EXPECT_TRUE(s.GetPropIntValue(span, 2183));
    EXPECT_EQ(span, 3600);
    // Putting a value under a declared id replaces the default for that id; the neighbouring
    // declaration 2183 must still be found afterwards.
    s.PutPropBoolValue(1924, TRUE);
    EXPECT_TRUE(s.GetPropBoolValue(animate, 1924));
    EXPECT_EQ(animate, TRUE);
    EXPECT_TRUE(s.FindProperty(2183));
    EXPECT_FALSE(s.FindProperty(9999));
}

TEST(KorvaneProperties, ValuesConvertBetweenNumericTypesButNotToText)
{
    // One row per stored type, with what the int, BOOL and text reads must leave in their
    // variables. A double is cut, not rounded (2.9 reads as 2), and a nonzero number reads as
    // TRUE. For text, -77 means that both numeric reads left their variable alone, even though the
    // text is \"12\".
    struct Case {
        const char* what;
        QZ_VALUE stored;
        int expectInt;
        BOOL expectBool;
        bool textRead;
    } cases[] = {
        {"int", QZ_VALUE(7), 7, TRUE, false},
        {"zero int", QZ_VALUE(0), 0, FALSE, false},
        {"bool", QZ_VALUE::FromBool(TRUE), 1, TRUE, false},
        {"double", QZ_VALUE(2.9), 2, TRUE, false},
        {"colour", QZ_VALUE::FromColor(RGB(1, 2, 3)), int(RGB(1, 2, 3)), TRUE, false},
        {"text", QZ_VALUE(CString("12")), -77, -77, true},
    };
    for (const auto& c : cases) {
        // A new shape for each row keeps the value of the row before from answering the reads.
        CQZRectShape s;
        s.PutPropValue(3000, c.stored);
        // BOOL is an integer type, so it can carry the same marker as n; no conversion in the
        // table yields -77.
        int n = -77;
        BOOL b = -77;
        CString t("none");
        s.GetPropIntValue(n, 3000);
        s.GetPropBoolValue(b, 3000);
        EXPECT_EQ(n, c.expectInt) << c.what;
        EXPECT_EQ(b, c.expectBool) << c.what;
        EXPECT_EQ(bool(s.GetPropStringValue(t, 3000)), c.textRead) << c.what;
        EXPECT_EQ(t, c.textRead ? CString("12") : CString("none")) << c.what;
    }
}

TEST(KorvaneProperties, EveryTypeRoundTripsThroughItsTypedAccessorsAndTheScreenFile)
{
    CQZDataModel model;
    // The shape is built on the heap and passed to the model below; this test never deletes it.
    auto* s = new DeclaringShape;
    s->Create(QZPRect(0, 0, 10, 10), "");
    s->SetObjectName("S");
    // The whole part is a day number and .75 is 18:00. The fraction is exact in binary, so the
    // date can be compared with == after the round trip.
    const COleDateTime when(DATE(45292.75));
    EXPECT_TRUE(s->PutPropBoolValue(10001, TRUE));
    EXPECT_TRUE(s->PutPropStringValue(10002, "pump"));
    EXPECT_TRUE(s->PutPropIntValue(10003, -7));
    EXPECT_TRUE(s->PutPropFloatValue(10004, 1.25f));
    EXPECT_TRUE(s->PutPropDoubleValue(10005, 2.5e10));
    EXPECT_TRUE(s->PutPropDateValue(10006, when));
    EXPECT_TRUE(s->PutPropColorValue(10007, RGB(1, 2, 3)));
    // This value has its top bit set and would be -16 as a signed int, so it shows whether the
    // unsigned type survives saving.
    EXPECT_TRUE(s->PutPropDWordValue(10008, 0xFFFFFFF0u));
    model.InsertShape(s);
    CQZDataModel loaded;
    // Everything from here on reads the loaded model, so both the stored type and the value must
    // have gone through the stream.
    kvtest::LoadModel(loaded, kvtest::SaveModel(model));
    const CQZDrawShape* t = loaded.FindCompWithName("S");
    ASSERT_NE(t, nullptr);
    QZ_VALUE kinds;
    // Entry i is the type of property 10001 + i, so the order must follow the Put calls above. A
    // further property needs a new entry here and a higher loop limit.
    const int expectedType[] = {QZ_VALUE::QZ_VT_BOOL,   QZ_VALUE::QZ_VT_STRING,   QZ_VALUE::QZ_VT_INT,
                                QZ_VALUE::QZ_VT_FLOAT,  QZ_VALUE::QZ_VT_DOUBLE,   QZ_VALUE::QZ_VT_DATETIME,
                                QZ_VALUE::QZ_VT_COLOR,  QZ_VALUE::QZ_VT_DWORD};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t->GetPropertyBag().Find(10001 + i)->GetType(), expectedType[i]) << 10001 + i;
    BOOL b = FALSE;
    CString text;
    int n = 0;
    float f = 0;
    double d = 0;
    COleDateTime dt;
    COLORREF cr = 0;
    DWORD dw = 0;
    EXPECT_TRUE(t->GetPropBoolValue(b, 10001));
    EXPECT_TRUE(t->GetPropStringValue(text, 10002));
    EXPECT_TRUE(t->GetPropIntValue(n, 10003));
    EXPECT_TRUE(t->GetPropFloatValue(f, 10004));
    EXPECT_TRUE(t->GetPropDoubleValue(d, 10005));
    EXPECT_TRUE(t->GetPropDateValue(dt, 10006));
    EXPECT_TRUE(t->GetPropColorValue(cr, 10007));
    EXPECT_TRUE(t->GetPropDWordValue(dw, 10008));
    EXPECT_EQ(b, TRUE);
    EXPECT_EQ(text, "pump");
    EXPECT_EQ(n, -7);
    EXPECT_EQ(f, 1.25f);
    EXPECT_EQ(d, 2.5e10);
    EXPECT_EQ(DATE(dt), DATE(when));
    EXPECT_EQ(cr, RGB(1, 2, 3));
    EXPECT_EQ(dw, 0xFFFFFFF0u);
    // Across types: a date read as a double is its day number, a number read as a date is that
    // day, an int read as a float keeps its value; text is no number.
    EXPECT_TRUE(t->GetPropDoubleValue(d, 10006));
    EXPECT_EQ(d, 45292.75);
    EXPECT_TRUE(t->GetPropDateValue(dt, 10003));
    EXPECT_EQ(DATE(dt), -7.0);
    EXPECT_TRUE(t->GetPropFloatValue(f, 10003));
    EXPECT_EQ(f, -7.0f);
    // The text \"pump\" gives no number, so the read must fail and the 5 must remain.
    dw = 5;
    EXPECT_FALSE(t->GetPropDWordValue(dw, 10002));
    EXPECT_EQ(dw, 5u);
    // The same rule for an id that the shape lacks: the preset 9 stays.
    f = 9;
    EXPECT_FALSE(t->GetPropFloatValue(f, 4711));
    EXPECT_EQ(f, 9.0f);
}

TEST(KorvaneProperties, AUserPropertyIsAddedOnceUnderAnIdTheShapeDoesNotHave)
{
    DeclaringShape s;
    // The adders take different value types. Lambdas without captures convert to plain function
    // pointers, so one table can drive all eight through the same signature.
    struct Case {
        const char* what;
        BOOL (*add)(CQZDrawShape&, long);
        int type;
    } cases[] = {
        {"bool", [](CQZDrawShape& x, long id) { return x.AddBoolUserProperty(id, TRUE, "b"); }, QZ_VALUE::QZ_VT_BOOL},
        {"string", [](CQZDrawShape& x, long id) { return x.AddStringUserProperty(id, "v", "s"); }, QZ_VALUE::QZ_VT_STRING},
        {"int", [](CQZDrawShape& x, long id) { return x.AddIntUserProperty(id, 5, "i"); }, QZ_VALUE::QZ_VT_INT},
        {"float", [](CQZDrawShape& x, long id) { return x.AddFloatUserProperty(id, 0.5f, "f"); }, QZ_VALUE::QZ_VT_FLOAT},
        {"double", [](CQZDrawShape& x, long id) { return x.AddDoubleUserProperty(id, 0.25, "d"); }, QZ_VALUE::QZ_VT_DOUBLE},
        {"date", [](CQZDrawShape& x, long id) { return x.AddDateUserProperty(id, 2.0, "t"); }, QZ_VALUE::QZ_VT_DATETIME},
        {"colour", [](CQZDrawShape& x, long id) { return x.AddColorUserProperty(id, 0xFF, "c"); }, QZ_VALUE::QZ_VT_COLOR},
        {"dword", [](CQZDrawShape& x, long id) { return x.AddDWordUserProperty(id, 7, "w"); }, QZ_VALUE::QZ_VT_DWORD},
    };
    // The id goes up by one per row, so the rows get 10000 to 10007, and the int row, at index 2,
    // gets 10002.
    long id = 10000;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.add(s, id)) << c.what;
        EXPECT_EQ(s.GetPropertyBag().Find(int(id))->GetType(), c.type) << c.what;
        // The second time, and for a property the class declares, nothing is added.
        EXPECT_FALSE(c.add(s, id)) << c.what;
        EXPECT_FALSE(c.add(s, 1924)) << c.what;
        ++id;
    }
    // Each row made three calls of which one was accepted, so refused calls must leave no entry
    // behind. Entries keep the order in which they were added.
    ASSERT_EQ(s.GetUserProperties().size(), 8u);
    EXPECT_EQ(s.GetUserProperties()[2].strText, "i");
    EXPECT_EQ(s.GetUserProperties()[2].nID, 10002);
    // The bool row tried to add TRUE under 1924; the declared FALSE must have survived that
    // refusal.
    BOOL animate = TRUE;
    EXPECT_TRUE(s.GetPropBoolValue(animate, 1924));
    EXPECT_EQ(animate, FALSE);
    // A copy carries the user properties.
    DeclaringShape copy;
    copy = s;
    EXPECT_EQ(copy.GetUserProperties().size(), 8u);
    // The copy must know the id as taken, not merely list it, so adding 10002 again is refused.
    EXPECT_FALSE(copy.AddIntUserProperty(10002, 1, "again"));
}

TEST(KorvaneProperties, PagePropertiesFollowTheSameRule)
{
    CQZDataModel m;
    int period = 1000;
    EXPECT_FALSE(m.GetPropIntValue(period, 2123));
    EXPECT_EQ(period, 1000);
    // Putting a page value creates the property if it is missing: the same read that failed above
    // now succeeds and overwrites the preset 1000.
    m.ChangeModelIntProp(250, 2123);
    EXPECT_TRUE(m.GetPropIntValue(period, 2123));
    EXPECT_EQ(period, 250);
    BOOL centre = TRUE;
    EXPECT_FALSE(m.GetPropBoolValue(centre, 2144));
    m.ChangeModelBoolProp(FALSE, 2144);
    EXPECT_TRUE(m.GetPropBoolValue(centre, 2144));
    EXPECT_EQ(centre, FALSE);
    QZ_VALUE v;
    // The type set beforehand asks for a conversion: the stored int 250 comes back in the double
    // member as 250.0.
    v.SetType(QZ_VALUE::QZ_VT_DOUBLE);
    EXPECT_TRUE(m.GetModelPropValue(v, 2123));
    EXPECT_EQ(v.m_dValue, 250.0);
}

TEST(KorvaneProperties, TheRegisteredProxyDeclaresTheDefaultsOfEveryShape)
{
    struct Proxy : CQZPVisualProxy {
        void DoInitDefaultProp(QZPCustPropArray& props) override
        {
            props.push_back({2184, QZ_VALUE(8), ""});
        }
    };
    // The proxy is registered before the shape is made, so its default is there at the first read,
    // though CQZRectShape itself is given no value for 2184 here.
    QZSetVisualProxy(new Proxy);
    CQZRectShape s;
    int anchor = 0;
    EXPECT_TRUE(s.GetPropIntValue(anchor, 2184));
    EXPECT_EQ(anchor, 8);
    // The proxy is global state; without this reset, shapes in later tests would also get property
    // 2184.
    QZSetVisualProxy(nullptr);
}

TEST(KorvaneObservers, ModelNotifiesItsObserversAndToleratesDetachingWhileNotifying)
{
    struct Watcher : CQZObserver {
        int UpdateObserver(CObject* pSender, LONG lCode, CObject*) override
        {
            sender = pSender;
            codes.push_back(lCode);
            // Detaches from inside the callback, while the model is still going through its
            // observers.
            if (detachSelf)
                model->DetachObserver(this);
            return 1;
        }
        CObject* sender = nullptr;
        std::vector<LONG> codes;
        bool detachSelf = false;
        CQZDataModel* model = nullptr;
    };
    CQZDataModel m;
    Watcher a, b;
    a.model = b.model = &m;
    a.detachSelf = true;
    // a is attached ahead of b, so its removal during the first notification must not make the
    // model pass over b. b must get 3011 and 3012 once each despite being attached twice, and a
    // gets 3011 alone.
    m.AttachObserver(&a);
    m.AttachObserver(&b);
    m.AttachObserver(&b);  // once only
    m.NotifyObserver(3011, nullptr);
    m.NotifyObserver(3012, nullptr);
    EXPECT_EQ(a.codes, std::vector<LONG>({3011}));
    EXPECT_EQ(b.codes, std::vector<LONG>({3011, 3012}));
    EXPECT_EQ(b.sender, &m);
}
