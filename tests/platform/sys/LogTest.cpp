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
                    {"error", "cannot start: the project file /plant/x.qmp does not exist"},
                    {"debug", "a trace line"}};
    size_t at = 0;
    for (const auto& e : expected) {
        const size_t end = out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << out;
        const std::string one = out.substr(at, end + 1 - at);
        EXPECT_TRUE(std::regex_match(one, line)) << one;
        EXPECT_NE(one.find(std::string(" ") + e.level + ": " + e.text + "\n"), std::string::npos) << one;
        at = end + 1;
    }
    EXPECT_EQ(at, out.size()) << "one line per message: " << out;
}

TEST(PlayerLog, TheJournalsStreamGetsPriorityPrefixes)
{
    const std::string out = LogOf(true, [] {
        qCritical("gone");
        qWarning("late");
        qInfo("back");
        qDebug("step");
    });
    EXPECT_TRUE(playerlog::WritesToJournal());
    const std::regex lines(R"(<3>\S+ \S+ error: gone\n<4>\S+ \S+ warning: late\n<6>\S+ \S+ info: back\n<7>\S+ \S+ debug: step\n)");
    EXPECT_TRUE(std::regex_match(out, lines)) << out;
}

} // namespace
