#pragma once
// Text scanning helpers of the expression engine and its no-value constant. They compare
// bytes exactly unless their name says otherwise and keep no state.
#include "platform/base/CString.h"

#include <vector>

// The program-wide "no value" marker: the quiet NaN with all 64 bits but the sign set.
double GetNaN();

// First position of pattern in text, bytes compared exactly. An empty pattern is found at 0.
bool FindText(const CString& text, const CString& pattern, int& pos);

// Whether the first prefixLen bytes of text equal prefix; false when the prefix is longer.
bool StartsWith(const char* text, const char* prefix, int textLen, int prefixLen);

// Replaces every occurrence of oldText (ASCII letters compared case-blind) by newText,
// scanning left to right; replaced text is not scanned again.
void ReplaceTextNoCase(CString& text, const CString& oldText, const CString& newText);

// result := text without its space characters (only byte 32); positions[i] is the index in
// text of result[i], so that errors can point into the text as the user wrote it.
void StripSpaces(const CString& text, std::vector<unsigned>& positions, CString& result);

// First position at or after start that holds ch.
bool FindChar(const CString& text, int start, char ch, int& pos);

// Digits '0'..'9' with at most one decimal point; the empty text counts as a number.
bool IsNumber(const CString& text, char decimalPoint);

// Signed decimal form of n.
CString IntToText(int n);
