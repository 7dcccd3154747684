/*
 * Tests the automation layer from values up to objects: variant conversion, safe arrays, dispatch
 * maps, handles and the ProgID registry. Host is the common sample object; calls reach it by name
 * or by dispid, its map converts the arguments, and its live counter shows when the last reference
 * is gone. Root and Derived cover objects whose members are spread over several chained maps. Some
 * tests use process-wide state, such as the global registry and the application lock count, so
 * they must not assume that it starts empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/automation/Dispatch.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"

using namespace automation;

namespace {

// ---- coercion ----
struct Coerce {
    Variant in;
    VARTYPE to;
    HRESULT hr;
    // For VT_BOOL this is -1 for true and 0 for false, the automation convention.
    double num;      // expected numeric value when hr is S_OK and the target is numeric
    const char* str; // expected text for VT_BSTR targets
};

class ChangeTypeTable : public ::testing::TestWithParam<Coerce> {};

TEST_P(ChangeTypeTable, FollowsAutomationRules)
{
    const Coerce& c = GetParam();
    Variant out;
    // The result code is compared even when the conversion should fail. The value is compared only
    // on success, since failing rows carry placeholder values.
    EXPECT_EQ(ChangeType(out, c.in, c.to), c.hr);
    if (c.hr != S_OK) return;
    EXPECT_EQ(out.vt(), c.to);
    if (c.to == VT_BSTR) EXPECT_EQ(out.strVal(), QString::fromUtf8(c.str));
    else if (c.to == VT_BOOL) EXPECT_EQ(out.intVal(), static_cast<int>(c.num));
    else EXPECT_DOUBLE_EQ(out.ToDouble(), c.num);
}

// Rounding happens before the range check: 32767.5 goes to the even 32768, which no longer fits
// VT_I2. An empty variant converts to 0 or "", but Null is refused. The date is in days counted
// from 30 December 1899: 45356 days, plus 6.5 / 24 = 0.2708 for 06:30.
INSTANTIATE_TEST_SUITE_P(
    Variants, ChangeTypeTable,
    ::testing::Values(
        Coerce{Variant::I4(32767), VT_I2, S_OK, 32767, ""},
        Coerce{Variant::I4(32768), VT_I2, DISP_E_OVERFLOW, 0, ""},
        Coerce{Variant::I4(-32769), VT_I2, DISP_E_OVERFLOW, 0, ""},
        Coerce{Variant::R8(2.5), VT_I2, S_OK, 2, ""},   // half to even
        Coerce{Variant::R8(3.5), VT_I2, S_OK, 4, ""},
        Coerce{Variant::R8(-2.5), VT_I4, S_OK, -2, ""},
        Coerce{Variant::R8(32767.5), VT_I2, DISP_E_OVERFLOW, 0, ""},
        Coerce{Variant::R8(NAN), VT_I4, DISP_E_OVERFLOW, 0, ""},
        Coerce{Variant::Str(" 12.5 "), VT_R8, S_OK, 12.5, ""},
        Coerce{Variant::Str("1e3"), VT_I4, S_OK, 1000, ""},
        Coerce{Variant::Str("1,5"), VT_R8, DISP_E_TYPEMISMATCH, 0, ""}, // C locale: no decimal comma
        Coerce{Variant::Str("12abc"), VT_I4, DISP_E_TYPEMISMATCH, 0, ""},
        Coerce{Variant::Str(""), VT_I4, DISP_E_TYPEMISMATCH, 0, ""},
        Coerce{Variant::Str("&HFF"), VT_I4, S_OK, 255, ""},
        Coerce{Variant::Str("40000"), VT_I2, DISP_E_OVERFLOW, 0, ""},
        Coerce{Variant::Str("True"), VT_BOOL, S_OK, -1, ""},
        Coerce{Variant::Str("false"), VT_BOOL, S_OK, 0, ""},
        Coerce{Variant::Str("2"), VT_BOOL, S_OK, -1, ""},
        Coerce{Variant::Str("yes"), VT_BOOL, DISP_E_TYPEMISMATCH, 0, ""},
        Coerce{Variant::Str("True"), VT_I4, DISP_E_TYPEMISMATCH, 0, ""},
        Coerce{Variant::Bool(true), VT_I2, S_OK, -1, ""},
        Coerce{Variant::Bool(true), VT_BSTR, S_OK, 0, "True"},
        Coerce{Variant::R8(0.1 + 0.2), VT_BSTR, S_OK, 0, "0.3"},
        Coerce{Variant::R8(1e20), VT_BSTR, S_OK, 0, "1E+20"},
        Coerce{Variant::R8(-12.25), VT_BSTR, S_OK, 0, "-12.25"},
        Coerce{Variant::I2(-5), VT_BSTR, S_OK, 0, "-5"},
        Coerce{Variant(), VT_I4, S_OK, 0, ""},
        Coerce{Variant(), VT_BSTR, S_OK, 0, ""},
        Coerce{Variant::Null(), VT_I4, DISP_E_TYPEMISMATCH, 0, ""},
        Coerce{Variant::Str("2024-03-05 06:30"), VT_DATE, S_OK, 45356.270833333336, ""},
        Coerce{Variant::R8(3e6), VT_DATE, DISP_E_OVERFLOW, 0, ""},
        Coerce{Variant::Date(1.5), VT_R8, S_OK, 1.5, ""},
        Coerce{Variant::R8(300), VT_UI1, DISP_E_OVERFLOW, 0, ""},
        Coerce{Variant::Dispatch(DispatchPtr()), VT_I4, DISP_E_TYPEMISMATCH, 0, ""}));

TEST(SafeArrays, BoundsRedimAndLimits)
{
    // Each pair is a lower bound and an element count, not two bounds. {1, 2} therefore runs from
    // 1 to 1 + 2 - 1 = 2.
    auto a = SafeArray::Create({{1, 2}, {0, 3}}); // (1 To 2, 0 To 2)
    ASSERT_TRUE(a);
    std::int32_t lb = 0, ub = 0;
    // Dimensions are numbered from 1, so asking for dimension 3 of this two-dimensional array must
    // fail.
    EXPECT_TRUE(a->GetLBound(1, lb) && a->GetUBound(1, ub));
    EXPECT_EQ(lb, 1);
    EXPECT_EQ(ub, 2);
    EXPECT_FALSE(a->GetUBound(3, ub));
    const std::int32_t ix[] = {2, 1};
    EXPECT_EQ(a->PutElement(ix, 2, Variant::I4(7)), S_OK);
    // 0 is below the first dimension's lower bound of 1. An index list of the wrong length, as in
    // the call after it, gives the same error code.
    const std::int32_t bad[] = {0, 1};
    EXPECT_EQ(a->PutElement(bad, 2, Variant::I4(7)), DISP_E_BADINDEX);
    EXPECT_EQ(a->PutElement(ix, 1, Variant::I4(7)), DISP_E_BADINDEX);
    // Preserve keeps elements when only the last dimension changes
    ASSERT_TRUE(a->Redim({{1, 2}, {0, 5}}, true));
    Variant v;
    EXPECT_EQ(a->GetElement(ix, 2, v), S_OK);
    EXPECT_EQ(v.ToLong(), 7);
    // This would grow the first dimension from 2 to 3 elements, which can't be done while
    // preserving the contents, so it is refused.
    EXPECT_FALSE(a->Redim({{1, 3}, {0, 5}}, true));
    EXPECT_FALSE(SafeArray::CreateVector(0, -1));
    // 65536 * 65536 is 4294967296 elements, which must be refused before any memory is requested
    // for them.
    EXPECT_FALSE(SafeArray::Create({{0, 1 << 16}, {0, 1 << 16}})); // above the element limit
    // copies are deep
    auto c = a->Clone();
    // Changes the clone only. If the two shared storage, the original would now read 1 instead of
    // 7.
    c->PutElement(ix, 2, Variant::I4(1));
    a->GetElement(ix, 2, v);
    EXPECT_EQ(v.ToLong(), 7);
}

// ---- dispatch maps ----
class Host : public DispatchObject<Host> {
public:
    // Counts existing Host objects, including derived ones, because their construction runs this
    // constructor too.
    static int live;
    Host() { ++live; }
    ~Host() override { --live; }
    static const DispatchMap<Host>& Map()
    {
        // Built once, on first use, and shared by all instances. Dispids follow the order of these
        // calls, from Test as 1 to Name as 6, so inserting an entry shifts the numbers the tests
        // expect.
        static const DispatchMap<Host> m = DispatchMap<Host>()
            .Method("Test", VT_I4, {}, &Host::Test)
            .Method("SetShort", VT_BOOL, {VT_I2}, &Host::SetShort)
            .Method("Join", VT_BSTR, {VT_BSTR, VT_I4, VT_R8}, &Host::Join)
            .Method("Raise", VT_EMPTY, {}, [](Host&, const Variant*) -> Variant {
                // Thrown inside the call, this must reach the caller as DISP_E_EXCEPTION, with the
                // code and text in ExcepInfo.
                throw DispatchError(static_cast<SCODE>(0x80040200u), "no such tag");
            })
            .Property("Level", VT_R8, &Host::GetLevel, &Host::SetLevel)
            .Property("Name", VT_BSTR, &Host::GetName);
        return m;
    }
    int Test() { return 1; }
    // Returns the number itself although the map declares VT_BOOL, so the return value must be
    // converted as well. The stored value lets a test see whether the method ran.
    int SetShort(short s) { last = s; return s; }
    QString Join(QString a, int b, double c) { return a + QString::number(b) + QString::number(c); }
    double GetLevel() { return level; }
    void SetLevel(double d) { level = d; }
    QString GetName() { return "host"; }
    short last = 0;
    double level = 0;
};
int Host::live = 0;

TEST(DispatchMaps, DispidsByPositionAndNamesCaseBlind)
{
    DispatchPtr h = MakeDispatch<Host>();
    DISPID id = 0;
    EXPECT_EQ(h->GetIDsOfNames("SetShort", id), S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(h->GetIDsOfNames("setshort", id), S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(h->GetIDsOfNames("LEVEL", id), S_OK);
    // Level is the fifth entry. Properties share one numbering with methods, so the four methods
    // before it count.
    EXPECT_EQ(id, 5);
    EXPECT_EQ(h->GetIDsOfNames("Missing", id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(h->GetMemberKind(5), MemberKind::Property);
    EXPECT_EQ(h->GetMemberKind(1), MemberKind::Method);
}

TEST(DispatchMaps, ArgumentsAreCoercedAndFailuresCarryTheirCode)
{
    DispatchPtr h = MakeDispatch<Host>();
    // Gives direct access to the members behind the dispatch interface, so the tests can check
    // side effects and not just return values.
    Host& host = *static_cast<Host*>(h.get());
    Variant r;
    ExcepInfo ex;
    // None of the arguments has the declared type. They become "1", 2 and 3.5, and Join strings
    // them together as "123.5".
    EXPECT_EQ(CallByName(h.get(), "Join", DISPATCH_METHOD, {Variant::I4(1), Variant::Str("2"), Variant::Str("3.5")}, &r), S_OK);
    EXPECT_EQ(r.strVal(), "123.5");
    // -7.0 arrives as the short -7. On the way back, -7 is nonzero and becomes the boolean true,
    // which is -1.
    EXPECT_EQ(CallByName(h.get(), "SetShort", DISPATCH_METHOD, {Variant::R8(-7.0)}, &r), S_OK);
    EXPECT_EQ(r.vt(), VT_BOOL);
    EXPECT_EQ(r.intVal(), -1);
    EXPECT_EQ(host.last, -7);
    EXPECT_EQ(CallByName(h.get(), "SetShort", DISPATCH_METHOD, {Variant::I4(40000)}, &r, &ex), DISP_E_OVERFLOW);
    // Still -7 from the earlier call: a failed conversion must stop the call before the method
    // runs.
    EXPECT_EQ(host.last, -7);
    EXPECT_EQ(CallByName(h.get(), "SetShort", DISPATCH_METHOD, {Variant::Str("x")}, &r, &ex), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(CallByName(h.get(), "SetShort", DISPATCH_METHOD, {}, &r, &ex), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(CallByName(h.get(), "Level", DISPATCH_PROPERTYPUT, {Variant::Str("2.5")}, nullptr, &ex), S_OK);
    EXPECT_EQ(host.level, 2.5);
    // Name was mapped with a getter only. Assigning to it gives the same code as assigning to a
    // method, and the description tells that it is read-only.
    EXPECT_EQ(CallByName(h.get(), "Name", DISPATCH_PROPERTYPUT, {Variant::Str("x")}, nullptr, &ex), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(ex.description.contains("read-only"));
    EXPECT_EQ(CallByName(h.get(), "Test", DISPATCH_PROPERTYPUT, {Variant::I4(1)}, nullptr, &ex), DISP_E_MEMBERNOTFOUND);
    // Clears the text left by the failed assignments, so the checks below can only pass on what
    // Raise supplies.
    ex.Clear();
    EXPECT_EQ(CallByName(h.get(), "Raise", DISPATCH_METHOD, {}, &r, &ex), DISP_E_EXCEPTION);
    EXPECT_EQ(ex.scode, static_cast<SCODE>(0x80040200u));
    EXPECT_EQ(ex.description, "no such tag");
    EXPECT_EQ(h->Invoke(999, DISPATCH_METHOD, nullptr, 0, &r, &ex), DISP_E_MEMBERNOTFOUND);
}

TEST(DispatchMaps, LastReferenceDeletesTheObject)
{
    {
        DispatchPtr a = MakeDispatch<Host>();
        DispatchPtr b = a;
        // The count includes the reference returned by MakeDispatch and the copy in b.
        EXPECT_EQ(a->RefCount(), 2);
        EXPECT_EQ(Host::live, 1);
        // Drops one of two references, so the object must survive until b goes out of scope at the
        // end of the block.
        a = DispatchPtr();
        EXPECT_EQ(Host::live, 1);
    }
    EXPECT_EQ(Host::live, 0);
}

// ---- handles ----
TEST(Handles, StableNonZeroTaggedAndNeverReusedWhileLive)
{
    // A local registry, so the handles of this test are independent of any others. The tags 1 and
    // 2 are the object kinds that Resolve can check.
    HandleRegistry reg;
    int a = 0, b = 0, c = 0;
    const auto ha = reg.Register(&a, 1);
    const auto hb = reg.Register(&b, 2);
    EXPECT_NE(ha, 0u);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(reg.Register(&a, 1), ha); // same object, same handle
    EXPECT_EQ(reg.Resolve(ha, 1), &a);
    EXPECT_EQ(reg.Resolve(ha, 2), nullptr); // wrong kind
    // Without a kind, Resolve accepts whatever kind the handle was registered with.
    EXPECT_EQ(reg.Resolve(ha), &a);
    EXPECT_EQ(reg.Resolve(0), nullptr);
    EXPECT_EQ(reg.Resolve(12345), nullptr);
    EXPECT_EQ(reg.Register(nullptr, 1), 0u);
    reg.Unregister(&a);
    EXPECT_EQ(reg.Resolve(ha), nullptr); // stale
    // Registered right after a was removed, when a registry that recycles handles would be most
    // likely to give out the old value again.
    const auto hc = reg.Register(&c, 1);
    EXPECT_NE(hc, ha);
    EXPECT_NE(hc, hb);
    // an object at the address of a dead one gets a new handle, so old handles stay stale
    const auto ha2 = reg.Register(&a, 1);
    EXPECT_NE(ha2, ha);
    EXPECT_EQ(reg.Resolve(ha), nullptr);
}

// ---- ProgIDs ----
TEST(ProgIds, FactoriesByNameCaseBlind)
{
    ProgIdRegistry reg;
    EXPECT_TRUE(reg.Register("Quillmark.HMIVarHost", [] { return MakeDispatch<Host>(); }));
    // Names differing only in case are the same ProgID. The second factory must be rejected
    // without replacing the first; its empty result would make the Create below fail.
    EXPECT_FALSE(reg.Register("quillmark.hmivarhost", [] { return DispatchPtr(); }));
    DispatchPtr p = reg.Create("QUILLMARK.HMIVARHOST");
    ASSERT_TRUE(p);
    DISPID id;
    EXPECT_EQ(p->GetIDsOfNames("Test", id), S_OK);
    EXPECT_FALSE(reg.Create("Nope.Nothing"));
    // A factory that throws must look to the caller like a failed creation: Create gives an empty
    // pointer and the exception does not get out.
    reg.Register("Broken.Factory", []() -> DispatchPtr { throw std::runtime_error("x"); });
    EXPECT_FALSE(reg.Create("Broken.Factory"));
}

// A shape host class as the host folder writes one: registered beside itself, by class name
class CHMIShapeProbeHost : public Host {};
// Runs at namespace scope, so no test has to register the class. The two strings in braces are its
// class and interface identifiers.
REGISTER_SHAPE_HOST(CHMIShapeProbeHost, "Probex.HMIShapeProbeHost", "{00000000-0000-0000-0000-000000000001}",
                    "{00000000-0000-0000-0000-000000000002}")

TEST(ProgIds, HostClassesRegisterThemselvesByClassNameUnderTheirOwnProgId)
{
    EXPECT_EQ(ShapeHostProgId("CHMIShapeProbeHost"), QStringLiteral("Probex.HMIShapeProbeHost"));
    // Class names must match in full, with the leading C. Otherwise the result is an empty string.
    EXPECT_EQ(ShapeHostProgId("HMIShapeProbeHost"), QString());
    const ProgIdRegistry::ClassIdentity* c = ProgIdRegistry::Global().FindClass("CHMIShapeProbeHost");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clsid, QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    EXPECT_EQ(c->iid, QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
    // Both routes, by ProgID and by class name, must lead to the same factory. The ProgID is in
    // lower case here to show that case does not matter in the global registry either.
    for (DispatchPtr p : {ProgIdRegistry::Global().Create(QStringLiteral("probex.hmishapeprobehost")),
                          ProgIdRegistry::Global().CreateByClass(QStringLiteral("CHMIShapeProbeHost"))}) {
        ASSERT_TRUE(p);
        // The class adds no members to Host, so only the dynamic type shows that the right one was
        // created.
        EXPECT_NE(dynamic_cast<CHMIShapeProbeHost*>(p.get()), nullptr);
    }
    EXPECT_FALSE(ProgIdRegistry::Global().CreateByClass(QStringLiteral("CHMIShapeNoSuchHost")));
    // A class name or ProgID is taken once
    EXPECT_FALSE(ProgIdRegistry::Global().RegisterClass({"CHMIShapeProbeHost", "Other.Probe", "", ""},
                                                        [] { return MakeDispatch<Host>(); }));
    EXPECT_FALSE(ProgIdRegistry::Global().RegisterClass({"COtherProbe", "PROBEX.HMISHAPEPROBEHOST", "", ""},
                                                        [] { return MakeDispatch<Host>(); }));
}

// ---- chained tables ----
struct Root : ChainedDispatchObject<Root> {
    // Raised only by the base table's Left, so it shows which of the two entries with that name
    // ran.
    int calls = 0;
    const Levels& Chain() const override
    {
        static const Map base = Map().Method("Left", VT_I4, {}, [](Root& r, const Variant*) {
            ++r.calls;
            return Variant::I4(7);
        });
        // The second entry repeats the base's Left in another case. Since this table is listed
        // first, its entry hides the base one in lookups by name.
        static const Map own = Map()
                                   .Method("Extra", VT_I4, {VT_I2}, [](Root&, const Variant* a) { return a[0]; })
                                   .Method("left", VT_I4, {}, [](Root&, const Variant*) { return Variant::I4(1); });
        // Order is priority: nearest table first. The list holds pointers, so the maps have to be
        // static and outlive it.
        static const Levels levels = {&own, &base};
        return levels;
    }
};
struct Derived : Root {
    const Levels& Chain() const override
    {
        static const Map own = Map().Method("Only", VT_BOOL, {}, [](Root&, const Variant*) { return Variant::Bool(true); });
        // Built once by a lambda that runs on the first call, putting this class's table in front
        // of the base's two. Derived ends up with three levels.
        static const Levels levels = [&] {
            Levels l{&own};
            // The qualified name bypasses virtual dispatch. A plain Chain() would enter this
            // function again while its static is still being initialized.
            for (const Map* m : Root::Chain()) l.push_back(m);
            return l;
        }();
        return levels;
    }
};

// A dispid holds the table's depth in the upper 16 bits and the position, from 1, in the lower
// ones. Extra is first in the table at depth 1, so 1 * 65536 + 1 = 0x10001.
TEST(ChainedTables, OwnTableFirstThenEachBaseWithTheDepthInTheUpperBits)
{
    DispatchPtr p = MakeDispatch<Derived>();
    struct Case {
        const char* name;
        HRESULT hr;
        DISPID id;
    } cases[] = {
        {"ONLY", S_OK, 1},
        {"extra", S_OK, 0x10001},
        {"Left", S_OK, 0x10002},  // the nearer table's entry wins
        {"nothing", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const Case& c : cases) {
        // Set to 0 so that an unknown name passes only if the lookup itself writes DISPID_UNKNOWN.
        DISPID id = 0;
        EXPECT_EQ(p->GetIDsOfNames(c.name, id), c.hr) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    Variant r;
    ExcepInfo ex;
    // Depth 2, position 1. An entry hidden by name can still be reached by its dispid, and it
    // returns 7 where the nearer one returns 1.
    EXPECT_EQ(p->Invoke(0x20001, DISPATCH_METHOD, nullptr, 0, &r, &ex), S_OK); // the base's own Left
    EXPECT_EQ(r.ToLong(), 7);
    EXPECT_EQ(static_cast<Root*>(p.get())->calls, 1);
    const Variant big = Variant::I4(40000);
    // Extra takes a VT_I2, and 40000 exceeds its limit of 32767. Arguments are checked in chained
    // tables just as in a single map.
    EXPECT_EQ(p->Invoke(0x10001, DISPATCH_METHOD, &big, 1, &r, &ex), DISP_E_OVERFLOW);
    // In turn: no position, a depth past the last table, a position past the end of a two-entry
    // table, and a negative id.
    for (DISPID bad : {DISPID(0), DISPID(0x30001), DISPID(0x10009), DISPID(-1)})
        EXPECT_EQ(p->Invoke(bad, DISPATCH_METHOD, nullptr, 0, &r, &ex), DISP_E_MEMBERNOTFOUND) << bad;
    // Only, Extra and both spellings of Left: the hidden entry is counted too.
    EXPECT_EQ(p->GetMemberNames().size(), 4u);
}

TEST(AppLock, CountsLocksTakenAndReleased)
{
    // The count is shared by the whole process, so the test measures changes from its current
    // value instead of expecting 0.
    const long before = AppLockCount();
    LockApp();
    LockApp();
    EXPECT_EQ(AppLockCount(), before + 2);
    UnlockApp();
    UnlockApp();
    EXPECT_EQ(AppLockCount(), before);
}

} // namespace
