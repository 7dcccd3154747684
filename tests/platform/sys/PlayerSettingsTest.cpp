/*
 * Checks that a setting comes from its environment variable first, then the settings file, then
 * its default, and that the README's table agrees with the settings the code lists. The fixture
 * points the settings at a file in its own temporary folder and clears the one variable the tests
 * use, before and after each test, so no value carries over. The README test needs no fixture, as
 * it compares only names and default texts.
 */
#include "platform/sys/PlayerSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file does not exist yet, so a test starts from the defaults until it calls
        // WriteFile.
        playersettings::SetFilePath(dir.filePath(QStringLiteral("player.ini")));
        unsetenv("QUILLMARK_TRACE_DATABASE");
    }
    void TearDown() override
    {
        unsetenv("QUILLMARK_TRACE_DATABASE");
        playersettings::SetFilePath(QString());
    }
    // Replaces the whole file. The QFile closes on return, so the text is on disk before the next
    // setting is read.
    void WriteFile(const char* text)
    {
        QFile f(dir.filePath(QStringLiteral("player.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QTemporaryDir dir;
};

TEST_F(PlayerSettingsTest, EnvironmentBeatsFileBeatsDefault)
{
    // The layers are added one at a time and each flips the answer: false, true, false. The file
    // is written after this first read and must still count.
    EXPECT_FALSE(playersettings::Flag("trace/database"));
    WriteFile("[trace]\ndatabase=yes\n");
    EXPECT_TRUE(playersettings::Flag("trace/database"));
    setenv("QUILLMARK_TRACE_DATABASE", "off", 1);
    EXPECT_FALSE(playersettings::Flag("trace/database"));
}

TEST_F(PlayerSettingsTest, ValuesThatAreNotValidTakeTheDefault)
{
    struct Case {
        const char* text;
        bool flag;
        long long number;
    };
    // The same text is read both as a flag and as a number: "12" is a valid number but no flag,
    // "ON" the reverse, and "maybe" is neither, so both defaults apply.
    const Case cases[] = {{"ON", true, 0}, {"1", true, 1}, {" 0 ", false, 0}, {"maybe", false, 0}, {"12", false, 12}};
    for (const Case& c : cases) {
        setenv("QUILLMARK_TRACE_DATABASE", c.text, 1);
        EXPECT_EQ(playersettings::Flag("trace/database"), c.flag) << c.text;
        EXPECT_EQ(playersettings::Number("trace/database"), c.number) << c.text;
    }
}

TEST_F(PlayerSettingsTest, EveryKeyHasItsEnvironmentName)
{
    EXPECT_EQ(playersettings::EnvironmentName("tcp/idle_seconds"), QStringLiteral("QUILLMARK_TCP_IDLE_SECONDS"));
    for (const playersettings::Setting& s : playersettings::All()) {
        EXPECT_NE(std::string(s.key).find('/'), std::string::npos) << s.key;
        EXPECT_NE(*s.help, '\0') << s.key;
    }
}

} // namespace

namespace {

// The README's table of settings is what a site reads: every key with its variable and its
// default, and every variable of the environment alone
TEST(PlayerSettings, TheReadmeListsEverySettingWithItsDefault)
{
    std::ifstream in(QM_README);
    ASSERT_TRUE(in) << QM_README;
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| ", 0) == 0)
            rows.push_back(line);
    // Looks for a row that begins with one text and contains the other; an empty second text is
    // found in any row, so then only the beginning counts.
    auto hasRow = [&](const std::string& start, const std::string& also) {
        for (const std::string& r : rows)
            if (r.rfind(start, 0) == 0 && r.find(also) != std::string::npos)
                return true;
        return false;
    };
    for (const playersettings::Setting& s : playersettings::All()) {
        const std::string start = std::string("| `") + s.key + "` | `" +
                                  playersettings::EnvironmentName(s.key).toStdString() + "` | ";
        // An empty default appears as "(empty)" in the table. The bars around it in the search
        // make it fill a whole cell, so a default of 1 does not match a cell with 10.
        const std::string def = *s.defaultText ? std::string("`") + s.defaultText + "`" : std::string("(empty)");
        EXPECT_TRUE(hasRow(start, " | " + def + " | ")) << start << def;
    }
    for (const playersettings::EnvironmentSwitch& e : playersettings::EnvironmentOnly()) {
        // The name may hold several variables separated by commas; only the part before the first
        // comma is looked up, or all of it if there is none.
        const std::string first(e.name, std::strcspn(e.name, ","));
        EXPECT_TRUE(hasRow("| (environment only) | `" + first + "`", "")) << e.name;
    }
}

} // namespace
