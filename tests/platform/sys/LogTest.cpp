// The player's log lines: a time stamp, a level and the message on one line of standard
// error; the journal's priority prefix when standard error is the journal's stream.
#include "platform/sys/Log.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lines written while fn runs, with JOURNAL_STREAM naming the captured stream or not
std::string LogOf(bool asJournal, void (*fn)())
{
    testing::internal::CaptureStderr();
    if (asJournal) {
        struct stat st {};
        EXPECT_EQ(::fstat(STDERR_FILENO, &st), 0);
        const std::string stream = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
        ::setenv("JOURNAL_STREAM", stream.c_str(), 1);
    } else {
        // A stream of another process's journal connection is not ours
        ::setenv("JOURNAL_STREAM", "1:1", 1);
    }
    playerlog::Install();
    fn();
    qInstallMessageHandler(nullptr);
    ::unsetenv("JOURNAL_STREAM");
    return testing::internal::GetCapturedStderr();
}

TEST(PlayerLog, EveryLineHasATimeStampAndALevel)
{
    const std::string out = LogOf(false, [] {
        qInfo("started on %s", "/plant");
        qWarning("the database does not answer");
        qCritical("cannot start: the project file\n/plant/x.qmp does not exist");
        qDebug("a trace line");
    });
    EXPECT_FALSE(playerlog::WritesToJournal());
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (info|warning|error|debug): [^\n]+\n)");
    const struct {
        const char* level;
        const char* text;
    } expected[] = {{"info", "started on /plant"},
                    {"warning", "the database does not answer"},
                    {"error", "cannot start: the project file /plant/x.qmp does not exist"}};
    size_t at = 0;
    for (const auto& e : expected) {
        const size_t end = out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << out;
        const std::string one = out.substr(at, end + 1 - at);
        EXPECT_TRUE(std::regex_match(one, line)) << one;
        EXPECT_NE(one.find(std::string(" ") + e.level + ": " + e.text + "\n"), std::string::npos) << one;
        at = end + 1;
    }
    EXPECT_EQ(at, out.size()) << "one line per message, and no debug line by default: " << out;
}

TEST(PlayerLog, TheJournalsStreamGetsPriorityPrefixes)
{
    ::setenv("QUILLMARK_LOG_DEBUG", "1", 1);  // debug lines too
    const std::string out = LogOf(true, [] {
        qCritical("gone");
        qWarning("late");
        qInfo("back");
        qDebug("step");
    });
    EXPECT_TRUE(playerlog::WritesToJournal());
    const std::regex lines(R"(<3>\S+ \S+ error: gone\n<4>\S+ \S+ warning: late\n<6>\S+ \S+ info: back\n<7>\S+ \S+ debug: step\n)");
    EXPECT_TRUE(std::regex_match(out, lines)) << out;
    ::unsetenv("QUILLMARK_LOG_DEBUG");
}

// The audio stack's words when no sound server runs are said once, as what they mean; and a
// line is UTF-8 whatever the locale.
TEST(PlayerLog, SoundServerAndUtf8)
{
    const std::string out = LogOf(false, [] {
        qWarning("PulseAudioService: pa_context_connect() failed");
        QMessageLogger(nullptr, 0, nullptr, "qt.multimedia.player").warning("Warning: \"Failed to connect: Connection refused\"");
        QMessageLogger(nullptr, 0, nullptr, "qt.multimedia.player").warning("Warning: \"Failed to connect: Connection refused\"");
        qWarning("%s", "Stra\xc3\x9f" "e 1 ist au\xc3\x9f" "er Betrieb");
    });
    EXPECT_EQ(out.find("sound server (PulseAudio) cannot be reached"), out.rfind("sound server (PulseAudio) cannot be reached"))
        << out;
    EXPECT_NE(out.find("the sound server (PulseAudio) cannot be reached (PulseAudioService: pa_context_connect() failed)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Failed to connect"), std::string::npos) << out;
    EXPECT_NE(out.find("Stra\xc3\x9f" "e 1 ist au\xc3\x9f" "er Betrieb\n"), std::string::npos) << out;
}

} // namespace
