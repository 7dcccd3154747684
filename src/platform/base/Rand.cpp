/*
 * Steps one shared 32-bit state under a mutex and returns its bits 16 to 30; from seed 1 the first
 * result is 41.
 */
#include "platform/base/Rand.h"

#include <cstdint>
#include <mutex>

namespace {
std::mutex g_randMutex;
std::uint32_t g_holdrand = 1;
}

int crt_rand()
{
    std::lock_guard<std::mutex> lock(g_randMutex);
    g_holdrand = g_holdrand * 214013u + 2531011u;
    return int((g_holdrand >> 16) & 0x7fffu);
}

void crt_srand(unsigned int seed)
{
    std::lock_guard<std::mutex> lock(g_randMutex);
    g_holdrand = seed;
}
