#include "platform/sys/PlayerSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        playersettings::SetFilePath(dir.filePath(QStringLiteral("player.ini")));
        unsetenv("QUILLMARK_TRACE_DATABASE");
    }
    void TearDown() override
    {
        unsetenv("QUILLMARK_TRACE_DATABASE");
        playersettings::SetFilePath(QString());
    }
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
