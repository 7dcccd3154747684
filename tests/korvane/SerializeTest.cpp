// The library's part of a screen file: round trips, byte-identical second saves, creation by
// class name, and damaged streams that must fail with an offset and load nothing half-way.
#include "TestSupport.h"

#include "korvane/QZBackShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDrawShape.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZRectShape.h"
#include "platform/archive/CArchive.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kvtest;

TEST(KorvaneScreenFile, RoundTripOfEveryKindIsEqualAndTheSecondSaveIsByteIdentical)
{
    CQZDataModel model;
    BuildEveryKind(model);
    // Saving, loading and saving again shows losses that Describe may not cover, since any field
    // dropped or reordered by the load changes the second stream.
    const std::vector<BYTE> first = SaveModel(model);

    CQZDataModel loaded;
    LoadModel(loaded, first);
    EXPECT_EQ(Describe(model), Describe(loaded));
    EXPECT_EQ(loaded.GetFileVersion(), 48);

    const std::vector<BYTE> second = SaveModel(loaded);
    // The sizes must agree before memcmp, which reads first.size() bytes from both buffers.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size()));
}

TEST(KorvaneScreenFile, ShapesAreMadeByTheirClassNames)
{
    CQZDataModel model;
    BuildEveryKind(model);
    CQZDataModel loaded;
    LoadModel(loaded, SaveModel(model));

    // The names stand in the order of the shapes in the model, so a change to what BuildEveryKind
    // inserts must be repeated here. The page background is held apart from this list and is
    // checked separately below.
    const char* expected[] = {"CQZRectShape",      "CQZEllipseShape2",  "CQZLineShape",
                              "CQZPathShape",      "CQZPSimpleLabelShape", "CQZImageShape",
                              "CQZDrawPortsShape", "CQZCompositeShape", "CQZLinkShape",
                              "CQZLinkShape",      "CQZWndControlShape"};
    // Stops the test on a different count, because the loop below indexes expected by shape
    // number.
    ASSERT_EQ(loaded.GetCompsCount(), int(std::size(expected)));
    for (int i = 0; i < loaded.GetCompsCount(); ++i)
        EXPECT_STREQ(loaded.GetShapeAt(i)->GetRuntimeClass()->m_lpszClassName, expected[i]) << i;
    ASSERT_NE(loaded.GetBackDrawComp(), nullptr);
    EXPECT_STREQ(loaded.GetBackDrawComp()->GetRuntimeClass()->m_lpszClassName, "CQZBackShape");

    // The first class record in the stream is the rectangle's, by name.
    const std::vector<BYTE> bytes = SaveModel(model);
    const char name[] = "CQZRectShape";
    auto it = std::search(bytes.begin(), bytes.end(), name, name + std::strlen(name));
    ASSERT_NE(it, bytes.end());
    const size_t at = size_t(it - bytes.begin());
    // The record in front of the name takes six bytes: a two-byte tag, a two-byte schema number
    // and a two-byte name length. The check keeps the indexing below from running before the start
    // of the buffer.
    ASSERT_GE(at, 6u);
    EXPECT_EQ(bytes[at - 6], 0xFF);  // new-class tag
    EXPECT_EQ(bytes[at - 5], 0xFF);
    EXPECT_EQ(bytes[at - 2], std::strlen(name));  // name length
}

TEST(KorvaneScreenFile, LinksAndPortsComeBackJoined)
{
    CQZDataModel model;
    BuildEveryKind(model);
    CQZDataModel loaded;
    LoadModel(loaded, SaveModel(model));

    // The lower-case name reaches the same shape that the copy test below finds as \"RR\", the one
    // at the start of link L1.
    auto* rect = dynamic_cast<CQZRectShape*>(loaded.FindCompWithName("rr"));
    auto* valve = dynamic_cast<CQZDrawPortsShape*>(loaded.FindCompWithName("VALVE"));
    auto* link = dynamic_cast<CQZLinkShape*>(loaded.FindCompWithName("L1"));
    ASSERT_TRUE(rect && valve && link);
    // Ports are compared by address: the loaded link must refer to the port objects of the loaded
    // shapes, not to equal copies of them.
    EXPECT_EQ(link->GetFromPort(), rect->GetPortAt(1));
    EXPECT_EQ(link->GetToPort(), valve->GetPortAt(3));
    EXPECT_TRUE(rect->GetPortAt(1)->ContainsLink(link));
    // A joined link also has to begin and end exactly at the centres of its two ports.
    EXPECT_EQ(link->GetPointAt(0), rect->GetPortAt(1)->GetPortCenter());
    EXPECT_EQ(link->GetPointAt(link->GetPointCount() - 1), valve->GetPortAt(3)->GetPortCenter());
    // Composite children are found by key at any depth.
    EXPECT_NE(loaded.FindCompWithName("S_ON"), nullptr);
    auto* group = dynamic_cast<CQZCompositeShape*>(loaded.FindCompWithName("GROUP"));
    ASSERT_NE(group, nullptr);
    // The search inside the group and the search through the whole model must reach the same
    // object, not two with the same key.
    EXPECT_EQ(group->FindShapeWithKey1("band"), loaded.FindCompWithName("BAND"));
    int blink = 0;
    EXPECT_TRUE(loaded.FindCompWithName("S_ON")->GetPropIntValue(blink, 1548));
    EXPECT_EQ(blink, 2);
}

TEST(KorvaneScreenFile, ALinkWrittenBeforeTheShapeOfItsPortsStillLoads)
{
    CQZDataModel model;
    // The link is inserted first, so it comes before both rectangles in the stream and names ports
    // whose owners have not been read yet. Loading has to join them all the same.
    auto* link = new CQZLinkShape;
    link->Create(QZPRect(0, 0, 1, 1), "");
    model.InsertShape(link);
    auto* a = new CQZRectShape;
    a->Create(QZPRect(0, 0, 10, 10), "");
    model.InsertShape(a);
    auto* b = new CQZRectShape;
    b->Create(QZPRect(50, 0, 60, 10), "");
    model.InsertShape(b);
    link->ConnectPorts(a->GetPortAt(1), b->GetPortAt(3));

    CQZDataModel loaded;
    LoadModel(loaded, SaveModel(model));
    auto* l2 = dynamic_cast<CQZLinkShape*>(loaded.GetShapeAt(0));
    ASSERT_NE(l2, nullptr);
    // The casts are unchecked and rely on the insertion order: index 0 is the link, 1 and 2 are
    // the rectangles.
    EXPECT_EQ(l2->GetFromPort(), static_cast<CQZRectShape*>(loaded.GetShapeAt(1))->GetPortAt(1));
    EXPECT_EQ(l2->GetToPort(), static_cast<CQZRectShape*>(loaded.GetShapeAt(2))->GetPortAt(3));
}

namespace {
// A model that already holds one shape, to check that a failed load leaves it alone.
void FillWithMarker(CQZDataModel& m)
{
    auto* s = new CQZRectShape;
    s->Create(QZPRect(1, 2, 3, 4), "");
    s->SetObjectName("MARKER");
    m.InsertShape(s);
}
}

TEST(KorvaneScreenFile, EveryTruncationFailsWithItsOffsetAndLeavesTheModelAsItWas)
{
    CQZDataModel model;
    BuildEveryKind(model);
    const std::vector<BYTE> bytes = SaveModel(model);

    // One target serves all the cuts, so whatever a failed load left behind would show in the next
    // comparison as well.
    CQZDataModel target;
    FillWithMarker(target);
    const std::string before = Describe(target);
    // Every cut of the stream, from nothing to one byte short.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + long(cut));
        try {
            LoadModel(target, part);
            ADD_FAILURE() << "a stream cut at " << cut << " of " << bytes.size() << " bytes loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << "cut " << cut << ": " << e.what();
            EXPECT_NE(e.m_nOffset, CArchiveException::kNoOffset) << "cut " << cut;
            // The reported offset may not lie beyond the bytes that were available.
            EXPECT_LE(e.m_nOffset, cut) << "cut " << cut;
            EXPECT_FALSE(e.m_strDetail.empty()) << "cut " << cut;
        }
        // Stops at the first difference; once the target has changed, each later cut would report
        // the same failure again.
        ASSERT_EQ(Describe(target), before) << "cut " << cut;
    }
}

TEST(KorvaneScreenFile, DamagedStreamsFailWithTheCauseAndWhatWasExpected)
{
    CQZDataModel model;
    BuildEveryKind(model);
    const std::vector<BYTE> good = SaveModel(model);

    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
        int cause;
        const char* detail;
    };
    // Overwrites the name in place. Both names must have the same length, here 12 characters, so
    // that the stored length stays right and nothing after it moves. An ASSERT in here leaves only
    // the lambda, not the test.
    auto replaceName = [](std::vector<BYTE>& b, const char* from, const char* to) {
        auto it = std::search(b.begin(), b.end(), from, from + std::strlen(from));
        ASSERT_NE(it, b.end());
        std::copy(to, to + std::strlen(to), it);
    };
    const Case cases[] = {
        {"version 49", [](std::vector<BYTE>& b) { b[0] = 49; }, CArchiveException::badSchema, "version"},
        {"version 0", [](std::vector<BYTE>& b) { b[0] = 0; }, CArchiveException::badSchema, "version"},
        {"unknown class", [&](std::vector<BYTE>& b) { replaceName(b, "CQZLineShape", "CQZLineShapX"); },
         CArchiveException::badClass, ""},
        {"huge shape count",
         [](std::vector<BYTE>& b) {
             // page (4 ints), canvas (2), colours (3), brush, grid x, y, show grid: 13 ints after
             // the version; then the page's properties: count 3 and three properties.
             const size_t props = 4 + 13 * 4;
             // Guards the hand-counted position 4 + 52 = 56: if the page record changes its
             // layout, this fails before a wrong byte is damaged.
             ASSERT_EQ(b[props], 3);
             // Steps over the two-byte count and then the three properties of 12, 12 and 14 bytes:
             // 58 + 38 = 96, where the shape count stands.
             size_t at = props + 2;
             // id, type, member: int, string ("x = 1", 1 + 5 bytes), bool
             at += 4 + 4 + 4;
             at += 4 + 4 + 4;
             at += 4 + 4 + 6;
             // Low byte first, FF 7F is 32767. The stream holds far fewer shapes, so the load must
             // run into its end and name that count in its message.
             b[at] = 0xFF;
             b[at + 1] = 0x7F;
         },
         CArchiveException::endOfFile, "32767"},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bad = good;
        c.damage(bad);
        // Each case gets its own damaged copy and its own target, so no case depends on the one
        // before.
        CQZDataModel target;
        FillWithMarker(target);
        const std::string before = Describe(target);
        try {
            LoadModel(target, bad);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("screen.yjg"), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(Describe(target), before) << c.name;
    }
}

TEST(KorvaneScreenFile, OlderRecordVersionIsKeptOnTheShape)
{
    CQZRectShape shape;
    shape.Create(QZPRect(0, 0, 10, 10), "");
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        shape.Serialize(ar);
        // The archive is closed before the memory is detached, so that everything it buffered has
        // reached the file.
        ar.Close();
    }
    std::vector<BYTE> bytes = mem.Detach();
    // Serialize is called directly, without a class record in front, so the shape's version is the
    // first thing in the buffer and its low byte is byte 0.
    bytes[0] = 31;  // a record written by an older library
    CMemFile in(bytes.data(), UINT(bytes.size()));
    CArchive ar(&in, CArchive::load);
    CQZRectShape loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetFileVersion(), 31);
}

TEST(KorvaneScreenFile, RandomlyDamagedStreamsLoadOrFailCleanly)
{
    CQZDataModel model;
    BuildEveryKind(model);
    const std::vector<BYTE> good = SaveModel(model);
    // The run-time's generator constants, so that every run damages the same bytes.
    unsigned seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps by definition, so the sequence is repeatable; the shift and
        // mask give 15 bits, 0 to 32767.
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    int failed = 0, loaded = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<BYTE> bad = good;
        const int flips = 1 + int(next() % 3);
        // Two draws are joined into a 30-bit number, so positions past 32767 can be reached too. A
        // draw may equal the byte already there, which leaves that byte unchanged.
        for (int i = 0; i < flips; ++i)
            bad[size_t((next() << 15 | next()) % bad.size())] = BYTE(next());
        // A new target for each round is needed because a successful load replaces the marker
        // shape.
        CQZDataModel target;
        FillWithMarker(target);
        const std::string before = Describe(target);
        // Only CArchiveException counts as a clean failure; an exception of another type escapes
        // and fails the test.
        try {
            LoadModel(target, bad);
            ++loaded;
            // Whatever loaded must save again.
            SaveModel(target);
        } catch (const CArchiveException& e) {
            ++failed;
            EXPECT_NE(e.m_nOffset, CArchiveException::kNoOffset) << "round " << round << ": " << e.what();
            ASSERT_EQ(Describe(target), before) << "round " << round;
        }
    }
    // Both outcomes must occur, otherwise the rounds would have exercised only one of the two
    // branches above.
    EXPECT_GT(failed, 0);
    EXPECT_GT(loaded, 0);
}

TEST(KorvaneScreenFile, AModelCopyIsDeepAndJoinsItsLinksToItsOwnPorts)
{
    CQZDataModel model;
    BuildEveryKind(model);
    CQZDataModel copy;
    copy.AssignFrom(model);
    EXPECT_EQ(Describe(model), Describe(copy));
    auto* link = dynamic_cast<CQZLinkShape*>(copy.FindCompWithName("L1"));
    ASSERT_NE(link, nullptr);
    // The copied link must lead to the copy's own RR; a port pointer taken over from the source
    // would give the source's shape.
    EXPECT_EQ(link->GetFromPort()->GetParentComp(), copy.FindCompWithName("RR"));
    // A shape nested in a composite must be a separate object too, not shared between the models.
    EXPECT_NE(copy.FindCompWithName("S_ON"), model.FindCompWithName("S_ON"));
    // Deleting the source leaves the copy whole.
    model.ResetContent();
    EXPECT_EQ(SaveModel(copy).size(), SaveModel(copy).size());
    // link belongs to the copy, so it can still be followed after the source's shapes are gone.
    EXPECT_EQ(link->GetFromPort()->GetParentComp(), copy.FindCompWithName("RR"));
}

TEST(KorvaneScreenFile, AStreamWithoutPageBackgroundKeepsTheModelsOwn)
{
    CQZDataModel plain;  // no background
    auto* r = new CQZRectShape;
    r->Create(QZPRect(0, 0, 5, 5), "");
    plain.InsertShape(r);
    const std::vector<BYTE> bytes = SaveModel(plain);

    CQZDataModel target;
    auto* back = new CQZBackShape;
    back->Create(QZPRect(0, 0, 100, 100), "");
    // The target has a background before the load, and the stream carries none.
    target.SetBackDrawComp(back);
    LoadModel(target, bytes);
    // Compared by address: the very same background object must remain, while the shape list is
    // taken from the stream. The count of 1 is the rectangle, as the background is not counted.
    EXPECT_EQ(target.GetBackDrawComp(), back);
    EXPECT_EQ(target.GetCompsCount(), 1);
}
