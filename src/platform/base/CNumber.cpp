/*
 * Both readers hand strtod_l one shared C locale, built on first use and kept until the process
 * ends, so no call changes global state.
 */
#include "platform/base/CNumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

double CStrToD(const char* text, char** end)
{
    if (!text) {
        if (end)
            *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, CLocale());
}

double CAtoF(const char* text) { return text ? strtod_l(text, nullptr, CLocale()) : 0.0; }
