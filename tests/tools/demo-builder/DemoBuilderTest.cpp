// The demo builder run as a program, twice, into two temporary folders: what it writes must
// follow from its sources alone, so that examples/ changes only where a screen or the project
// changed. Each screen's window ids are its own (the login variant, built second in the same
// run, keeps the plain variant's), and unique among the screen's windows.
#include "app/WorkSpaceObj.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZWndControlShape.h"
#include "platform/win/Res.h"
#include "screens/ExtDataModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below root, as paths relative to it
std::set<fs::path> Files(const fs::path& root)
{
    std::set<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out.insert(fs::relative(e.path(), root));
    return out;
}

bool Build(const fs::path& out)
{
    const std::string command = std::string("'") + QM_DEMO_BUILDER + "' '" + out.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

std::vector<UINT> WindowIds(const fs::path& screen)
{
    CExtDataModel m;
    EXPECT_TRUE(m.OpenDocument(screen.string().c_str())) << screen << ": " << m.GetLastError().GetString();
    std::vector<UINT> ids;
    QZForEachShapeDeep(m.GetShapes(), [&ids](CQZDrawShape* s) {
        if (auto* w = dynamic_cast<CQZWndControlShape*>(s))
            ids.push_back(w->GetCtrlID());
    });
    return ids;
}

class DemoBuilder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        first = fs::path(dir->path().toStdString()) / "a" / "demo";
        second = fs::path(dir->path().toStdString()) / "b" / "demo";
        ASSERT_TRUE(Build(first)) << QM_DEMO_BUILDER;
        ASSERT_TRUE(Build(second)) << QM_DEMO_BUILDER;
    }
    static void TearDownTestSuite() { dir.reset(); }
    static std::unique_ptr<QTemporaryDir> dir;
    static fs::path first, second;
};

std::unique_ptr<QTemporaryDir> DemoBuilder::dir;
fs::path DemoBuilder::first, DemoBuilder::second;

TEST_F(DemoBuilder, TwoRunsWriteTheSameBytes)
{
    for (const std::string variant : {"", "-login"}) {
        const fs::path a = first.string() + variant, b = second.string() + variant;
        const std::set<fs::path> files = Files(a);
        ASSERT_FALSE(files.empty()) << a;
        EXPECT_EQ(files, Files(b));
        for (const fs::path& f : files)
            EXPECT_TRUE(Bytes(a / f) == Bytes(b / f)) << variant << " " << f << " differs between the runs";
    }
}

TEST_F(DemoBuilder, EachScreenNumbersItsOwnWindows)
{
    QZSetCompositeResourceLoader(&res::CompositeTemplate);
    const CString oldMedia = gfxData.m_strMediaPath;
    gfxData.m_strMediaPath = (first / "MediaFiles").string().c_str();
    int screensWithWindows = 0;
    for (const fs::path& f : Files(first / "YjgFiles")) {
        const std::vector<UINT> ids = WindowIds(first / "YjgFiles" / f);
        EXPECT_EQ(ids, WindowIds(fs::path(first.string() + "-login") / "YjgFiles" / f)) << f;
        EXPECT_EQ(std::set<UINT>(ids.begin(), ids.end()).size(), ids.size()) << f << ": a window id twice";
        if (!ids.empty()) {
            ++screensWithWindows;
            EXPECT_EQ(ids.front(), 0xE000u) << f;
        }
    }
    // The alarms, trends, charts, records and controls screens have windows at least
    EXPECT_GE(screensWithWindows, 5);
    gfxData.m_strMediaPath = oldMedia;
}

// The hot keys that open screens (action 5, stored as 6) name screens the demo has
TEST_F(DemoBuilder, HotKeysOpenScreensThatExist)
{
    CWorkSpaceObj ws;
    ASSERT_TRUE(ws.OpenDocument((first / "Demo.qmp").string().c_str())) << ws.GetLastFileError().GetString();
    int opening = 0;
    for (const CKeyObj* k : ws.m_Keys) {
        if (k->KeyEventType - 1 != 5)
            continue;
        ++opening;
        EXPECT_TRUE(fs::is_regular_file(first / "YjgFiles" / k->KeyScript.GetString())) << "F" << k->KeyPressed + 1 << ": " << k->KeyScript.GetString();
    }
    EXPECT_EQ(opening, 2) << "F1 and F2";
}

}  // namespace
