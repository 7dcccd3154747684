// Screen-file records of the blinking ellipse and the flow pipe: round trips through a screen,
// creation by class name, and hand-built streams (older record versions, wrong schema, short
// and damaged records).
#include "GaugeTestSupport.h"

#include "platform/gdiplus/CDC.h"

#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "shapes/gauges/ExtEllipseShape.h"
#include "shapes/gauges/MyDeferentShape.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
// Overwrites four bytes in the host's byte order; the caller must make sure that at + 4 does not
// pass the end.
void PutInt(std::vector<BYTE>& v, size_t at, int n)
{
    std::memcpy(v.data() + at, &n, 4);
}
// Adds the int in the same byte order, which lets a test stop after any field to make a short
// record.
void AppendInt(std::vector<BYTE>& v, int n)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&n);
    v.insert(v.end(), p, p + 4);
}

// An object record of class `name` (schema `schema`) whose body is a library rectangle's
// record with its version set to `version`, followed by `tail`.
std::vector<BYTE> HandBuiltRecord(const char* name, WORD schema, int version, const std::vector<int>& tail)
{
    // A plain library rectangle is written, not a pipe, so the body ends where the derived class's
    // own fields would begin and the tail decides what follows.
    CQZRectShape base;
    base.Create(QZPRect(10, 20, 250, 80), "pipe");
    base.SetType(8014);
    base.SetBkColor(RGB(1, 2, 3));
    base.RemoveAllPorts();
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        base.Serialize(ar);
        // Closing flushes the archive's buffer into the memory file; bytes still buffered would be
        // missing from the detached body.
        ar.Close();
    }
    std::vector<BYTE> body = mem.Detach();
    // The version is the first int of the body. Just that number changes; the rest keeps the
    // layout the library has written.
    PutInt(body, 0, version);
    for (int n : tail)
        AppendInt(body, n);
    // FF FF announces a new class. The schema and the name's length follow, low byte first, then
    // the name without a terminator. For CMyDeferentShape the length is 16, stored as 10 00.
    std::vector<BYTE> rec = {0xFF, 0xFF, BYTE(schema), BYTE(schema >> 8)};
    const WORD len = WORD(std::strlen(name));
    rec.push_back(BYTE(len));
    rec.push_back(BYTE(len >> 8));
    rec.insert(rec.end(), name, name + len);
    rec.insert(rec.end(), body.begin(), body.end());
    return rec;
}
}

TEST(GaugeSerialize, ShapesSaveAndLoadBackEqualByClassName)
{
    CQZDataModel model;
    auto* e = new CExtEllipseShape;
    e->Create(QZPRect(10, 10, 90, 90), "Lamp");
    e->SetObjectName("LAMP");
    e->PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
    e->DoAnimate();  // run-time state that is not stored
    model.InsertShape(e);
    auto* p = new CMyDeferentShape;
    p->Create(QZPRect(10, 100, 250, 160), "Pipe");
    p->SetBandLength(33);
    p->SetVerticalFlow(TRUE);
    // The phase and the band colour are set away from their initial values so that the load can
    // show they are not stored: they come back as 0 and TRUE.
    p->SetFlowPhase(7);
    p->SetBandColor(FALSE);
    p->PutPropBoolValue(1543, TRUE);
    p->PutPropStringValue(1544, "Flow");
    model.InsertShape(p);
    // The class name is written for the first pipe; this one refers back to it, so the reader has
    // to resolve the reference to make the right class.
    auto* p2 = new CMyDeferentShape;  // a second object of the class: a back reference
    p2->Create(QZPRect(0, 200, 100, 230), "");
    model.InsertShape(p2);

    const std::vector<BYTE> bytes = gaugetest::SaveModel(model);
    CQZDataModel loaded;
    gaugetest::LoadModel(loaded, bytes);
    ASSERT_EQ(loaded.GetCompsCount(), 3);
    auto* le = dynamic_cast<CExtEllipseShape*>(loaded.GetShapeAt(0));
    auto* lp = dynamic_cast<CMyDeferentShape*>(loaded.GetShapeAt(1));
    auto* lp2 = dynamic_cast<CMyDeferentShape*>(loaded.GetShapeAt(2));
    ASSERT_TRUE(le && lp && lp2);
    EXPECT_STREQ(le->GetRuntimeClass()->m_lpszClassName, "CExtEllipseShape");
    EXPECT_STREQ(lp->GetRuntimeClass()->m_lpszClassName, "CMyDeferentShape");
    EXPECT_EQ(le->GetType(), 804u);
    EXPECT_EQ(le->GetObjectName(), CString("LAMP"));
    EXPECT_EQ(le->GetBkColor(), e->GetBkColor());
    EXPECT_TRUE(le->IsBlinkOn());
    EXPECT_EQ(le->GetTimerId(), -1);
    BOOL on = FALSE;
    le->GetPropBoolValue(on, P_ID_ANIMATE_ON);
    EXPECT_TRUE(on);
    EXPECT_EQ(lp->GetType(), 8014u);
    EXPECT_EQ(lp->GetBandLength(), 33);
    EXPECT_TRUE(lp->IsVerticalFlow());
    EXPECT_EQ(lp->GetFlowPhase(), 0);
    EXPECT_TRUE(lp->GetBandColor());
    EXPECT_EQ(lp->GetTimerId(), -1);
    EXPECT_EQ(lp->GetDrawRect(), p->GetDrawRect());
    EXPECT_EQ(lp->GetPropertyBag(), p->GetPropertyBag());
    // This pipe was not given a band length, so 20 is the constructor's value and shows that the
    // first pipe's 33 did not carry over.
    EXPECT_EQ(lp2->GetBandLength(), 20);
    // Saving what was loaded gives the same bytes.
    EXPECT_EQ(gaugetest::SaveModel(loaded), bytes);
}

TEST(GaugeSerialize, ClassRecordsMakeTheClassesByName)
{
    const struct {
        const char* name;
        UINT type;
        const CRuntimeClass* base;
    } cases[] = {{"CExtEllipseShape", 804, RUNTIME_CLASS(CQZEllipseShape2)},
                 {"CMyDeferentShape", 8014, RUNTIME_CLASS(CQZRectShape)}};
    for (const auto& c : cases) {
        // The archive finds classes by this name, so renaming a class would leave saved screens
        // unreadable.
        const CRuntimeClass* rc = CRuntimeClass::FromName(c.name);
        ASSERT_NE(rc, nullptr) << c.name;
        EXPECT_EQ(rc->m_wSchema, 0u);
        EXPECT_EQ(rc->m_pBaseClass, c.base);
        // The object is made without Create, as a load does it, so the type number must come from
        // the constructor.
        std::unique_ptr<CObject> obj(rc->CreateObject());
        auto* s = dynamic_cast<CQZDrawShape*>(obj.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetType(), c.type);
    }
}

TEST(GaugeSerialize, PipeFieldsFollowTheLibraryRecordAtEveryVersion)
{
    // The pipe has no version-dependent field: its two ints follow the library's record
    // whatever version the writer had.
    for (int version : {1, 20, 47, 48}) {
        std::unique_ptr<CObject> obj(gaugetest::LoadObject(HandBuiltRecord("CMyDeferentShape", 0, version, {12, 1})));
        auto* p = dynamic_cast<CMyDeferentShape*>(obj.get());
        ASSERT_NE(p, nullptr) << version;
        EXPECT_EQ(p->GetFileVersion(), version);
        EXPECT_EQ(p->GetBandLength(), 12);
        EXPECT_TRUE(p->IsVerticalFlow());
        EXPECT_EQ(p->GetBkColor(), RGB(1, 2, 3));
        EXPECT_TRUE(p->GetBandColor());
    }
    // The flag 7 is neither 0 nor 1; it must be read as a truth value, not compared with 1.
    std::unique_ptr<CObject> obj(gaugetest::LoadObject(HandBuiltRecord("CMyDeferentShape", 0, 48, {20, 7})));
    EXPECT_TRUE(static_cast<CMyDeferentShape*>(obj.get())->IsVerticalFlow()) << "any non-zero flag is vertical";
}

TEST(GaugeSerialize, BadRecordsFailWithTheArchiveCause)
{
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"schema 1 for a schema 0 class", HandBuiltRecord("CMyDeferentShape", 1, 48, {20, 0}), CArchiveException::badSchema},
        {"missing vertical flag", HandBuiltRecord("CMyDeferentShape", 0, 48, {20}), CArchiveException::endOfFile},
        {"no pipe fields", HandBuiltRecord("CMyDeferentShape", 0, 48, {}), CArchiveException::endOfFile},
        {"version from the future", HandBuiltRecord("CExtEllipseShape", 0, 49, {}), CArchiveException::badSchema},
        {"version 0", HandBuiltRecord("CExtEllipseShape", 0, 0, {}), CArchiveException::badSchema},
    };
    // A load that succeeds is reported with ADD_FAILURE, which lets the remaining cases run. With
    // one int in the tail the band length is read and the flag meets the end of the data; with
    // none, the band length itself does.
    for (const auto& c : cases) {
        try {
            std::unique_ptr<CObject> obj(gaugetest::LoadObject(c.bytes));
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what << ": " << e.m_strDetail;
        }
    }
}

TEST(GaugeSerialize, DamagedBandLengthsLoadAndDrawWithoutHanging)
{
    // A band of zero or less gives no forward step, so a loop that advances by it would not reach
    // the pipe's end. The last value is the smallest int, written as a difference because
    // 2147483648 does not fit an int; negating it would overflow.
    for (int band : {0, -1, -2147483647 - 1}) {
        std::unique_ptr<CObject> obj(gaugetest::LoadObject(HandBuiltRecord("CMyDeferentShape", 0, 48, {band, 0})));
        auto* p = static_cast<CMyDeferentShape*>(obj.get());
        // Loading does not correct the length, so drawing, the SVG and the animation each have to
        // cope with it.
        EXPECT_EQ(p->GetBandLength(), band) << "kept as stored";
        QImage img(300, 100, QImage::Format_ARGB32);
        {
            CDC dc(&img);
            p->OnDrawFlat(&dc);
        }
        CString svg;
        p->SVG_GenFill(svg, "", "");
        for (int i = 0; i < 5; ++i)
            p->DoAnimate();
        // With no usable band there is nothing to move through, so the phase stays at 0 over all
        // five ticks.
        EXPECT_EQ(p->GetFlowPhase(), 0);
        EXPECT_FALSE(svg.IsEmpty());
    }
}

TEST(GaugeSerialize, SingleShapeFilesRoundTrip)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("pipe.shp").toStdString();
    CMyDeferentShape p;
    p.Create(QZPRect(0, 0, 120, 40), "P");
    p.SetBandLength(9);
    ASSERT_TRUE(p.SaveDocument(path.c_str()));
    CMyDeferentShape q;
    ASSERT_TRUE(q.OpenDocument(path.c_str()));
    // A new pipe has a band length of 20, so 9 can only have come from the file.
    EXPECT_EQ(q.GetBandLength(), 9);
    EXPECT_EQ(q.GetDrawRect(), p.GetDrawRect());
    EXPECT_FALSE(q.OpenDocument(dir.filePath("missing.shp").toStdString().c_str()));
    // An empty file holds no shape: the load fails and the shape stays as it was.
    const std::string empty = dir.filePath("empty.shp").toStdString();
    { QFile f(QString::fromStdString(empty)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    EXPECT_FALSE(q.OpenDocument(empty.c_str()));
    // The failed loads must not leave the shape half read, so the band length from the good file
    // is still there.
    EXPECT_EQ(q.GetBandLength(), 9);
}
