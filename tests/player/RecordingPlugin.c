/* A data plug-in that records every value it hands out, so that a test can count, value by
   value, what the player made of them. Each variable gets 1001, 1002, 1003, ... in turn (one
   counter per name); every value goes to the file named by QM_PLUGIN_RECORD as a line
   "name value ms" (ms: the wall clock in milliseconds when it was handed out), written straight
   through (no buffer), so that a player killed at any moment leaves a record of everything it
   was handed, and when. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kNames = 64 };
static char g_names[kNames][64];
static long g_counts[kNames];
static int g_used = 0;
static int g_fd = -1;

void HMIDataInit(void)
{
    const char* path = getenv("QM_PLUGIN_RECORD");
    if (path && *path)
        g_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

static long* CounterOf(const char* name)
{
    for (int i = 0; i < g_used; ++i)
        if (strcmp(g_names[i], name) == 0)
            return &g_counts[i];
    if (g_used == kNames)
        return NULL;
    strncpy(g_names[g_used], name, sizeof g_names[0] - 1);
    return &g_counts[g_used++];
}

void HMIGenData(const char* name, const int* id, const int* sameId, double* out)
{
    (void)id;
    (void)sameId;
    long* n = CounterOf(name);
    if (!n) {
        *out = 0.0;
        return;
    }
    *out = (double)(1000 + ++*n);
    if (g_fd >= 0) {
        char line[160];
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        const long long ms = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
        const int len = snprintf(line, sizeof line, "%s %ld %lld\n", name, 1000 + *n, ms);
        if (len > 0 && write(g_fd, line, (size_t)len) < 0)
            g_fd = -1;
    }
}
