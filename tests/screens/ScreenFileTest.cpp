// The screen file: round trip through the model's own API, the trailer's bytes, older
// versions from hand-built streams, damaged and short streams, empty and missing files, the
// safe save, copies and runtime-shape lookup.
#include "ScreenTestSupport.h"

#include "korvane/QZBackShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLabelShape.h"
#include "korvane/QZRectShape.h"
#include "screens/PropIds.h"
#include "shapes/drawn/MyBackShape.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <unistd.h>

using namespace screens_test;
using namespace screen_props;

namespace {

// Fills a screen with shapes, page properties, a background picture, triggers and a default style,
// and uses it as the common source for the tests of saving and loading. The stream is the
// library's model record followed by a trailer of picture name and mode, triggers and default
// style. Tests write it whole, cut it short, patch single bytes or build it for an older version,
// then compare the reloaded model or its saved bytes. A load that fails has to leave the target
// model unchanged, and a save that fails has to leave the former file unchanged.
void BuildRichScreen(CExtDataModel& m)
{
    m.SetPagePosition(QZPRect(0, 0, 640, 480));
    m.SetCanvasSize(CSize(640, 480));
    m.PutPropIntValue(PID_PAGE_TIMER1_PERIOD, 250);
    m.PutPropStringValue(PID_PAGE_OPEN_SCRIPT, "x = 1;");
    CQZDrawShape* r = m.AddShapeByTypeNew(900, CRect(10, 10, 110, 60));
    r->SetKeyId3("Level");
    r->PutPropBoolValue(PID_VALUE_BOUND, TRUE);
    r->PutPropStringValue(PID_FIRST_VALUE_EXPR, "Level");
    r->SetBkColor(RGB(0, 128, 255));
    CQZDrawShape* e = m.AddShapeByTypeNew(901, CRect(200, 20, 300, 120));
    e->PutPropBoolValue(PID_BLINK_ENABLED, TRUE);
    e->PutPropStringValue(PID_BLINK_CONDITION, "Alarm");
    CQZDrawShape* l = m.AddShapeByTypeNew(QZ_TYPE_LABEL, CRect(20, 200, 220, 240));
    l->SetObjectCaption("Temperature");
    m.SetBackImage("bg.png", 2);
    m.AddTrigger(MakeTrigger("Level > 50", 0, " alert(1); ", "Pump,1#Valve,0"));
    m.AddTrigger(MakeTrigger("Level", 1, "", "Pump,0"));
    m.GetDefaultStyle().m_crLine = RGB(1, 2, 3);
    m.GetDefaultStyle().m_strFace = "Courier New";
}

// The library part of the model record followed by the trailer fields that the version has.
Bytes HandBuiltStream(CExtDataModel& m, int version)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        int flags = 0;
        // The qualified call writes the library part alone. A plain save of the model would add
        // the whole trailer, whatever version is asked for.
        m.CQZDataModel::SerializeS2(ar, flags);
        // Each field joins at its own version and the order is fixed. Version 13 gets the picture
        // only, 15 the picture and the triggers, and 16 the default style as well.
        if (version >= 4)
            ar << m.GetBackImage() << m.GetBackImageMode();
        if (version >= 14) {
            ar.WriteCount(m.GetTriggerList().size());
            for (CConditionObj* t : m.GetTriggerList())
                ar.WriteObject(t);
        }
        if (version >= 16)
            m.GetDefaultStyle().Serialize(ar);
        ar.Close();
    }
    Bytes b = f.Detach();
    // The version is the first four bytes of the stream and was written as the library's own, so
    // it is overwritten once the stream is complete. The library part keeps its current layout;
    // only the trailer varies here.
    std::memcpy(b.data(), &version, 4);
    return b;
}

// Every test gets a fresh fixture and so a temporary folder of its own, which is removed with it.
// That is why tests can count the files in the folder exactly.
class ScreenFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ScreenFile, SavedAndLoadedBackEqualAndSecondSaveIsByteIdentical)
{
    CExtDataModel a;
    BuildRichScreen(a);
    const std::string p1 = Path("one.yjg"), p2 = Path("two.yjg");
    ASSERT_TRUE(a.SaveToFile(p1.c_str())) << a.GetLastError().GetString();

    CExtDataModel b;
    ASSERT_TRUE(b.LoadFromFile(p1.c_str())) << b.GetLastError().GetString();
    EXPECT_EQ(b.GetFileVersion(), QZ_LIBRARY_FORMAT_VERSION);
    ASSERT_EQ(b.GetCompsCount(), 3);
    EXPECT_EQ(b.GetShapeAt(0)->GetKeyId3(), "Level");
    EXPECT_EQ(b.GetShapeAt(0)->GetBkColor(), RGB(0, 128, 255));
    EXPECT_EQ(b.GetShapeAt(2)->GetObjectCaption(), "Temperature");
    int period = 0;
    EXPECT_TRUE(b.GetPropIntValue(period, PID_PAGE_TIMER1_PERIOD));
    EXPECT_EQ(period, 250);
    EXPECT_EQ(b.GetBackImage(), "bg.png");
    EXPECT_EQ(b.GetBackImageMode(), 2);
    ASSERT_EQ(b.GetTriggerList().size(), 2u);
    EXPECT_EQ(b.GetTriggerList()[0]->ConditionExpressionValue, "Level > 50");
    EXPECT_EQ(b.GetTriggerList()[0]->KeyScript, " alert(1); ");
    EXPECT_EQ(b.GetTriggerList()[1]->ConditionType, 1);
    EXPECT_EQ(b.GetDefaultStyle(), a.GetDefaultStyle());
    // Loading also records the path, so the model knows which file it came from.
    EXPECT_EQ(b.GetPathName(), p1.c_str());

    ASSERT_TRUE(b.SaveToFile(p2.c_str()));
    EXPECT_EQ(ReadFileBytes(p1), ReadFileBytes(p2));
    // Kept beside the test output as a sample screen (the fuzz target's seed is one).
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    WriteFileBytes(std::string(QM_TEST_OUTPUT_DIR) + "/screens_rich.yjg", ReadFileBytes(p1));
    // Nothing of the safe save is left beside the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ScreenFile, TrailerBytesFollowTheLibraryPart)
{
    CExtDataModel m;
    m.SetBackImage("bg.png", 2);
    m.AddTrigger(MakeTrigger("a", 0, "s", "d"));
    m.AddTrigger(MakeTrigger("b", 1, "", ""));
    CMemFile base;
    {
        CArchive ar(&base, CArchive::store);
        int flags = 0;
        m.CQZDataModel::SerializeS2(ar, flags);
        ar.Close();
    }
    const Bytes prefix = base.Detach();
    const Bytes all = SaveToBytes(m);
    ASSERT_GT(all.size(), prefix.size());
    // The full save has to begin with the very bytes that the library part gives alone. The size
    // check above keeps this comparison inside the buffer.
    ASSERT_TRUE(std::equal(prefix.begin(), prefix.end(), all.begin()));
    const Bytes trailer(all.begin() + long(prefix.size()), all.end());
    // The page background took the archive's indices 1 (class) and 2 (object), so the
    // condition class is 3 and a later condition refers to it as 0x8003.
    const Bytes expectedHead = {
        0x06, 'b', 'g', '.', 'p', 'n', 'g',  // background image name
        0x02, 0x00, 0x00, 0x00,              // mode
        0x02, 0x00,                          // two triggers
        0xFF, 0xFF, 0x00, 0x00, 0x0D, 0x00,  // new class, schema 0, name of 13 bytes
        'C', 'C', 'o', 'n', 'd', 'i', 't', 'i', 'o', 'n', 'O', 'b', 'j',
        0x01, 0x00, 0x00, 0x00,              // record version
        0x01, 'a', 0x00, 0x00, 0x00, 0x00, 0x01, 's', 0x01, 'd',
        0x03, 0x80,                          // class reference
        0x01, 0x00, 0x00, 0x00,
        0x01, 'b', 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00,              // default style record version
    };
    // Only the head of the trailer is compared, up to the version of the style record; the style's
    // own fields follow it. The size check has to stop the test first, as the range below would
    // otherwise run past the end.
    ASSERT_GE(trailer.size(), expectedHead.size());
    EXPECT_EQ(Bytes(trailer.begin(), trailer.begin() + long(expectedHead.size())), expectedHead);
}

TEST_F(ScreenFile, OlderVersionsReadOnlyTheFieldsTheyHave)
{
    struct Case {
        int version;
        bool back, triggers, style;
    };
    // The versions sit on both sides of each step: 3 and 4 for the picture, 13 and 14 for the
    // triggers, 15 and 16 for the style. 48 is the newest one read, as 49 is refused in the test
    // of damaged trailers.
    const Case cases[] = {{1, false, false, false},  {3, false, false, false}, {4, true, false, false},
                          {13, true, false, false},  {14, true, true, false},  {15, true, true, false},
                          {16, true, true, true},    {48, true, true, true}};
    CExtDataModel src;
    BuildRichScreen(src);
    // Streams before the trailer had the picture knew it from the page background alone
    ASSERT_TRUE(QDir(dir.path()).mkpath("MediaFiles"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(dir.filePath("MediaFiles/page.png")));
    const CString oldMedia = gfxData.m_strMediaPath;
    gfxData.m_strMediaPath = dir.filePath("MediaFiles").toUtf8().constData();
    auto* srcBack = dynamic_cast<CMyBackShape*>(src.GetBackDrawComp());
    ASSERT_NE(srcBack, nullptr);
    // The page background gets another picture and mode than the trailer, so the result shows
    // which one was used. Version 3 has to give page.png and 5 from the background, version 4
    // bg.png and 2 from the trailer.
    srcBack->SetBackImageFile("page.png");
    srcBack->m_bCenterOnPage = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Bytes stream = HandBuiltStream(src, c.version);
        // Read over another screen: nothing of that one may stay behind
        CExtDataModel m;
        m.SetBackImage("old.png", 3);
        m.AddTrigger(MakeTrigger("old", 0, "", ""));
        m.GetDefaultStyle().m_strFace = "Old Face";
        std::string error;
        ASSERT_TRUE(LoadFromBytes(m, stream, &error)) << error;
        EXPECT_EQ(m.GetFileVersion(), c.version);
        EXPECT_EQ(m.GetCompsCount(), 3);
        EXPECT_EQ(m.GetBackImage(), c.back ? "bg.png" : "page.png");
        EXPECT_EQ(m.GetBackImageMode(), c.back ? 2 : 5);
        // The background shape has to agree with the model's mode, so from version 4 on the
        // trailer's 2 replaces the 5 stored in the shape.
        EXPECT_EQ(dynamic_cast<CMyBackShape&>(*m.GetBackDrawComp()).m_bCenterOnPage, m.GetBackImageMode());
        EXPECT_EQ(m.GetTriggerList().size(), c.triggers ? 2u : 0u);
        // The source style differs from the default in line colour and font, so for versions below
        // 16 the two must be unequal: nothing of it was in the stream.
        EXPECT_EQ(m.GetDefaultStyle() == src.GetDefaultStyle(), c.style);
        // Reading the screen again replaces its triggers rather than adding to them.
        ASSERT_TRUE(LoadFromBytes(m, stream));
        EXPECT_EQ(m.GetTriggerList().size(), c.triggers ? 2u : 0u);
        // The writer always writes every field, whatever version it read, and what it wrote
        // reads back to the same bytes.
        CExtDataModel again;
        const Bytes saved = SaveToBytes(m);
        ASSERT_TRUE(LoadFromBytes(again, saved));
        EXPECT_EQ(again.GetBackImageMode(), m.GetBackImageMode());
        EXPECT_EQ(again.GetTriggerList().size(), m.GetTriggerList().size());
        EXPECT_TRUE(SaveToBytes(again) == saved);
    }
    // The media path is global to the process, so it goes back for the tests that run after this
    // one.
    gfxData.m_strMediaPath = oldMedia;
}

TEST_F(ScreenFile, EveryShortStreamFailsAndLeavesTheModelAsItWas)
{
    CExtDataModel src;
    BuildRichScreen(src);
    const Bytes full = SaveToBytes(src);

    CExtDataModel m;
    m.AddShapeByTypeNew(900, CRect(1, 1, 50, 50))->SetKeyId1("Keep");
    m.SetBackImage("old.png", 3);
    m.AddTrigger(MakeTrigger("old", 0, "", ""));
    // The reference bytes are taken once, before the loop, and compared once after it, so a change
    // left by any of the failed loads would show.
    const Bytes before = SaveToBytes(m);
    CQZDrawShape* const kept = m.GetShapeAt(0);
    // Tries every length from 0 to one byte short of the full stream. Length 0 has to fail here,
    // while an empty file on disk is accepted by LoadFromFile.
    for (size_t len = 0; len < full.size(); ++len) {
        std::string error;
        ASSERT_FALSE(LoadFromBytes(m, Bytes(full.begin(), full.begin() + long(len)), &error)) << len;
        ASSERT_NE(error.find("mem.yjg"), std::string::npos) << error;
        ASSERT_NE(error.find("offset"), std::string::npos) << error;
        // Compares pointers: the shape has to be the same object, not an equal one rebuilt after
        // the failure.
        ASSERT_EQ(m.GetShapeAt(0), kept) << len;
    }
    EXPECT_EQ(SaveToBytes(m), before);
    EXPECT_EQ(m.GetBackImage(), "old.png");
    EXPECT_EQ(m.GetTriggerList().size(), 1u);
}

TEST_F(ScreenFile, DamagedTrailersFailWithTheirCause)
{
    CExtDataModel src;
    src.AddTrigger(MakeTrigger("a", 0, "", ""));
    const Bytes good = SaveToBytes(src);
    CMemFile base;
    {
        CArchive ar(&base, CArchive::store);
        int flags = 0;
        src.CQZDataModel::SerializeS2(ar, flags);
        ar.Close();
    }
    // The one trigger's count takes the two bytes at countAt, and its new-class tag the two bytes
    // after that.
    const size_t countAt = base.GetLength() + 1 + 4;  // after the empty name and the mode
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, BYTE>> patch;
        int cause;
    };
    // FE FF reads as 0xFFFE, or 65534 triggers, far more than the stream can hold. Two zero bytes
    // in place of the class tag make a null object, which the trigger list must refuse. Byte 0 is
    // the low byte of the version, so 49 and 0 test just above and just below the range that is
    // read.
    const Case cases[] = {
        {"huge trigger count", {{countAt, 0xFE}, {countAt + 1, 0xFF}}, CArchiveException::endOfFile},
        {"null trigger", {{countAt + 2, 0x00}, {countAt + 3, 0x00}}, CArchiveException::badClass},
        {"version above the library's", {{0, 49}}, CArchiveException::badSchema},
        {"version 0", {{0, 0}}, CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        for (auto [at, v] : c.patch)
            b[at] = v;
        CExtDataModel m;
        CMemFile f(b.data(), UINT(b.size()));
        try {
            CArchive ar(&f, CArchive::load);
            // Serialize is called directly so that the archive exception arrives here with its
            // cause.
            m.Serialize(ar);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
        }
        EXPECT_TRUE(m.GetTriggerList().empty());
    }
}

TEST_F(ScreenFile, WholeFilesEmptyMissingAndSafeSave)
{
    CExtDataModel m;
    m.SetBackImage("keep.png", 2);
    const std::string empty = Path("empty.yjg");
    WriteFileBytes(empty, {});
    // An empty file counts as a successful load that changes nothing, so the picture set before it
    // is still there.
    EXPECT_TRUE(m.LoadFromFile(empty.c_str()));
    EXPECT_EQ(m.GetBackImage(), "keep.png");

    const std::string missing = Path("missing.yjg");
    EXPECT_FALSE(m.LoadFromFile(missing.c_str()));
    EXPECT_NE(std::string(m.GetLastError().GetString()).find("missing.yjg"), std::string::npos);

    const std::string target = Path("screen.yjg");
    BuildRichScreen(m);
    ASSERT_TRUE(m.SaveToFile(target.c_str()));
    const Bytes saved = ReadFileBytes(target);
    // A save that cannot create its temporary file fails and leaves the former file whole.
    if (geteuid() != 0) {
        // Root is left out because folder permissions do not stop it. Without write permission on
        // the folder no new file can be made, although the existing one could still be
        // overwritten, so the failure shows that the save goes through a new file. The permission
        // is given back below, or the later writes and the removal of the folder would fail.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        m.SetBackImage("other.png", 1);
        EXPECT_FALSE(m.SaveToFile(target.c_str()));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(ReadFileBytes(target), saved);
    }
    // The save does not create missing folders; it fails.
    EXPECT_FALSE(m.SaveToFile(Path("no/such/folder/x.yjg").c_str()));

    // A truncated file on disk names the file and the offset.
    WriteFileBytes(Path("short.yjg"), Bytes(saved.begin(), saved.begin() + long(saved.size() / 2)));
    CExtDataModel n;
    EXPECT_FALSE(n.LoadFromFile(Path("short.yjg").c_str()));
    const std::string err = n.GetLastError().GetString();
    EXPECT_NE(err.find("short.yjg"), std::string::npos) << err;
    EXPECT_NE(err.find("offset"), std::string::npos) << err;
    EXPECT_EQ(n.GetCompsCount(), 0);
}

TEST_F(ScreenFile, SerializeEmptiesTheBlinkLists)
{
    CExtDataModel m;
    CQZDrawShape* s = m.AddShapeByTypeNew(900, CRect(0, 0, 50, 50));
    for (bool storing : {true, false}) {
        // The lists hold bare pointers to shapes. A load puts other shapes into the model, so
        // entries that stayed would point at shapes that are gone.
        m.m_listBlink.push_back(s);
        m.m_listBlinkSlow.push_back(s);
        m.m_listBlinkQuick.push_back(s);
        if (storing)
            SaveToBytes(m);
        else
            ASSERT_TRUE(LoadFromBytes(m, SaveToBytes(m)));
        EXPECT_TRUE(m.m_listBlink.empty() && m.m_listBlinkSlow.empty() && m.m_listBlinkQuick.empty());
        s = m.GetShapeAt(0);
    }
}

TEST_F(ScreenFile, CopyHasItsOwnTriggersAndTheLibraryDefaultStyle)
{
    CExtDataModel src;
    BuildRichScreen(src);
    // The copy belongs to the caller, who deletes it below.
    CExtDataModel* copy = src.CreateCopy();
    ASSERT_EQ(copy->GetTriggerList().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The triggers have to be separate objects with equal content. If the copy shared them,
        // deleting it would take them from the source, which is read once more after the delete.
        EXPECT_NE(copy->GetTriggerList()[i], src.GetTriggerList()[i]);
        EXPECT_EQ(copy->GetTriggerList()[i]->ConditionDescription, src.GetTriggerList()[i]->ConditionDescription);
    }
    EXPECT_EQ(copy->GetBackImage(), "bg.png");
    EXPECT_EQ(copy->GetBackImageMode(), 2);
    // The default style is the one part that does not come along: the source has Courier New, the
    // copy the library's own values.
    EXPECT_EQ(copy->GetDefaultStyle(), CQZPShapeDefaultStyle());
    EXPECT_EQ(copy->GetCompsCount(), 3);
    EXPECT_NE(copy->GetBackDrawComp(), nullptr);
    delete copy;
    EXPECT_EQ(src.GetTriggerList()[1]->ConditionExpressionValue, "Level");
}

TEST_F(ScreenFile, RuntimeShapesByTrimmedLowerCaseKey)
{
    CExtDataModel m;
    CQZDrawShape* s = m.AddShapeByTypeNew(900, CRect(0, 0, 50, 50));
    s->SetKeyId1("Pump1");
    m.BuildRuntimeShapeSet();
    ASSERT_EQ(m.GetRuntimeShapes().size(), 1u);
    // The shape is already in the set; adding it again must not disturb the lookups that follow.
    m.AddRuntimeShape(s);
    // The key is trimmed and lowered before the search, so "  PUMP1 \t" and the stored "Pump1"
    // both become "pump1". A key of blanks alone trims to nothing and finds no shape.
    EXPECT_EQ(m.FindRuntimeShape("  PUMP1 \t"), s);
    EXPECT_EQ(m.FindRuntimeShape("   "), nullptr);
    EXPECT_EQ(m.FindRuntimeShape("pump2"), nullptr);

    EXPECT_EQ(m.HitTestVisibleShape(POINT{25, 25}), s);
    EXPECT_EQ(m.HitTestVisibleShape(POINT{300, 300}), nullptr);
    // Shown and visible are separate flags, and either one being off takes the shape out of the
    // hit test. Shown is switched back on first so that the second check depends on visible alone.
    s->SetShown(FALSE);
    EXPECT_EQ(m.HitTestVisibleShape(POINT{25, 25}), nullptr);
    s->SetShown(TRUE);
    s->SetVisible(FALSE);
    EXPECT_EQ(m.HitTestVisibleShape(POINT{25, 25}), nullptr);
}

TEST_F(ScreenFile, BackgroundPicturesResolveInsideTheMediaFolderOnly)
{
    QDir(dir.path()).mkdir("MediaFiles");
    const QString media = dir.filePath("MediaFiles");
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(media + "/pic.png"));
    // A real picture one level above the media folder, so that "../secret.png" names an existing
    // file and cannot come out empty just because nothing is there.
    ASSERT_TRUE(img.save(dir.filePath("secret.png")));
    const CString oldMedia = gfxData.m_strMediaPath;
    gfxData.m_strMediaPath = media.toUtf8().constData();
    EXPECT_FALSE(gfxData.ResolveMediaFile("pic.png").IsEmpty());
    // A designer's absolute path keeps only what lies below its media folder.
    EXPECT_EQ(gfxData.ResolveMediaFile("C:\\Design\\MediaFiles\\pic.png"), gfxData.ResolveMediaFile("pic.png"));
    for (const char* name : {"..\\secret.png", "../secret.png", "/etc/passwd", "sub/../../secret.png"}) {
        SCOPED_TRACE(name);
        const std::string resolved = gfxData.ResolveMediaFile(name).GetString();
        // Either nothing is resolved or the path begins with the media folder. The added slash
        // matters: without it a sibling folder whose name merely starts with MediaFiles would pass
        // too.
        EXPECT_TRUE(resolved.empty() || resolved.rfind(media.toStdString() + "/", 0) == 0) << resolved;
        // The name stays as stored whatever the background could make of it.
        CExtDataModel m;
        m.SetBackImage(name, 1);
        CExtDataModel back;
        ASSERT_TRUE(LoadFromBytes(back, SaveToBytes(m)));
        EXPECT_EQ(back.GetBackImage(), name);
    }
    gfxData.m_strMediaPath = oldMedia;
}

TEST_F(ScreenFile, EverySingleByteChangeEitherFailsCleanlyOrReadsBackStable)
{
    CExtDataModel src;
    BuildRichScreen(src);
    const Bytes good = SaveToBytes(src);
    CExtDataModel m;
    m.AddShapeByTypeNew(900, CRect(1, 1, 50, 50));
    m.AddTrigger(MakeTrigger("old", 0, "", ""));
    const Bytes before = SaveToBytes(m);
    int loaded = 0, failed = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        // Up to four values for each byte: all bits clear, all set, the lowest bit flipped and the
        // highest bit alone. A value equal to the original is skipped, as it would be no change.
        for (BYTE v : {BYTE(0x00), BYTE(0xFF), BYTE(good[i] ^ 0x01), BYTE(0x80)}) {
            if (v == good[i])
                continue;
            Bytes b = good;
            b[i] = v;
            CExtDataModel probe;
            if (!LoadFromBytes(m, b)) {
                ++failed;
                // After a failed load the model has to save to the same bytes as before. The
                // offset d is worked out only for the message.
                const Bytes now = SaveToBytes(m);
                size_t d = 0;
                while (d < now.size() && d < before.size() && now[d] == before[d])
                    ++d;
                ASSERT_EQ(now, before) << "byte " << i << " = " << int(v) << ", differs from offset " << d
                                       << " of " << before.size() << "/" << now.size();
                continue;
            }
            ++loaded;
            // A damaged stream may still be readable. Then what the model writes has to load into
            // a fresh one and save to the same bytes again, though it need not equal the damaged
            // input.
            const Bytes first = SaveToBytes(m);
            ASSERT_TRUE(LoadFromBytes(probe, first)) << "byte " << i;
            ASSERT_EQ(SaveToBytes(probe), first) << "byte " << i;
            // The damaged screen is now in m, so the former one is loaded back; otherwise the next
            // failed load would be compared with the wrong state.
            ASSERT_TRUE(LoadFromBytes(m, before));
        }
    }
    // Both outcomes have to occur, or one of the two branches above would have checked nothing.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
}

namespace {
// A shape whose record cannot be written: the save breaks half-way through the file.
class UnwritableShape : public CQZRectShape {
    DECLARE_SERIAL(UnwritableShape)
public:
    void Serialize(CArchive& ar) override
    {
        // The base record goes out first, so the archive has already taken part of this shape when
        // the exception comes.
        CQZRectShape::Serialize(ar);
        if (ar.IsStoring())
            AfxThrowArchiveException(CArchiveException::genericException, "unwritable");
    }
};
IMPLEMENT_SERIAL(UnwritableShape, CQZRectShape, 0)
} // namespace

TEST_F(ScreenFile, ASaveThatBreaksHalfWayLeavesTheFormerFileWhole)
{
    CExtDataModel m;
    BuildRichScreen(m);
    const std::string target = Path("screen.yjg");
    ASSERT_TRUE(m.SaveToFile(target.c_str()));
    const Bytes saved = ReadFileBytes(target);
    auto* bad = new UnwritableShape;
    bad->Create(QZPRect(0, 0, 10, 10), CString());
    // The three shapes of the rich screen were added before this one, so the save has written much
    // of the file when it breaks.
    m.InsertShape(bad);
    EXPECT_FALSE(m.SaveToFile(target.c_str()));
    EXPECT_NE(std::string(m.GetLastError().GetString()).find("unwritable"), std::string::npos)
        << m.GetLastError().GetString();
    EXPECT_EQ(ReadFileBytes(target), saved);
    // Hidden files are counted too, so a temporary file left behind under a dotted name would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
