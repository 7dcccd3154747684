// Object records: class tags, the shared index counter, back references and their errors.
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// Tag FF FF announces a new class, then come the schema word (0), the name length as a word (0A 00
// = 10) and the name without a terminating NUL.
const char* const kPointClassHex = "FF FF 00 00 0A 00 43 54 65 73 74 50 6F 69 6E 74";  // "CTestPoint"
const char* const kNodeClassHex = "FF FF 00 00 09 00 43 54 65 73 74 4E 6F 64 65";      // "CTestNode"

// Puts one space between parts and none in front, so the result can be given to Hex or joined
// again.
std::string Join(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

// The archive works on a pointer to the file, so file must stay declared before ar: members are
// built in this order and destroyed in reverse.
struct Loader {
    explicit Loader(const std::vector<BYTE>& bytes) : file(bytes.data(), UINT(bytes.size())), ar(&file, CArchive::load) {}
    explicit Loader(const std::string& hex) : Loader(Hex(hex.c_str())) {}
    CMemFile file;
    CArchive ar;
};

TEST(ArchiveObjects, FirstObjectCarriesTheClassLaterOnesItsIndex)
{
    CTestPoint a(1, 2), b(3, 4);
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << &a << &b << &a << static_cast<CObject*>(nullptr); });
    // The class takes index 1 and a index 2. For b the class is named by 01 80, which is 0x8000 |
    // 1, and b becomes 3. The second a is the plain index 02 00, and null is 00 00.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(Join({kPointClassHex, "01 00 00 00 02 00 00 00", "01 80",
                                            "03 00 00 00 04 00 00 00", "02 00", "00 00"})
                                          .c_str())));
    Loader in(bytes);
    CTestPoint *p1, *p2, *p3;
    // Starts as a non-null value, so the check below proves that the null tag really overwrites
    // the pointer.
    CObject* p4 = reinterpret_cast<CObject*>(1);
    in.ar >> p1 >> p2 >> p3 >> p4;
    // p3 is the same object as p1, so only two of the pointers may own; a third owner would delete
    // a twice.
    std::unique_ptr<CTestPoint> own1(p1), own2(p2);
    EXPECT_EQ(p1->m_x, 1);
    EXPECT_EQ(p1->m_y, 2);
    EXPECT_EQ(p2->m_x, 3);
    EXPECT_EQ(p3, p1);
    EXPECT_EQ(p4, nullptr);
    EXPECT_EQ(in.ar.GetRemaining(), 0u);
}

TEST(ArchiveObjects, ClassesAndObjectsShareOneCounter)
{
    CTestPoint a(1, 1), b(2, 2);
    CTestVersioned v, w;
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << &a << &v << &b << &v << &b << &w; });
    // a: class 1, object 2; v: class 3, object 4; b: object 5; w: object 6 of class 3
    const auto hex = ToHex(bytes);
    // Begins at b: class 1 (01 80) with fields 2 and 2, then the back references 04 00 for v and
    // 05 00 for b, then w as class 3 (03 80) with two zero fields.
    const std::string tail = "01 80 02 00 00 00 02 00 00 00 04 00 05 00 03 80 00 00 00 00 00 00 00 00";
    // Guards the subtraction below, which would wrap around if the output were shorter than the
    // tail.
    ASSERT_GE(hex.size(), tail.size());
    EXPECT_EQ(hex.substr(hex.size() - tail.size()), tail);

    Loader in(bytes);
    CObject* got[6];
    for (auto& p : got)
        in.ar >> p;
    // Six reads give four objects; got[3] and got[4] are aliases and must not get an owner.
    std::unique_ptr<CObject> o0(got[0]), o1(got[1]), o2(got[2]), o5(got[5]);
    EXPECT_EQ(got[3], got[1]);
    EXPECT_EQ(got[4], got[2]);
    EXPECT_TRUE(got[5]->IsKindOf(RUNTIME_CLASS(CTestVersioned)));
    EXPECT_NE(got[5], got[1]);
}

TEST(ArchiveObjects, BackReferenceFromInsideAnObjectToItsParent)
{
    CTestNode root;
    root.m_strName = "r";
    auto* child = new CTestNode;
    child->m_strName = "c";
    child->m_pParent = &root;
    root.m_pChild = child;
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << &root; });
    // Fields go out as name, child, parent. Root is object 2, and the child's record sits inside
    // it: 01 80 for the class, 01 63 for the name, 00 00 for no child, 02 00 for the parent. The
    // final 00 00 is root's own parent. Reading this works only if root is in the map before its
    // fields are loaded.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(Join({kNodeClassHex, "01 72", "01 80 01 63 00 00 02 00", "00 00"}).c_str())));

    Loader in(bytes);
    CTestNode* back = nullptr;
    in.ar >> back;
    std::unique_ptr<CTestNode> own(back);
    ASSERT_NE(back, nullptr);
    auto* backChild = DYNAMIC_DOWNCAST(CTestNode, back->m_pChild);
    ASSERT_NE(backChild, nullptr);
    EXPECT_EQ(backChild->m_strName, "c");
    EXPECT_EQ(backChild->m_pParent, back);
    EXPECT_EQ(back->m_pParent, nullptr);
}

TEST(ArchiveObjects, IndicesFrom0x7FFFUseTheEscape)
{
    // Fill indices 1 .. 0x7FFE with mapped objects, so the point class gets 0x7FFF.
    std::vector<CTestPoint> fillers(0x7FFE);
    CTestPoint p(5, 6), q(7, 8);
    const auto bytes = StoreBytes([&](CArchive& ar) {
        for (auto& f : fillers)
            ar.MapObject(&f);
        ar << &p << &q << &p << &fillers.back();
    });
    // The class has index 0x7FFF, p 0x8000 and q 0x8001. A word tag reaches only to 0x7FFE,
    // because FF 7F is the escape for a following DWORD. There the class bit moves to the top: FF
    // 7F 00 80 is 0x80007FFF, class 0x7FFF, while 00 80 00 00 is object 0x8000. The last filler,
    // 0x7FFE, still fits the short form.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(Join({kPointClassHex, "05 00 00 00 06 00 00 00", "FF 7F FF 7F 00 80",
                                            "07 00 00 00 08 00 00 00", "FF 7F 00 80 00 00", "FE 7F"})
                                          .c_str())));

    Loader in(bytes);
    // Mapped objects leave no bytes in the stream, so the reader must map the same number in the
    // same order before its first read, or the indices no longer match.
    for (auto& f : fillers)
        in.ar.MapObject(&f);
    CTestPoint *p1, *p2, *p3, *p4;
    in.ar >> p1 >> p2 >> p3 >> p4;
    // p4 points into the fillers vector and must not be deleted here.
    std::unique_ptr<CTestPoint> own1(p1), own2(p2);
    EXPECT_EQ(p1->m_x, 5);
    EXPECT_EQ(p2->m_x, 7);
    EXPECT_EQ(p3, p1);
    EXPECT_EQ(p4, &fillers.back());
}

TEST(ArchiveObjects, ClassRecordsOnTheirOwn)
{
    const auto bytes = StoreBytes([](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CTestPoint));
        ar.SerializeClass(RUNTIME_CLASS(CTestPoint));
        CTestPoint pt(9, 9);
        ar << &pt;
    });
    // WriteClass writes the full record and gives the class index 1. SerializeClass and the
    // object's own class tag then both shrink to 01 80.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(Join({kPointClassHex, "01 80", "01 80 09 00 00 00 09 00 00 00"}).c_str())));
    Loader in(bytes);
    EXPECT_EQ(in.ar.ReadClass(), RUNTIME_CLASS(CTestPoint));
    // On a loading archive the same call reads a class record and checks it against the given
    // class, so it consumes the second 01 80.
    in.ar.SerializeClass(RUNTIME_CLASS(CTestPoint));
    std::unique_ptr<CObject> pt(in.ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
    EXPECT_EQ(static_cast<CTestPoint*>(pt.get())->m_x, 9);
}

TEST(ArchiveObjects, DerivedObjectIsAcceptedWhereItsBaseIsAsked)
{
    CTestPoint3 p3;
    p3.m_x = 1;
    p3.m_z = 3;
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << &p3 << &p3; });
    Loader in(bytes);
    std::unique_ptr<CObject> got(in.ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
    // The second record is a back reference. It passes the same class check and yields the same
    // pointer, so got stays the only owner.
    EXPECT_EQ(in.ar.ReadObject(RUNTIME_CLASS(CTestPoint)), got.get());
    // Shows that the stored class was created and not the requested base, which has no m_z.
    auto* back = DYNAMIC_DOWNCAST(CTestPoint3, got.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_z, 3);
}

// ---------------------------------------------------------------------------------------------

TEST(ArchiveSchemas, VersionableClassReadsByTheStoredSchema)
{
    // The %s stands where the two schema bytes go, so one pattern serves both versions.
    const std::string name = "FF FF %s 0E 00 43 54 65 73 74 56 65 72 73 69 6F 6E 65 64";  // "CTestVersioned"
    const struct {
        const char* schema;
        const char* fields;
        UINT seen;
        // A record of schema 1 ends after m_a, so m_b is expected to be 0 there.
        int b;
    } cases[] = {{"01 00", "05 00 00 00", 1, 0}, {"02 00", "05 00 00 00 06 00 00 00", 2, 6}};
    for (const auto& c : cases) {
        char head[128];
        std::snprintf(head, sizeof head, name.c_str(), c.schema);
        Loader in(Join({head, c.fields}));
        CTestVersioned* v = nullptr;
        in.ar >> v;
        std::unique_ptr<CTestVersioned> own(v);
        EXPECT_EQ(v->m_nSeen, c.seen);
        EXPECT_EQ(v->m_a, 5);
        EXPECT_EQ(v->m_b, c.b);
        EXPECT_EQ(in.ar.GetObjectSchema(), UINT(-1)) << "the schema belongs to the object read";
    }
    // Written with the low word of its schema
    CTestVersioned v;
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << &v; });
    // Bytes 2 and 3 are the schema word behind the FF FF tag. The flag for a versionable class
    // sits in the top bit of the full schema and so does not reach the stream.
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[3], 0);
}

TEST(ArchiveSchemas, GetObjectSchemaAnswersOnce)
{
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(3);
    // The first call returns the schema and resets it to UINT(-1). A Serialize that needs it more
    // than once must keep it in a variable.
    EXPECT_EQ(ar.GetObjectSchema(), 3u);
    EXPECT_EQ(ar.GetObjectSchema(), UINT(-1));
}

// ---------------------------------------------------------------------------------------------

struct BadObjectCase {
    const char* name;
    std::string hex;
    int cause;
    // A piece the message must contain; the exact wording around it is left open.
    const char* inMessage;
};

// Puts spaces only between the bytes, so n = 0 gives an empty string.
std::string Repeat(const char* hexByte, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(i ? " " : "") + hexByte;
    return out;
}

TEST(ArchiveObjectErrors, EachDamageHasItsCause)
{
    // A complete valid record that fills index 1 with a class and index 2 with an object, so that
    // the cases built on it can ask for the wrong kind at an index that exists.
    const std::string point = Join({kPointClassHex, "01 00 00 00 02 00 00 00"});
    // Some cases sit right at a limit. The name with a NUL has 11 bytes, and a C string comparison
    // would take it for CTestPoint. The two classes that are not serial carry schema FF FF, the
    // value MFC gives such classes, so the schema check alone would not stop them. FF 7F 00 00 01
    // 00 is the escape with object index 0x00010000 = 65536.
    const BadObjectCase cases[] = {
        {"unknown class", "FF FF 00 00 04 00 43 42 61 64", CArchiveException::badClass, "\"CBad\""},
        {"unprintable name", "FF FF 00 00 02 00 43 01", CArchiveException::badClass, "\"C\\x01\""},
        {"empty name", "FF FF 00 00 00 00", CArchiveException::badClass, "0 bytes"},
        {"name too long", Join({"FF FF 00 00 40 00", Repeat("41", 64)}), CArchiveException::badClass, "64 bytes"},
        {"name with a NUL", Join({"FF FF 00 00 0B 00 43 54 65 73 74 50 6F 69 6E 74 00", "01 00 00 00 02 00 00 00"}),
         CArchiveException::badClass, "CTestPoint\\x00"},
        {"creatable but not serial", "FF FF FF FF 0E 00 43 54 65 73 74 44 79 6E 43 72 65 61 74 65",
         CArchiveException::badClass, "CTestDynCreate"},
        {"dynamic only", "FF FF FF FF 0C 00 43 54 65 73 74 44 79 6E 61 6D 69 63", CArchiveException::badClass,
         "CTestDynamic"},
        {"wrong schema", "FF FF 01 00 0A 00 43 54 65 73 74 50 6F 69 6E 74 01 00 00 00 02 00 00 00",
         CArchiveException::badSchema, "schema 1, expected 0"},
        {"class index 0", "00 80", CArchiveException::badIndex, "class index 0"},
        {"class index never read", "05 80", CArchiveException::badIndex, "class index 5"},
        {"class index of an object", Join({point, "02 80"}), CArchiveException::badIndex, "class index 2"},
        {"object index never read", "07 00", CArchiveException::badIndex, "object index 7"},
        {"object index of a class", Join({point, "01 00"}), CArchiveException::badIndex, "object index 1"},
        {"escaped object index never read", "FF 7F 00 00 01 00", CArchiveException::badIndex, "object index 65536"},
        {"escaped class index never read", "FF 7F 09 00 00 80", CArchiveException::badIndex, "class index 9"},
        {"cut in the name", "FF FF 00 00 0A 00 43 54", CArchiveException::endOfFile, "class name"},
        {"cut in the fields", Join({kPointClassHex, "01 00 00 00"}), CArchiveException::endOfFile, "int"},
        {"cut in the tag", "FF", CArchiveException::endOfFile, "tag"},
    };
    for (const auto& c : cases) {
        CTestPoint::s_nLive = 0;
        try {
            Loader in(c.hex);
            // Set by hand, because a memory file has no name that the message could show.
            in.ar.m_strFileName = "screen.qms";
            // Only an exception ends this loop. Cases that start with a good point pass through it
            // once, freeing that point, and fail on the second read. Were the wrong schema
            // accepted, the next read would run out of bytes and report endOfFile instead of
            // badSchema.
            for (;;)
                std::unique_ptr<CObject> p(in.ar.ReadObject(nullptr));
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("screen.qms"), std::string::npos) << c.name;
        }
        // In "cut in the fields" the point exists when its second int is missing. The caller never
        // receives the pointer, so the archive itself has to free it.
        EXPECT_EQ(CTestPoint::s_nLive, 0) << c.name << ": a half-read object was not freed";
    }
}

TEST(ArchiveObjectErrors, RequestedClassIsEnforced)
{
    CTestPoint pt(1, 2);
    CTestNode node;
    const auto bytes = StoreBytes([&](CArchive& ar) { ar << &pt << &node << &pt; });
    Loader in(bytes);
    try {
        // The stream holds a point first, so the very first record already has the wrong class.
        in.ar.ReadObject(RUNTIME_CLASS(CTestNode));
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        EXPECT_NE(std::string(e.what()).find("found class CTestPoint, expected CTestNode"), std::string::npos)
            << e.what();
    }
    // A back reference to an object of the wrong class
    Loader in2(bytes);
    // A fresh archive, because the first one has already failed. A null class accepts whatever
    // comes, and p must stay alive since the third record refers back to it.
    std::unique_ptr<CObject> p(in2.ar.ReadObject(nullptr));
    std::unique_ptr<CObject> n(in2.ar.ReadObject(nullptr));
    try {
        in2.ar.ReadObject(RUNTIME_CLASS(CTestNode));
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

TEST(ArchiveObjectErrors, ClassRecordExpectedButObjectIndexFound)
{
    // The word lacks the class bit 0x8000, so it is an object tag and cannot answer ReadClass.
    Loader in("02 00");
    try {
        in.ar.ReadClass();
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST(ArchiveObjectErrors, DeepNestingIsRefusedAndEverythingFreed)
{
    // After the class record, 00 is the empty name of the outermost node. Each "01 80 00" appended
    // below is one more child of class 1 with an empty name. The bytes end without closing the
    // nodes, so the depth limit has to strike before the data runs out, or the cause would be
    // endOfFile.
    std::string hex = Join({kNodeClassHex, "00"});
    for (int i = 0; i < CArchive::kMaxObjectDepth + 10; ++i)
        hex += " 01 80 00";
    CTestNode::s_nLive = 0;
    try {
        Loader in(hex);
        delete in.ar.ReadObject(nullptr);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        EXPECT_NE(std::string(e.what()).find("nested"), std::string::npos);
    }
    // Covers the whole chain of half-read nodes, not just the innermost one.
    EXPECT_EQ(CTestNode::s_nLive, 0);
}

TEST(ArchiveObjectErrors, AfterAFailedRecordNoBackReferenceIsAnswered)
{
    // A point (object 2), then a node whose child names an unknown class; a reader that goes on
    // after that failure asks for the point again. The failed node may have freed what it had
    // taken over, so the map answers nothing any more.
    const std::string hex = Join({kPointClassHex, "01 00 00 00 02 00 00 00", kNodeClassHex,
                                  "00 FF FF 00 00 04 00 43 42 61 64", "02 00"});
    CTestNode::s_nLive = 0;
    Loader in(hex);
    // Owned by the test and alive to the end, yet the later back reference to it is refused as
    // well: the archive gives up the whole map, not only the entries of the failed record.
    std::unique_ptr<CObject> point(in.ar.ReadObject(nullptr));
    EXPECT_THROW(in.ar.ReadObject(nullptr), CArchiveException);
    EXPECT_EQ(CTestNode::s_nLive, 0);
    try {
        in.ar.ReadObject(nullptr);
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        EXPECT_NE(std::string(e.what()).find("after a record that failed"), std::string::npos) << e.what();
    }
}

TEST(ArchiveObjectErrors, WritingAnUnserializableObjectFails)
{
    CTestDynCreate obj;
    try {
        // The class check also guards the storing side, and the exception passes through
        // StoreBytes to this test. CTestDynCreate can be created by name but is not serial.
        StoreBytes([&](CArchive& ar) { ar << &obj; });
        ADD_FAILURE();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

} // namespace
