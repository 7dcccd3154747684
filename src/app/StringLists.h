#pragma once
// Joining and splitting the ";"-separated lists of the project XML.
#include "platform/base/CString.h"

#include <vector>

// Appends every item followed by ";" to out, then drops a last ";". Returns the item count.
int JoinStringList(CString& out, const std::vector<CString>& list);
int JoinStringArray(CString& out, const std::vector<CString>& array);
// Cuts text at each ";": a piece already in the list (exact comparison) is not added again;
// the piece after the last ";" only when it is not empty. Returns the list's size.
int SplitToStringList(std::vector<CString>& list, const CString& text);
// As SplitToStringList, keeping duplicates.
int SplitToStringArray(std::vector<CString>& array, const CString& text);
