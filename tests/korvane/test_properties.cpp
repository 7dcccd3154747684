// Custom properties: the preset rule, declared defaults, conversions, and the page's own.
#include "TestSupport.h"

#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRectShape.h"

#include <gtest/gtest.h>

namespace {
// A shape class that declares two properties the way the application's classes do.
class DeclaringShape : public CQZRectShape {
public:
    // The base class adds its properties first, then these two are appended. Reads find them with
    // their default values although nothing was put.
    void DoAddCustProp() override
    {
        CQZRectShape::DoAddCustProp();
        m_custProps.push_back({1924, QZ_VALUE::FromBool(FALSE), ""});
        m_custProps.push_back({2183, QZ_VALUE(3600), ""});
    }
};
}

TEST(KorvaneProperties, TypedReadsKeepThePresetWhenThePropertyIsMissing)
{
    DeclaringShape s;
    BOOL b = TRUE;
    int n = 1548;
    CString text("preset");
    double d = 2.5;
    // The getters take the preset by reference and return FALSE for an id the shape does not have.
    // The variable must then come back untouched, so callers can load their default into it
    // beforehand.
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
    // Starts as the opposite of the declared FALSE, so the check below shows that the read really
    // wrote the variable.
    BOOL animate = TRUE;
    EXPECT_TRUE(s.GetPropBoolValue(animate, 1924));
    EXPECT_EQ(animate, FALSE);
    int span = 0;
    EXPECT_TRUE(s.GetPropIntValue(span, 2183));
    EXPECT_EQ(span, 3600);
    s.PutPropBoolValue(1924, TRUE);
    EXPECT_TRUE(s.GetPropBoolValue(animate, 1924));
    EXPECT_EQ(animate, TRUE);
    EXPECT_TRUE(s.FindProperty(2183));
    EXPECT_FALSE(s.FindProperty(9999));
}

TEST(KorvaneProperties, ValuesConvertBetweenNumericTypesButNotToText)
{
    // The value -77 marks a variable that was not written. A double loses its fraction (2.9 reads
    // as 2), a nonzero number reads as TRUE, and the text "12" is not parsed, so both numeric
    // reads leave -77 standing.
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
        CQZRectShape s;
        s.PutPropValue(3000, c.stored);
        int n = -77;
        // BOOL is an int, so it can hold -77, which tells "not written" apart from both TRUE and
        // FALSE.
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

TEST(KorvaneProperties, PagePropertiesFollowTheSameRule)
{
    CQZDataModel m;
    int period = 1000;
    EXPECT_FALSE(m.GetPropIntValue(period, 2123));
    EXPECT_EQ(period, 1000);
    // The new value comes first and the id second, the reverse of PutPropBoolValue on a shape.
    // Both are plain integers, so swapped arguments would still compile.
    m.ChangeModelIntProp(250, 2123);
    EXPECT_TRUE(m.GetPropIntValue(period, 2123));
    EXPECT_EQ(period, 250);
    BOOL centre = TRUE;
    EXPECT_FALSE(m.GetPropBoolValue(centre, 2144));
    m.ChangeModelBoolProp(FALSE, 2144);
    EXPECT_TRUE(m.GetPropBoolValue(centre, 2144));
    EXPECT_EQ(centre, FALSE);
    QZ_VALUE v;
    // The type set before the call chooses the form of the answer: the int 250 stored above comes
    // back as 250.0 in m_dValue.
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
    // The proxy must be registered before the shape's properties are read. That is how the shape
    // knows id 2184 without declaring it.
    QZSetVisualProxy(new Proxy);
    CQZRectShape s;
    int anchor = 0;
    EXPECT_TRUE(s.GetPropIntValue(anchor, 2184));
    EXPECT_EQ(anchor, 8);
    // The registration is global, so it is taken back here. Otherwise shapes in later tests would
    // also have property 2184.
    QZSetVisualProxy(nullptr);
}

TEST(KorvaneObservers, ModelNotifiesItsObserversAndToleratesDetachingWhileNotifying)
{
    struct Watcher : CQZObserver {
        int UpdateObserver(CObject* pSender, LONG lCode, CObject*) override
        {
            sender = pSender;
            codes.push_back(lCode);
            // Detaches after recording the code, so watcher a keeps 3011 and misses 3012. The
            // observer list changes while the model is still notifying, and b, attached after a,
            // must get 3011 all the same.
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
    m.AttachObserver(&a);
    m.AttachObserver(&b);
    // A second entry for b would show as 3011 and 3012 each recorded twice.
    m.AttachObserver(&b);  // once only
    m.NotifyObserver(3011, nullptr);
    m.NotifyObserver(3012, nullptr);
    EXPECT_EQ(a.codes, std::vector<LONG>({3011}));
    EXPECT_EQ(b.codes, std::vector<LONG>({3011, 3012}));
    EXPECT_EQ(b.sender, &m);
}
