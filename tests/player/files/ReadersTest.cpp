// Every kind of file the player reads, read by the player's own readers from a program folder
// laid out as a project lays it out: pictures, GIFs, slides, media, sounds, the system script,
// screens, recipes, the tag table, spreadsheets and both kinds of plug-in. One table of readers
// serves two tests. In a folder named "Küche – Halle 3" (the project code page windows-1252, so
// its names reach the readers as that page's bytes, with other letter cases than on disk) every
// reader reads its file. With a FIFO in each file's place every reader is refused at once, and
// the log names the file; a reader that waited would be set free by a watchdog and fail.
#include "app/Quillmark.h"
#include "app/WorkSpaceObj.h"
#include "database/HMISpreadSheet.h"
#include "korvane/QZBitmap.h"
#include "korvane/QZGlobal.h"
#include "platform/codepage/CodePage.h"
#include "platform/media/MciVideo.h"
#include "platform/media/WaveOut.h"
#include "platform/sys/Paths.h"
#include "screens/ExtDataModel.h"
#include "shapes/controls/HMIGifWnd.h"
#include "shapes/controls/HMIPictureFile.h"
#include "shapes/controls/HMIWndControlShape.h"
#include "shapes/controls/VADAdaySound.h"

#include "GifBytes.h"
#include "MediaClip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QStringList g_log;
std::mutex g_logMutex;

void Keep(QtMsgType, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log << text;
}

// A program folder with one file of every kind the player reads, under a name of the caller's,
// set up as the player's start-up sets it (program folder, media and plug-in folders)
class PlantFolder {
public:
    explicit PlantFolder(const QString& name)
    {
        EXPECT_TRUE(m_tmp.isValid());
        root = m_tmp.path() + "/" + name;
        for (const char* sub : {"MediaFiles", "YjgFiles", "ScriptFiles", "ExtendLib"})
            QDir().mkpath(root + "/" + sub);
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        EXPECT_TRUE(picture.save(root + "/MediaFiles/Pump.PNG", "PNG"));
        EXPECT_TRUE(picture.save(root + "/MediaFiles/slide1.png", "PNG"));
        const std::vector<uint8_t> gif = giftest::Gif(2, 2, {{0, 0, 2, 2, giftest::kRed}, {0, 0, 2, 2, giftest::kBlue}});
        Write("MediaFiles/Fan.gif", QByteArray(reinterpret_cast<const char*>(gif.data()), int(gif.size())));
        Write("MediaFiles/tone.wav", mediatest::WaveTone());
        Write("MediaFiles/clip.ogg", "OggS");  // opened, not played
        Write("ScriptFiles/system.scp", "var started = 1;");
        Write("Table.csv", "Tank,Level\n1,2.5\n");
        QFile::copy(QM_RECORDING_PLUGIN, root + "/HMIDataDll.so");
        QFile::copy(QM_TEST_PLUGIN_DIR "/TestShape.so", root + "/ExtendLib/TestShape.so");
        SetProgramFolder(root);
        gfxData.m_strMediaPath = FromNativePath(ProgramFolder() + "/MediaFiles");
        gfxData.m_strPluginPath = FromNativePath(ProgramFolder() + "/ExtendLib");
        // Written by the player's own writers, so that its readers read what it writes
        CExtDataModel screen;
        screen.SetCanvasSize(CSize(100, 80));
        EXPECT_TRUE(screen.SaveDocument(FromNativePath(root + "/YjgFiles/Main.yjg")));
        CWorkSpaceObj ws;
        auto* tag = new CParamObj;
        tag->strName = "Tank";
        ws.AddParam(tag);
        auto* recipe = new CRecipeObj;
        recipe->RecipeName = "Summer";
        ws.m_Recipes.push_back(recipe);
        EXPECT_TRUE(ws.WriteTagCsv(FromNativePath(root + "/Plant.qmptag.csv")));
        EXPECT_TRUE(ws.ExportRecipes(FromNativePath(root + "/Recipes.xml")));
    }
    void Write(const QString& rel, const QByteArray& bytes) const
    {
        QFile f(root + "/" + rel);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << rel.toStdString();
        f.write(bytes);
    }
    // A name below the folder as project text: the code page's bytes, written with "\"
    CString Project(const char* rel) const
    {
        CString p = GetProgramFolder() + rel;
        p.Replace("/", "\\");
        return p;
    }

    QString root;
    CQuillmarkApp app;

private:
    QTemporaryDir m_tmp;
};

struct Reader {
    const char* kind;
    const char* file;  // the file on disk, below the program folder
    std::function<bool(PlantFolder&)> read;  // true when the reader read the file's content
};

// Names as a project gives them, in another letter case than on disk where Windows let it be
const Reader kReaders[] = {
    {"picture", "MediaFiles/Pump.PNG",
     [](PlantFolder&) {
         CQZBitmap b;
         return b.ReadMedia("pump.png") && b.GetWidth() == 4;
     }},
    {"GIF", "MediaFiles/Fan.gif",
     [](PlantFolder&) {
         CHMIGifWnd w;
         return w.Load(CHMIWndControlShape::ResolveMediaName("FAN.GIF")) && w.GetFrameCount() == 2;
     }},
    {"slide", "MediaFiles/slide1.png",
     [](PlantFolder&) { return HMIReadPictureFile(CHMIWndControlShape::ResolveMediaName("Slide1.png")).width() == 4; }},
    {"media", "MediaFiles/clip.ogg",
     [](PlantFolder&) {
         MciVideoWindow w(nullptr);
         const bool opened = w.Open(ToNativePath(CHMIWndControlShape::ResolveMediaName("Clip.OGG")));
         w.Close();
         return opened;
     }},
    {"sound", "MediaFiles/tone.wav",
     [](PlantFolder&) {
         // A silent output device: a sound counts as read only where one could play it
         NullWaveDevices devices;
         SetWaveDeviceProvider(&devices);
         CVADAdaySound s;
         const BOOL read = s.LoadFromFile(CHMIWndControlShape::ResolveMediaName("Tone.wav")) && s.IsValid();
         SetWaveDeviceProvider(nullptr);
         return read != FALSE;
     }},
    {"script", "ScriptFiles/system.scp",
     [](PlantFolder& p) { return p.app.ReadSystemScript("system.scp") == "var started = 1;"; }},
    {"screen", "YjgFiles/Main.yjg",
     [](PlantFolder& p) {
         // As the screen host opens a screen: the name resolved on disk, then read by the model
         CExtDataModel m;
         return m.OpenDocument(FromNativePath(ToNativePath(p.Project("YjgFiles/main.yjg")))) &&
                m.GetCanvasSize().cx == 100;
     }},
    {"recipes", "Recipes.xml",
     [](PlantFolder& p) {
         CWorkSpaceObj ws;
         CRecipeList read;
         const bool ok = ws.ImportRecipes(read, p.Project("recipes.XML")) && read.size() == 1 &&
                         read[0]->RecipeName == "Summer";
         for (CRecipeObj* r : read)
             delete r;
         return ok;
     }},
    {"tag table", "Plant.qmptag.csv",
     [](PlantFolder& p) {
         CWorkSpaceObj ws;
         return ws.ReadTagCsv(p.Project("plant.qmptag.csv")) && ws.GetParamList().size() == 1;
     }},
    {"spreadsheet", "Table.csv",
     [](PlantFolder& p) {
         CHMISpreadSheet sheet(p.Project("table.csv"), ",", false);
         CString level;
         return sheet.GetCellByName(level, "Level", 2) && level == "2.5";
     }},
    {"data plug-in", "HMIDataDll.so",
     [](PlantFolder& p) {
         const BOOL loaded = p.app.LoadDataPlugin();
         p.app.UnloadDataPlugin();
         return loaded != FALSE;
     }},
    {"shape plug-in", "ExtendLib/TestShape.so",
     [](PlantFolder&) {
         QLibrary* lib = QZLoadPluginLibrary("testshape.dll");
         if (lib)
             QZReleasePluginLibrary(lib);
         return lib != nullptr;
     }},
};

class Readers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetProjectCodePage("windows-1252"));
        m_previous = qInstallMessageHandler(Keep);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        gfxData = m_saved;
    }
    static int Lines(const QString& part)
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        return int(g_log.filter(part).size());
    }

    QZ_GLOBAL m_saved = gfxData;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(Readers, EveryKindIsReadFromAFolderNamedOutsideASCII)
{
    PlantFolder plant(QString::fromUtf8("K\xC3\xBC" "che \xE2\x80\x93 Halle 3"));
    ASSERT_NE(GetProgramFolder().Find("K\xFC" "che \x96 Halle 3"), -1) << "the names are the code page's bytes";
    for (const Reader& r : kReaders)
        EXPECT_TRUE(r.read(plant)) << r.kind << " from " << r.file;
}

TEST_F(Readers, AFifoInEveryFilesPlaceIsRefusedAtOnceAndTold)
{
    PlantFolder plant("fifos");
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(r.kind);
        const QString fifo = plant.root + "/" + r.file;
        ASSERT_TRUE(QFile::remove(fifo));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        // A reader that waits on the FIFO is set free after a while, and the test fails
        std::mutex m;
        std::condition_variable done;
        bool finished = false, freed = false;
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(m);
            if (!done.wait_for(lock, 20s, [&] { return finished; })) {
                freed = true;
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        const bool read = r.read(plant);
        {
            std::lock_guard<std::mutex> lock(m);
            finished = true;
        }
        done.notify_one();
        watchdog.join();
        EXPECT_FALSE(freed) << "the reader waited on the FIFO";
        EXPECT_FALSE(read);
        EXPECT_EQ(Lines("refused to open " + fifo + ": not a regular file"), 1);
    }
}

} // namespace
