#pragma once
// What a frame parser found in the bytes it was given, for every protocol of this folder. A
// parser never reads outside the bytes, trusts no length or count in them, and keeps nothing
// between calls: what a caller does with a status (store the data, wait for more bytes, count
// a failure) is the caller's.
#include "platform/base/Types.h"

enum class FrameStatus {
    Complete,        // a whole, well-formed frame that answers the request; data is set
    NeedMore,        // the bytes are too few for such a frame (cut off, or more are coming)
    NotAFrame,       // not a frame of this protocol: its start, end or characters are wrong
    BadCheck,        // CRC, LRC, sum or exclusive-or check wrong
    ForeignStation,  // a sound frame of another station, unit or common address
    Exception,       // the station refused the request; exceptionCode holds its code
    WrongFunction,   // a sound frame that answers another request
    BadLength,       // a length or count field that does not fit the bytes or the request
};

// A parsed reply. data points into the frame, or into a decode buffer the caller gave, and
// stays valid as long as that memory does.
struct ParsedReply {
    FrameStatus status = FrameStatus::NeedMore;
    const BYTE* data = nullptr;
    int dataLength = 0;
    int exceptionCode = 0;

    bool IsComplete() const { return status == FrameStatus::Complete; }
};

// A reply that carries only its status (every one but Complete and Exception).
inline ParsedReply ReplyOf(FrameStatus status)
{
    ParsedReply r;
    r.status = status;
    return r;
}

inline ParsedReply CompleteReply(const BYTE* data, int length)
{
    ParsedReply r;
    r.status = FrameStatus::Complete;
    r.data = data;
    r.dataLength = length;
    return r;
}

inline ParsedReply ExceptionReply(int code)
{
    ParsedReply r;
    r.status = FrameStatus::Exception;
    r.exceptionCode = code;
    return r;
}

// "Complete", "NeedMore", ...: for test output and traces.
const char* FrameStatusName(FrameStatus status);
