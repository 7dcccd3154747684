// The skeleton every host shares, driven through its dispatch interface as the engines drive
// it: hosts made by their factories answer every entry with its empty value, the edge and group
// rules, the I2 of SetH, handles that name no live shape of the screen, a bound shape that
// died, the chart table of the fallback host and the point arrays.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZDateTimeShape.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPortShape.h"
#include "korvane/QZPChartData.h"
#include "korvane/QZRectShape.h"
#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapeDateHost.h"
#include "scripthost/HMIShapeNewHost.h"
#include "scripthost/HMIShapePortHost.h"
#include "script/ScriptViewLink.h"
#include "scripthost/HostEntries.h"

#include <gtest/gtest.h>

using automation::CallByName;
using automation::DispatchPtr;
using automation::Variant;

namespace {

// The hosts of this library, by class name
const char* const kHostClasses[] = {
    "CHMIShapeNewHost",      "CHMIShapeDateHost",     "CHMIShapeTabHost",       "CHMIShapeOstrelHost",
    "CHMIShapeCompHost",     "CHMIShapeLinkHost",     "CHMIShapePortHost",      "CHMIShapePortsHost",
    "CHMINewPortsShapeHost", "CHMINewCompShapeHost",  "CHMINewOstrelShapeHost", "CHMINewLinkShapeHost",
    "CHMIPortShapeHost",     "CHMIShapeTableHost",
};

// Asks with the property and the method flag together, so one helper reads a property such as Left
// as well as an entry without arguments. The result code is dropped unless the caller passes hr; a
// test that cares about failure must ask for it, because the returned value alone does not tell an
// empty answer from a refused call.
Variant Get(automation::IDispatch* h, const char* name, HRESULT* hr = nullptr)
{
    Variant r;
    const HRESULT res = CallByName(h, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &r);
    if (hr)
        *hr = res;
    return r;
}

// Returns the code instead of asserting on it, since some tests expect the assignment to be
// refused with DISP_E_MEMBERNOTFOUND.
HRESULT Put(automation::IDispatch* h, const char* name, const Variant& v)
{
    return CallByName(h, name, DISPATCH_PROPERTYPUT, {v}, nullptr);
}

// Unlike Get, this sends the method flag alone and can carry arguments. Tests that expect a
// failure, such as the overflow in SetH, read it from hr.
Variant Call(automation::IDispatch* h, const char* name, const std::vector<Variant>& args, HRESULT* hr = nullptr)
{
    Variant r;
    const HRESULT res = CallByName(h, name, DISPATCH_METHOD, args, &r);
    if (hr)
        *hr = res;
    return r;
}

// An argument of the declared type
Variant Sample(VARTYPE t)
{
    // Each value differs from zero, FALSE and the empty string, so an entry that merely handed its
    // argument back would not pass for one that answers empty. Types without a case of their own
    // get a 32-bit integer.
    switch (t) {
    case VT_BSTR: return Variant::Str("x");
    case VT_BOOL: return Variant::Bool(true);
    case VT_R4: return Variant::R4(1.5f);
    case VT_R8: return Variant::R8(1.5);
    case VT_DATE: return Variant::Date(40000.5);
    case VT_I2: return Variant::I2(3);
    default: return Variant::I4(3);
    }
}

// The entry p must already hold an H, as the cast result is used at once. The returned pointer is
// only a view: p keeps the host alive, so h must not be used after p is reset. The second argument
// of SetShape stays null in these tests.
template <class H>
H* Bind(DispatchPtr& p, CQZDrawShape* s)
{
    auto* h = dynamic_cast<H*>(p.get());
    h->SetShape(s, nullptr);
    return h;
}

bool SameValue(const Variant& a, const Variant& b)
{
    // The type is compared before the value, so a 32-bit 0 and a double 0.0 count as different
    // answers. This matters because an empty value must also have the entry's declared type. Past
    // this point strings are compared as text and everything else as an exact double.
    if (a.vt() != b.vt())
        return false;
    return a.vt() == VT_BSTR ? a.strVal() == b.strVal() : a.ToDouble() == b.ToDouble();
}

} // namespace

TEST(ShapeHostSkeleton, HostsWithoutShapeAnswerEveryEntryWithItsEmptyValue)
{
    for (const char* cls : kHostClasses) {
        // The lock count belongs to the whole process, so the checks below compare with this
        // starting value and not with zero.
        const long locks = automation::AppLockCount();
        DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass(cls);
        ASSERT_TRUE(p) << cls;
        // An unchecked cast: a class added to kHostClasses must derive from CHMIShapeHostBase.
        auto* host = static_cast<CHMIShapeHostBase*>(p.get());
        // One lock per class level: a factory-only class's chain has a table per level
        EXPECT_EQ(automation::AppLockCount(), locks + long(host->Chain().size())) << cls;
        EXPECT_EQ(host->GetShape(), nullptr);
        // Walks the entry table of each class level, but the call below goes by name and does not
        // say which level is meant. A name found in two tables is therefore asked twice, and both
        // rows must declare a result with the same empty value.
        for (const auto* level : host->Chain()) {
            for (const auto& e : level->Entries()) {
                std::vector<Variant> args;
                // One argument for each declared parameter, in the declared type, so neither a
                // wrong count nor a failed conversion can be the cause of a failing call.
                for (VARTYPE t : e.params)
                    args.push_back(Sample(t));
                Variant r;
                const std::uint16_t flags =
                    e.kind == automation::MemberKind::Property ? DISPATCH_PROPERTYGET : DISPATCH_METHOD;
                ASSERT_EQ(CallByName(p.get(), e.name, flags, args, &r), S_OK) << cls << " " << e.name.toStdString();
                // The chart query has always answered TRUE without a chart to fill
                // and a shape that is not there reads as expanded
                const bool yes = e.name == "ExcuteSQLWithChart" || e.name == "IsExpanded";
                const Variant want = yes ? Variant::Bool(true) : hostentries::Empty(e.result);
                EXPECT_TRUE(SameValue(r, want)) << cls << " " << e.name.toStdString();
                // Entries without a setter are read-only and are skipped. For the others an
                // assignment without a shape still reports success, so a script that writes to an
                // unbound host runs on.
                if (e.setter)
                    EXPECT_EQ(Put(p.get(), e.name.toUtf8().constData(), Sample(e.result)), S_OK) << e.name.toStdString();
            }
        }
        // Assigning an empty pointer drops the test's reference, and the host must go with it: the
        // count returns to the starting value only if every level's lock is given back.
        p = DispatchPtr();
        EXPECT_EQ(automation::AppLockCount(), locks) << cls;
    }
}

TEST(ShapeHostSkeleton, EdgesMoveOneSideAndReadOnlyPropertiesRefuseAssignment)
{
    // Declared before the host pointer in this test, so on leaving the test the host is destroyed
    // first and the model, with its shapes, after it.
    CQZDataModel model;
    auto* line = new CQZLineShape;
    line->Create(QZPRect(10, 20, 50, 60), "pipe");
    model.InsertShape(line);
    DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapeNewHost");
    Bind<CHMIShapeNewHost>(p, line);
    EXPECT_EQ(Get(p.get(), "left").ToLong(), 10);
    // The name is found whatever its case. Right reads 50 and is set to 60, and the other three
    // sides stay, so (10, 20, 50, 60) becomes (10, 20, 60, 60) and GetWidth gives 60 - 10 = 50.
    EXPECT_EQ(Put(p.get(), "Right", Variant::I4(Get(p.get(), "RIGHT").ToLong() + 10)), S_OK);
    EXPECT_EQ(line->GetSnapRect(), QZPRect(10, 20, 60, 60));
    EXPECT_EQ(Call(p.get(), "GetWidth", {}).ToLong(), 50);
    // Past the other edge the rectangle goes to the shape as it is
    EXPECT_EQ(Put(p.get(), "Top", Variant::I4(80)), S_OK);
    // Top is now 80 while the bottom was 60. The expected height is taken from the shape and not
    // written as a number, so the test holds whether or not the shape swaps the two edges.
    EXPECT_EQ(Call(p.get(), "GetHeight", {}).ToLong(), line->GetSnapRect().Height());
    // The handle must be stable: a second read and a direct ShapeHandle call give the same number,
    // so scripts can store it and compare it.
    const LONG handle = Get(p.get(), "ObjType").ToLong();
    EXPECT_NE(handle, 0);
    EXPECT_EQ(Get(p.get(), "ObjType").ToLong(), handle);
    EXPECT_EQ(handle, CHMIShapeHostBase::ShapeHandle(line));
    // The refusal has to come from the missing setter, and the read after the loop shows that the
    // handle was not replaced by 5.
    for (const char* readOnly : {"ObjType", "Type"})
        EXPECT_EQ(Put(p.get(), readOnly, Variant::I4(5)), DISP_E_MEMBERNOTFOUND) << readOnly;
    EXPECT_EQ(Get(p.get(), "ObjType").ToLong(), handle);
    // SetH takes a 16-bit integer: 40000 fails before the shape is reached; SetW takes it
    HRESULT hr = S_OK;
    // The largest 16-bit value is 32767, so converting 40000 overflows and the call reports it
    // instead of cutting the number down. The same argument passes through SetW and arrives whole
    // as a width of 40000.
    Call(p.get(), "SetH", {Variant::I4(40000)}, &hr);
    EXPECT_EQ(hr, DISP_E_OVERFLOW);
    Call(p.get(), "SetW", {Variant::I4(40000)}, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(line->GetSnapRect().Width(), 40000);
    // An unknown name has its own code, apart from the DISP_E_MEMBERNOTFOUND of a known name that
    // cannot be assigned.
    Call(p.get(), "NoSuchEntry", {}, &hr);
    EXPECT_EQ(hr, DISP_E_UNKNOWNNAME);
}

TEST(ShapeHostSkeleton, GroupStylesGoToTheWholeCompositeOthersToItAlone)
{
    CQZDataModel model;
    auto* group = new CQZCompositeShape;
    group->Create(QZPRect(0, 0, 100, 100), "g");
    auto* inner = new CQZRectShape;
    inner->Create(QZPRect(10, 10, 40, 40), "inner");
    // The rectangle belongs to the composite and only the composite is put into the model, so any
    // change seen on inner must have come through the group.
    group->AddShape(inner);
    model.InsertShape(group);
    DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapeNewHost");
    Bind<CHMIShapeNewHost>(p, group);
    // One row for each property: what to assign, how to read it back from a shape as a long, and
    // whether the children of the composite must take it too.
    struct Case {
        const char* name;
        Variant value;
        std::function<long(CQZDrawShape*)> read;
        bool group;
    } cases[] = {
        {"LineColor", Variant::I4(0x0000FF), [](CQZDrawShape* s) { return long(s->GetLineColor()); }, true},
        {"BackColor", Variant::I4(0x00FF00), [](CQZDrawShape* s) { return long(s->GetBkColor()); }, true},
        {"Shadow", Variant::Bool(true), [](CQZDrawShape* s) { return long(s->GetShadow() ? 1 : 0); }, true},
        {"BrushStyle", Variant::I4(5), [](CQZDrawShape* s) { return long(s->GetBrushType()); }, true},
        {"Transparent", Variant::Bool(true), [](CQZDrawShape* s) { return long(s->GetTransparent() ? 1 : 0); }, true},
        {"LineWidth", Variant::I4(4), [](CQZDrawShape* s) { return long(s->GetLineWidth()); }, false},
        {"FontItalic", Variant::Bool(true), [](CQZDrawShape* s) { return long(s->GetItalic() ? 1 : 0); }, false},
    };
    for (const Case& c : cases) {
        // Read before the assignment, because a property that stays with the group must leave the
        // child at whatever value it had.
        const long before = c.read(inner);
        ASSERT_EQ(Put(p.get(), c.name, c.value), S_OK) << c.name;
        // A TRUE in a variant is stored as -1, while the readers give 1, so booleans are mapped to
        // 1 or 0 by hand.
        const long want = c.value.vt() == VT_BOOL ? (c.value.boolVal() ? 1 : 0) : c.value.ToLong();
        EXPECT_EQ(c.read(group), want) << c.name;
        EXPECT_EQ(c.read(inner), c.group ? want : before) << c.name;
    }
    EXPECT_EQ(Call(p.get(), "IsCompositeShape", {}).boolVal(), true);
    EXPECT_EQ(Call(p.get(), "IsDrawPortsShape", {}).boolVal(), true); // a composite carries ports
    EXPECT_EQ(Call(p.get(), "IsLinkShape", {}).boolVal(), false);
}

TEST(ShapeHostSkeleton, HandlesResolveOnlyToLiveShapesOfTheBoundScreen)
{
    // Two screens: a and b share one, foreign is alive but on the other. This separates a handle
    // that names no shape from one that names a shape the host may not reach.
    CQZDataModel model, other;
    auto* a = new CQZLineShape;
    a->Create(QZPRect(0, 0, 10, 10), "a");
    auto* b = new CQZLineShape;
    b->Create(QZPRect(0, 0, 10, 10), "b");
    auto* foreign = new CQZLineShape;
    foreign->Create(QZPRect(0, 0, 10, 10), "f");
    model.InsertShape(a);
    model.InsertShape(b);
    other.InsertShape(foreign);
    DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapeNewHost");
    auto* h = Bind<CHMIShapeNewHost>(p, a);
    const LONG hb = CHMIShapeHostBase::ShapeHandle(b);
    // The host is bound to a, and b lies on the same screen, so its handle resolves. For foreign
    // the handle is just as valid, but the screen differs and the answer is null.
    EXPECT_EQ(h->ResolveShape(hb), b);
    EXPECT_EQ(h->ResolveShape(CHMIShapeHostBase::ShapeHandle(foreign)), nullptr);
    EXPECT_EQ(h->ResolveShape(0), nullptr);
    EXPECT_EQ(h->ResolveShape(12345), nullptr);
    // A handle of another kind is no shape
    int variable = 0;
    // The registry holds handles of several kinds. This one is registered and live, so only its
    // kind can make ResolveShape refuse it.
    EXPECT_EQ(h->ResolveShape(LONG(automation::HandleRegistry::Global().Register(&variable, QM_HANDLE_VARIABLE))),
              nullptr);
    // The registered address is that of a local variable, so the global registry must forget it
    // before the test ends.
    automation::HandleRegistry::Global().Unregister(&variable);
    b->AddRef(); // kept alive off the screen, as an undo step keeps it
    model.RemoveShape(b);
    // The extra reference keeps b alive here, so being alive is not enough: the shape must still
    // be on the screen. After Release the same number has to give null again.
    EXPECT_EQ(h->ResolveShape(hb), nullptr);
    b->Release();
    EXPECT_EQ(h->ResolveShape(hb), nullptr);
    // The bound shape itself: off its screen, then deleted, the host reads as unbound
    a->AddRef();
    // The reference taken above keeps the object alive, yet GetShape must already answer null
    // because the shape has left its screen.
    model.RemoveShape(a);
    EXPECT_EQ(h->GetShape(), nullptr);
    a->Release();
    EXPECT_EQ(Get(p.get(), "Left").ToLong(), 0);
    // With the bound shape gone, Left reads 0 and an assignment is accepted without effect, just
    // as on a host that never had a shape.
    EXPECT_EQ(Put(p.get(), "Left", Variant::I4(7)), S_OK);
    EXPECT_EQ(h->ResolveShape(CHMIShapeHostBase::ShapeHandle(foreign)), nullptr);
}

TEST(ShapeHostSkeleton, CustomPropertiesOfEveryTypeRoundTrip)
{
    CQZDataModel model;
    auto* line = new CQZLineShape;
    line->Create(QZPRect(0, 0, 10, 10), "l");
    model.InsertShape(line);
    DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapeNewHost");
    Bind<CHMIShapeNewHost>(p, line);
    struct Case {
        const char* type;
        Variant value;
    } cases[] = {
        {"Bool", Variant::Bool(true)},   {"String", Variant::Str("text")}, {"Int", Variant::I4(-42)},
        {"Float", Variant::R4(2.5f)},    {"Double", Variant::R8(0.001)},   {"Date", Variant::Date(46000.25)},
        {"Color", Variant::I4(0x123456)}, {"DWord", Variant::I4(70000)},
    };
    // Each case gets its own id, from 10100 upward, so the first read of a case cannot find the
    // property added by the case before it.
    int id = 10100;
    for (const Case& c : cases) {
        const std::string t = c.type;
        // The entry names are put together from the type word: Bool gives GetPropBoolValue,
        // AddBoolUserProperty and PutPropBoolValue. Color and DWord travel as 32-bit integers, so
        // their empty value is an integer 0.
        EXPECT_TRUE(SameValue(Call(p.get(), ("GetProp" + t + "Value").c_str(), {Variant::I4(id)}),
                              hostentries::Empty(c.value.vt() == VT_I4 ? VT_I4 : c.value.vt())))
            << t << ": a property the shape lacks reads empty";
        EXPECT_TRUE(Call(p.get(), ("Add" + t + "UserProperty").c_str(), {Variant::I4(id), c.value, Variant::Str("p")})
                        .boolVal())
            << t;
        EXPECT_TRUE(SameValue(Call(p.get(), ("GetProp" + t + "Value").c_str(), {Variant::I4(id)}), c.value)) << t;
        EXPECT_TRUE(Call(p.get(), ("PutProp" + t + "Value").c_str(), {Variant::I4(id), c.value}).boolVal()) << t;
        ++id;
    }
}

TEST(ShapeHostSkeleton, DateHostGivesTheShapesDateAndZeroForAnyOtherShape)
{
    CQZDataModel model;
    auto* clock = new CQZDateTimeShape;
    clock->Create(QZPRect(0, 0, 80, 20), "clock");
    clock->SetDateTime(COleDateTime(2026, 12, 28, 6, 0, 0));
    auto* line = new CQZLineShape;
    line->Create(QZPRect(0, 0, 10, 10), "l");
    model.InsertShape(clock);
    model.InsertShape(line);
    DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapeDateHost");
    auto* h = Bind<CHMIShapeDateHost>(p, clock);
    for (const char* name : {"GetShapeDateTime", "getshapedatetime", "GETSHAPEDATETIME"}) {
        const Variant d = Call(p.get(), name, {});
        EXPECT_EQ(d.vt(), VT_DATE);
        EXPECT_DOUBLE_EQ(d.dblVal(), DATE(COleDateTime(2026, 12, 28, 6, 0, 0))) << name;
    }
    DISPID id = 0;
    // The number itself is pinned: if the entry moved to another id, calls by name would go on
    // working and only this check would fail.
    ASSERT_EQ(p->GetIDsOfNames("GetShapeDateTime", id), S_OK);
    EXPECT_EQ(id, 105);
    // The same host is bound anew to a line, which has no date, so the former shape's date must
    // not linger.
    h->SetShape(line, nullptr);
    EXPECT_DOUBLE_EQ(Call(p.get(), "GetShapeDateTime", {}).dblVal(), 0.0);
}

TEST(ShapeHostSkeleton, ChartTableServesOneUpdateAndIgnoresCellsOutsideIt)
{
    DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapeNewHost");
    auto* h = static_cast<CHMIShapeNewHost*>(p.get());
    // Without a table the setters do nothing
    Call(p.get(), "SetChartData", {Variant::I2(0), Variant::I2(0), Variant::R8(1)});
    Call(p.get(), "SetChartRowText", {Variant::I2(0), Variant::Str("r")});
    EXPECT_EQ(h->GetChartData(), nullptr);
    // The second definition replaces the first, as the counts below show: the first argument is
    // the row count, 3, and the second the column count, 2.
    Call(p.get(), "DefineChartData", {Variant::I2(9), Variant::I2(9)});
    Call(p.get(), "DefineChartData", {Variant::I2(3), Variant::I2(2)});
    ASSERT_NE(h->GetChartData(), nullptr);
    EXPECT_EQ(h->GetChartData()->GetColCount(), 2);
    EXPECT_EQ(h->GetChartData()->GetRowCount(), 3);
    // The entry takes row, then column, while GetData takes column, then row: the 5.0 written to
    // row 2, column 1 is read back below as GetData(1, 2).
    Call(p.get(), "SetChartData", {Variant::I2(2), Variant::I2(1), Variant::R8(5.0)});
    Call(p.get(), "SetChartData", {Variant::I2(3), Variant::I2(0), Variant::R8(9.0)});  // no row 3
    Call(p.get(), "SetChartData", {Variant::I2(-1), Variant::I2(0), Variant::R8(9.0)});
    Call(p.get(), "SetChartColText", {Variant::I2(1), Variant::Str("flow")});
    EXPECT_DOUBLE_EQ(h->GetChartData()->GetData(1, 2), 5.0);
    EXPECT_EQ(h->GetChartData()->GetColText(1), "flow");
    // Adds up all six cells. A total of exactly 5.0 shows that neither of the 9.0 values landed in
    // some other cell and that untouched cells start at zero.
    double sum = 0;
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            sum += h->GetChartData()->GetData(c, r);
    EXPECT_DOUBLE_EQ(sum, 5.0);
    Call(p.get(), "UpdateChartData", {});
    EXPECT_NE(h->GetChartData(), nullptr); // nothing in this class
    Call(p.get(), "UpdateSimpleChart", {Variant::Str(""), Variant::I2(0)});
    EXPECT_EQ(h->GetChartData(), nullptr); // no chart shape, and the table is gone all the same
}

TEST(ShapeHostSkeleton, PointArraysOfTheSameTypeAndLength)
{
    // Builds a zero-based array, so n elements have the upper bound n - 1. A single element
    // therefore has the upper bound 0, which FillPointsFromArrays refuses.
    auto array = [](std::initializer_list<int> v) {
        auto a = automation::SafeArray::CreateVector(0, int(v.size()));
        int i = 0;
        for (int x : v)
            a->PutElement(i++, Variant::I4(x));
        return Variant::Array(a);
    };
    struct Case {
        Variant x, y;
        BOOL result;
        size_t points;
    } cases[] = {
        {array({1, 2, 3}), array({4, 5, 6}), TRUE, 3},
        {array({1}), array({4}), FALSE, 0},          // one element: upper bound 0
        {array({7, 7}), array({8, 8}), FALSE, 2},    // two equal points are added, and refused
        {array({1, 2}), array({4, 5, 6}), FALSE, 0}, // other lengths
        {array({1, 2}), Variant::I4(3), FALSE, 0},   // no array
    };
    for (const Case& c : cases) {
        std::vector<POINT> pts;
        // Result and point count are checked apart, since a refusal can still leave points behind:
        // (7, 7) with (8, 8) adds the point (7, 8) twice and answers FALSE. Callers must go by the
        // result and not by the size.
        EXPECT_EQ(CHMIShapeHostBase::FillPointsFromArrays(pts, c.x, c.y), c.result);
        EXPECT_EQ(pts.size(), c.points);
    }
}

// A flash that a host starts hides and shows the shape on its canvas's timer and ends shown,
// giving its timer back; a start while it flashes counts again from the start
TEST(ShapeHostSkeleton, AFlashEndsByItself)
{
    CQZDataModel model;
    CQZPCanvasCore canvas;
    canvas.SetTimerDriver(nullptr); // the test hands the ticks over
    canvas.SetCurrentModel(&model);
    auto* box = new CQZRectShape;
    box->Create(QZPRect(0, 0, 40, 40), "box");
    model.InsertShape(box);
    CQZPortShape* port = box->CreateDefaultPort(0.5, 0.5);
    DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass("CHMIShapePortHost");
    Bind<CHMIShapePortHost>(p, port);
    Call(p.get(), "StartFlashTimer", {});
    ASSERT_TRUE(port->IsFlashing());
    // Kept to show that a start during a flash goes on with the same timer instead of taking a
    // second one.
    const int id = port->GetFlashTimerID();
    std::vector<bool> hidden;
    // Delivers n ticks by hand and notes after each whether the port is hidden.
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            canvas.DoTimerEvent(UINT(id));
            hidden.push_back(port->IsFlashHidden());
        }
    };
    tick(3);
    Call(p.get(), "StartFlashTimer", {});
    EXPECT_EQ(port->GetFlashTimerID(), id);
    tick(7);
    // Ticks 1 to 3 hide, show and hide. The new start keeps that phase, so tick 4 shows, and 5 to
    // 8 hide, show, hide and show. Ticks 9 and 10 no longer alternate: the flash is over, and
    // ticks that still arrive must not hide the port again.
    EXPECT_EQ(hidden, (std::vector<bool>{true, false, true, false, true, false, true, false, false, false}));
    EXPECT_FALSE(port->IsFlashing());
    EXPECT_EQ(canvas.GetTimerShape(id), nullptr);
    // The box, whose own timers are none of this
    EXPECT_FALSE(box->IsFlashing());
}
