/* A data plug-in for the tests: each variable's value is its id modulo 100, except the
   variables named "high" (75) and "low" (49.9); it counts its initialisations. */
#include <string.h>

static int g_inits = 0;

void HMIDataInit(void) { ++g_inits; }

int HMITestInitCount(void) { return g_inits; }

void HMIGenData(const char* name, const int* id, const int* sameId, double* out)
{
    if (strcmp(name, "high") == 0)
        *out = 75.0;
    else if (strcmp(name, "low") == 0)
        *out = 49.9;
    else
        *out = (double)(*id % 100) + (*sameId == *id ? 0.0 : 1000.0);
}
