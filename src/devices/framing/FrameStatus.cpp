#include "devices/framing/FrameStatus.h"

const char* FrameStatusName(FrameStatus status)
{
    switch (status) {
    case FrameStatus::Complete: return "Complete";
    case FrameStatus::NeedMore: return "NeedMore";
    case FrameStatus::NotAFrame: return "NotAFrame";
    case FrameStatus::BadCheck: return "BadCheck";
    case FrameStatus::ForeignStation: return "ForeignStation";
    case FrameStatus::Exception: return "Exception";
    case FrameStatus::WrongFunction: return "WrongFunction";
    case FrameStatus::BadLength: return "BadLength";
    }
    return "?";
}
