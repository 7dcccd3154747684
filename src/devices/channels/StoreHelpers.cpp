/*
 * Ends an archive load with a bad-index error when a count is negative. The position reported lies
 * four bytes back, so the check belongs directly after reading a 32-bit count.
 */
#include "devices/channels/StoreHelpers.h"

#include <string>

void CheckStoredCount(CArchive& ar, int count, const char* field)
{
    if (count >= 0)
        return;
    ar.ThrowError(CArchiveException::badIndex, ar.GetPosition() - 4,
                  std::string("a ") + field + " of 0 or more, found " + std::to_string(count));
}
