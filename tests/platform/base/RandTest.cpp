#include "platform/base/Rand.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct SeedCase {
    unsigned seed;
    int first[5];
};

// The first values of the Microsoft run-time for these seeds; programs ported from it
// (random simulation values) must see the same sequence.
const SeedCase kSeedCases[] = {
    {1, {41, 18467, 6334, 26500, 19169}},
    {0, {38, 7719, 21238, 2437, 8855}},
};

TEST(CrtRand, KnownSequences)
{
    for (const SeedCase& c : kSeedCases) {
        crt_srand(c.seed);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(crt_rand(), c.first[i]) << "seed " << c.seed << " value " << i;
    }
}

TEST(CrtRand, StaysInRange)
{
    crt_srand(12345);
    int lo = CRT_RAND_MAX, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        int v = crt_rand();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, CRT_RAND_MAX);
}

TEST(CrtRand, ReseedingRepeats)
{
    crt_srand(777);
    int a = crt_rand(), b = crt_rand();
    crt_srand(777);
    EXPECT_EQ(crt_rand(), a);
    EXPECT_EQ(crt_rand(), b);
}

// Draws from several threads must consume the one sequence without losing or repeating a
// step: the multiset of values equals the single-threaded sequence.
TEST(CrtRand, ThreadsShareOneSequence)
{
    constexpr int kThreads = 4, kEach = 5000;
    crt_srand(99);
    std::vector<int> expected;
    for (int i = 0; i < kThreads * kEach; ++i)
        expected.push_back(crt_rand());
    crt_srand(99);
    std::vector<std::vector<int>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&got, t] {
            for (int i = 0; i < kEach; ++i)
                got[size_t(t)].push_back(crt_rand());
        });
    for (auto& th : threads)
        th.join();
    std::vector<int> all;
    for (auto& g : got)
        all.insert(all.end(), g.begin(), g.end());
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

} // namespace
