// Numbers read with a decimal point whatever locale the process and the thread are set to:
// under a comma-decimal locale the C library's strtod would stop at the point.
#include "platform/base/CNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

struct Case {
    const char* text;
    double value;
    int used;  // characters the number took
};

const Case kCases[] = {
    {"12.5", 12.5, 4},      {"  -0.25e2 rest", -25.0, 9}, {"+.5", 0.5, 3}, {"1,5", 1.0, 1},
    {"0x10", 16.0, 4},      {"1e", 1.0, 1},               {"", 0.0, 0},    {"abc", 0.0, 0},
    {"3.14159265358979", 3.14159265358979, 16},
};

void ExpectCases()
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        char* end = nullptr;
        EXPECT_EQ(CStrToD(c.text, &end), c.value);
        EXPECT_EQ(end - c.text, c.used);
        EXPECT_EQ(CAtoF(c.text), c.value);
    }
    EXPECT_TRUE(std::isinf(CStrToD("inf")));
    EXPECT_TRUE(std::isnan(CAtoF("nan")));
    EXPECT_EQ(CAtoF(nullptr), 0.0);
}

TEST(CNumber, ReadsAPointUnderEveryLocale)
{
    ExpectCases();
    // The process locale, as the widget toolkit sets it from the environment, and a thread's own
    const char* const comma[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
    const char* found = nullptr;
    for (const char* name : comma)
        if (locale_t l = newlocale(LC_ALL_MASK, name, locale_t(nullptr))) {
            freelocale(l);
            found = name;
            break;
        }
    if (!found)
        GTEST_SKIP() << "no comma-decimal locale is installed (locales-all)";
    const std::string old = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, found), nullptr);
    EXPECT_EQ(std::strtod("12.5", nullptr), 12.0) << "the C library reads by the locale";
    ExpectCases();
    std::setlocale(LC_ALL, old.c_str());

    locale_t l = newlocale(LC_ALL_MASK, found, locale_t(nullptr));
    locale_t before = uselocale(l);
    ExpectCases();
    uselocale(before);
    freelocale(l);
}

} // namespace
