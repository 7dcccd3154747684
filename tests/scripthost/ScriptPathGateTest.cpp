// Every script entry that takes a path, in app, xform, xmain and the shape hosts, called from
// real JScript and VBScript on a real run-time view: an absolute path elsewhere, a path that
// climbs out with "..", and a path through a link inside the folder that leads out are each
// refused with the same script error, and nothing outside changes. The same calls with a path
// inside the folder raise no such error.
#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZXNewTableShape.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Sound.h"
#include "shapes/controls/HMIGifShape.h"
#include "shapes/controls/HMISwfShape.h"

#include "HostScriptFixture.h"

#include <QFile>

#include <string>

namespace {

using hosttest::Place;

struct Entry {
    const char* object;  // as the error names it
    const char* call;    // the call in JScript, @ standing for the path
    int depth;           // folders between the program folder and the one relative names start in
    bool opensWindow;    // a path inside would open a modal window: no call inside
};

const Entry kEntries[] = {
    {"app", "app.LoadYjgFromFile(@)", 1, false},
    {"app", "app.SaveToYjgFile(@)", 1, false},
    {"app", "app.Read(@)", 1, false},
    {"app", "app.Write(@)", 1, false},
    {"app", "app.AddBmpFileShape(0, 0, 10, 10, @, 'c')", 1, false},
    {"app", "app.AddEmfFileShape(0, 0, 10, 10, @, 'c')", 1, false},
    {"app", "app.AddWmfFileShape(0, 0, 10, 10, @, 'c')", 1, false},
    {"app", "app.AddCompositeShapeByFile(0, 0, 10, 10, @, 'c')", 0, false},
    {"app", "app.DoDrawCustomShapeFile(@)", 0, false},
    {"app", "app.ExportAsBitmapFile(@)", 0, false},
    {"app", "app.ExportAsEMFFile(@)", 0, false},
    {"app", "app.LoadNewLmvFile(@)", 0, false},
    {"app", "app.ShowYjgInDialog(@)", 1, true},
    {"app", "app.ShowYjgWindow(@)", 1, false},
    {"app", "app.VADAdaySound(@)", 0, false},
    {"app", "app.PlaySound(@)", 1, false},
    {"xform", "xform.OpenDocument(@)", 0, false},
    {"xform", "xform.SaveDocument(@)", 0, false},
    {"xform", "xform.ExportToSVG(@)", 0, false},
    {"xmain", "xmain.QZSetMediaPath1(@)", 0, false},
    {"xmain", "xmain.SetDefToolboxFile(@)", 0, false},
    {"xmain", "xmain.FileGetText(@)", 0, false},
    {"xmain", "xmain.FileWriteText(@, 'x')", 0, false},
    {"xmain", "xmain.FileDirectoryExists(@)", 0, false},
    {"xmain", "xmain.FileDeleteFile(@)", 0, false},
    {"xmain", "xmain.FileMakeDir(@)", 0, false},
    {"xmain", "xmain.FileIsFileExist(@)", 0, false},
    {"xmain", "xmain.ExpandFolder(@)", 0, false},
    {"xmain", "xmain.ShellExecuteApp(@, '')", 0, false},
    {"xmain", "xmain.FileCopyFile(@, 'copy.txt')", 0, false},
    {"xmain", "xmain.FileCopyFile('in.txt', @)", 0, false},
    {"xmain", "xmain.RegisterOCX(@)", 0, false},
    {"shape", "plant.LoadFromFile(@, true)", 0, false},
    {"shape", "fan.SetGifFile(@)", 1, false},
    {"shape", "movie.SetSwfFile(@)", 1, false},
    {"shape", "grid.TableSetCellImage(0, 0, @)", 1, false},
};

// "app.Read(@)" -> "Read"
std::string EntryName(const Entry& e)
{
    const std::string call = e.call;
    const size_t dot = call.find('.'), open = call.find('(');
    return call.substr(dot + 1, open - dot - 1);
}

// The call with its path, as a statement of the language
std::string Statement(const Entry& e, const std::string& path, bool vb)
{
    std::string call = e.call;
    call.replace(call.find('@'), 1, "'" + path + "'");
    if (!vb)
        return call + ";";
    const size_t open = call.find('(');
    std::string args = call.substr(open + 1, call.size() - open - 2);
    for (char& c : args)
        if (c == '\'')
            c = '"';
    const size_t t = args.find("true");
    if (t != std::string::npos)
        args.replace(t, 4, "True");
    return call.substr(0, open) + " " + args;
}

void BuildScreen(CExtDataModel& m)
{
    auto* plant = new CQZCompositeShape;
    plant->Create(QZPRect(10, 10, 60, 60), "Plant");
    plant->SetKeyId1("plant");
    auto* pump = new CQZRectShape;
    pump->Create(QZPRect(10, 10, 30, 30), "Pump");
    plant->AddShape(pump);
    m.InsertShape(plant);
    Place<CHMIGifShape>(m, QZPRect(70, 10, 120, 60), "Fan", "fan");
    Place<CHMISwfShape>(m, QZPRect(130, 10, 200, 60), "Movie", "movie");
    Place<QZXNewTableShape>(m, QZPRect(10, 70, 96, 110), "Grid", "grid");
}

class ScriptPathGate : public ::testing::TestWithParam<bool>, protected screentest::ScreenScriptFixture {
protected:
    void SetUp() override
    {
        SetShellSink(&shell);
        SetSoundSink(&sounds);
        SetUpScreens(GetParam());
        ASSERT_TRUE(elsewhere.isValid());
        const QString home = dir.path();
        QDir(home).mkpath("MediaFiles");
        Write(elsewhere.path() + "/secret.yjg", "secret");
        Write(home + "/in.txt", "in");
        // A link in each folder that names are read from, leading out
        for (const char* folder : {"", "/YjgFiles", "/MediaFiles"})
            ASSERT_TRUE(QFile::link(elsewhere.path(), home + folder + "/out"));
    }
    void TearDown() override
    {
        TearDownScreens();
        SetShellSink(nullptr);
        SetSoundSink(nullptr);
        gfxData = saved;
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The messages the call left, the view's script error among them
    std::vector<CString> Call(CQuillmarkView* v, const Entry& e, const std::string& path)
    {
        host.messages.clear();
        v->RunShapeScript(1009, "k", nullptr, CString(Statement(e, path, GetParam()).c_str()), FALSE);
        return host.messages;
    }

    QTemporaryDir elsewhere;
    RecordingShellSink shell;
    RecordingSoundSink sounds;
    QZ_GLOBAL saved = gfxData;
};

TEST_P(ScriptPathGate, EveryEntryRefusesAPathLeadingOutWithOneError)
{
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    const std::string out = QFileInfo(elsewhere.path()).fileName().toStdString();
    for (const Entry& e : kEntries) {
        const std::string up = std::string("../") + (e.depth ? "../" : "");
        const std::string ways[] = {elsewhere.path().toStdString() + "/secret.yjg", up + out + "/secret.yjg",
                                    "out/secret.yjg"};
        for (const std::string& path : ways) {
            SCOPED_TRACE(Statement(e, path, GetParam()));
            const std::vector<CString> said = Call(v, e, path);
            ASSERT_EQ(said.size(), 1u);
            const CString want =
                CString("Permission denied: ") + e.object + "." + EntryName(e).c_str() + " works inside the program folder only";
            EXPECT_NE(said[0].Find(want), -1) << said[0].GetString();
        }
    }
    // Nothing was read into the screen, written, copied, removed or started from out there
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"secret.yjg"});
    QFile secret(elsewhere.path() + "/secret.yjg");
    ASSERT_TRUE(secret.open(QIODevice::ReadOnly));
    EXPECT_EQ(secret.readAll(), QByteArray("secret"));
    EXPECT_TRUE(shell.Launches().empty());
    EXPECT_TRUE(sounds.Played().empty());
}

TEST_P(ScriptPathGate, APathInsideIsNotRefused)
{
    CExtDataModel m;
    BuildScreen(m);
    CQuillmarkView* v = Open(m);
    ASSERT_NE(v, nullptr);
    int n = 0;
    for (const Entry& e : kEntries) {
        // A name of its own for each, so that no call finds what another one made
        const std::string inside = "inside-" + std::to_string(++n) + ".yjg";
        if (e.opensWindow)
            continue;
        SCOPED_TRACE(Statement(e, inside, GetParam()));
        for (const CString& said : Call(v, e, inside))
            EXPECT_EQ(said.Find("Permission denied"), -1) << said.GetString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptPathGate, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "VBScript" : "JScript"; });

} // namespace
