#pragma once
// Numbers in the text of projects, SQL results, XML, CSV and scripts are written with a
// decimal point. The C library's strtod and atof read them by the process locale, which the
// widget toolkit sets from the environment at start-up: under de_DE.UTF-8, "12.5" would read
// as 12. These read them in the C locale whatever the process, or the thread, is set to, with
// strtod's rules otherwise (leading blanks, sign, exponent, hex, inf and nan, end pointer).

// strtod in the C locale
double CStrToD(const char* text, char** end = nullptr);
// atof in the C locale: 0 for a null text or one that holds no number
double CAtoF(const char* text);
