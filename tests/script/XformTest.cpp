// xform before the view binds it, and the point arrays that its polyline family takes from the
// scripts' arrays.
#include "script/HMIWindowHostObj.h"

#include <gtest/gtest.h>

#include <initializer_list>

using automation::Variant;

namespace {

// Builds a zero-based, one-dimensional array in the order given. The elements are Variants, so one
// array can mix text, fractions and integers as a script's array can.
Variant Array(std::initializer_list<Variant> items)
{
    auto a = automation::SafeArray::CreateVector(0, std::int32_t(items.size()));
    std::int32_t i = 0;
    for (const Variant& v : items)
        a->PutElement(i++, v);
    return Variant::Array(a);
}

Variant I(std::int32_t n)
{
    return Variant::I4(n);
}

// Gives an argument of the declared type with an empty or zero value; a type without its own case
// gets a 32-bit 0.
Variant Zero(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR: return Variant::Str(QString());
    case VT_I2: return Variant::I2(0);
    case VT_R4: return Variant::R4(0.0f);
    case VT_R8: return Variant::R8(0.0);
    case VT_BOOL: return Variant::Bool(false);
    case VT_DATE: return Variant::Date(0.0);
    default: return Variant::I4(0);
    }
}

}  // namespace

// Every entry of an unbound xform does nothing and answers its empty value (TestMsg, which
// needs no model, shows its box and is left to the screen tests).
TEST(Xform, BeforeBindingEveryEntryAnswersEmpty)
{
    auto host = automation::MakeDispatch<CHMIWindowHostObj>();
    const auto& entries = CHMIWindowHostObj::Map().Entries();
    // Stops the test if the map and the declared count disagree, since the loop below derives its
    // ids from the map's order.
    ASSERT_EQ(int(entries.size()), CHMIWindowHostObj::kEntryCount);
    QStringList wrong;
    DISPID id = 0;
    for (const auto& e : entries) {
        // Ids are one-based positions in the map, so the count must advance before TestMsg is
        // skipped, or each later entry would be called under its neighbour's id.
        ++id;
        if (e.name == QLatin1String("TestMsg"))
            continue;
        std::vector<Variant> args;
        for (VARTYPE p : e.params)
            args.push_back(Zero(p));
        Variant result;
        automation::ExcepInfo ex;
        const std::uint16_t how = e.kind == automation::MemberKind::Property ? DISPATCH_PROPERTYGET : DISPATCH_METHOD;
        const HRESULT hr = host->Invoke(id, how, args.data(), int(args.size()), &result, &ex);
        const bool empty = result.IsEmpty() || (result.IsString() ? result.strVal().isEmpty() : result.ToDouble() == 0.0);
        if (hr != S_OK || !empty)
            wrong << e.name;
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

TEST(Xform, PointArraysFromScriptArrays)
{
    struct Case {
        const char* what;
        Variant xs, ys;
        BOOL accepted;
        std::vector<POINT> points;
    };
    // In the second case the text "7" becomes 7, 2.6 rounds to 3 and True counts as -1, which
    // gives (7,-3) and (3,-1). Two points that differ in one coordinate are enough, two identical
    // ones are not.
    const Case cases[] = {
        {"three points", Array({I(1), I(2), I(3)}), Array({I(4), I(5), I(6)}), TRUE, {{1, 4}, {2, 5}, {3, 6}}},
        {"numbers as text and fractions", Array({Variant::Str(QStringLiteral("7")), Variant::R8(2.6)}), Array({Variant::I2(-3), Variant::Bool(true)}), TRUE, {{7, -3}, {3, -1}}},
        {"lengths differ", Array({I(1), I(2), I(3)}), Array({I(4), I(5)}), FALSE, {}},
        {"one element each", Array({I(1)}), Array({I(4)}), FALSE, {}},
        {"two equal points", Array({I(5), I(5)}), Array({I(7), I(7)}), FALSE, {}},
        {"two points", Array({I(5), I(6)}), Array({I(7), I(7)}), TRUE, {{5, 7}, {6, 7}}},
        {"not arrays", I(5), I(7), FALSE, {}},
        {"one array", Array({I(1), I(2)}), I(7), FALSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<POINT> pts;
        EXPECT_EQ(CHMIWindowHostObj::BuildPointArray(c.xs, c.ys, pts), c.accepted);
        if (!c.accepted)
            continue;
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(pts.size(), c.points.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(pts[i].x, c.points[i].x);
            EXPECT_EQ(pts[i].y, c.points[i].y);
        }
    }
    std::vector<POINT> pts;
    // Text that is no number raises an error instead of answering FALSE, unlike the refused shapes
    // of input in the table.
    EXPECT_THROW(CHMIWindowHostObj::BuildPointArray(Array({I(1), Variant::Str(QStringLiteral("pump"))}), Array({I(1), I(2)}), pts), automation::DispatchError);
}
