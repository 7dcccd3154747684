// The Panasonic FP and Omron Host Link devices: request texts and reply decoding.
#include "devices/drivers/CHMIOmronPlcDevice.h"
#include "devices/drivers/CHMIPanasonicDevice.h"
#include "devices/framing/AsciiHex.h"
#include "devices/framing/HostLinkFrame.h"
#include "devices/framing/MewtocolFrame.h"

#include <gtest/gtest.h>

namespace {

// The device takes ownership; the returned pointer is only for the test to look at and holds as
// long as the device keeps the block.
CHMIDataBlock* AddBlock(CDevice& d, const char* area, int start, int length)
{
    auto b = std::make_unique<CHMIDataBlock>();
    b->m_strArea = area;
    b->m_nStart = start;
    b->m_nLength = length;
    return d.AddBlock(std::move(b));
}

std::string Request(CDevice& d)
{
    BYTE tx[CDevice::kMaxFrame];
    int length = 0;
    BOOL expect = TRUE, keep = FALSE;
    // A device that builds no request gives an empty string, which the tables use as the expected
    // text for an area it does not know.
    if (!d.BuildRequest(tx, length, expect, keep))
        return {};
    return std::string(reinterpret_cast<char*>(tx), size_t(length));
}

void Reply(CDevice& d, const std::string& text)
{
    d.ParseResponse(reinterpret_cast<const BYTE*>(text.data()), int(text.size()));
}

}  // namespace

// The texts carry the first and last word in hexadecimal, while a block's length counts bytes. For
// D, start 100 and length 20 are ten words, 100 to 109, written 00064 and 0006D. X and R use four
// digits: start 16 and length 8 give 0010 and 0013. The station is hexadecimal too, so 10 appears
// as 0A, and two check characters precede the carriage return.
TEST(PanasonicDevice, RequestTexts)
{
    struct Case {
        int station;
        const char* area;
        int start, length;
        const char* text;
    } cases[] = {
        {1, "R", 0, 4, "@01#RCCR0000000163\r"},
        {1, "D", 100, 20, "@01#RDD000640006D40\r"},
        {10, "X", 16, 8, "@0A#RCCX001000131B\r"},
        {1, "DT", 0, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CHMIPanasonicDevice d;
        d.m_nStation = c.station;
        AddBlock(d, c.area, c.start, c.length);
        EXPECT_EQ(Request(d), c.text);
    }
    // Digits come from the low 8 bits of the value; above 15 they are '0'.
    EXPECT_EQ(HexDigit(0x10C), 'C');
    // 300 is 0x12C; its low 8 bits are 0x2C, or 44, which is above 15.
    EXPECT_EQ(HexDigit(300), '0');
}

// The text, its exclusive-or check in two digits, then the end characters.
std::string WithCheck(const std::string& text, const char* end)
{
    // The check covers the text from its first character on. A check of 0x63 is appended as '6'
    // and '3', high digit first.
    const BYTE check = XorCheck(reinterpret_cast<const BYTE*>(text.data()), int(text.size()));
    return text + HexDigit(check >> 4) + HexDigit(check & 15) + end;
}

// Each reply takes two ways: straight through the frame parser, which shows the exact status, and
// through a device, which shows whether the block was filled. The device is new for each case, so
// a block cannot be valid from an earlier reply.
TEST(PanasonicDevice, Replies)
{
    struct Case {
        const char* reply;
        FrameStatus status;  // only a Complete reply is stored
        std::vector<BYTE> bytes;
        bool check = true;  // append the right check characters and the carriage return
    } cases[] = {
        {"%01$RC34127856", FrameStatus::Complete, {0x34, 0x12, 0x78, 0x56}},
        {"%01$RC3412785e", FrameStatus::Complete, {0x34, 0x12, 0x78, 0x50}},  // lower case counts as 0
        {"%01$RC34127856**\r", FrameStatus::Complete, {0x34, 0x12, 0x78, 0x56}, false},  // "no check"
        {"%01!42", FrameStatus::Exception, {}},                 // error reply
        {"%01$RC3412", FrameStatus::BadLength, {}},             // fewer words than asked for
        {"@01$RC34127856", FrameStatus::NotAFrame, {}},
        {"%01$RC3412785600\r", FrameStatus::BadCheck, {}, false},  // wrong check characters
        {"%02$RC34127856", FrameStatus::ForeignStation, {}},
        {"%01$RC34127856", FrameStatus::NotAFrame, {}, false},      // cut off before the check
        {"%01$", FrameStatus::NeedMore, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        CHMIPanasonicDevice d;
        CHMIDataBlock* b = AddBlock(d, "R", 0, 4);
        // The request is built first, as in a real exchange; its text is covered by the test above
        // and not looked at here.
        Request(d);
        // Cases with check set to false bring their own ending, so they can carry wrong, replaced
        // or missing check characters.
        const std::string reply = c.check ? WithCheck(c.reply, "\r") : std::string(c.reply);
        BYTE out[mewtocol::kMaxDecoded];
        const ParsedReply parsed =
            mewtocol::ParseReadReply(reinterpret_cast<const BYTE*>(reply.data()), int(reply.size()), 1, 4, out);
        // Comparing the names rather than the enum values makes a failure readable.
        EXPECT_STREQ(FrameStatusName(parsed.status), FrameStatusName(c.status));
        if (c.status == FrameStatus::Exception) {
            // The two characters after '!' are read as hexadecimal digits, so "42" is 0x42 and not
            // 42.
            EXPECT_EQ(parsed.exceptionCode, 0x42);
        }
        Reply(d, reply);
        EXPECT_EQ(b->IsValid(), c.status == FrameStatus::Complete ? TRUE : FALSE);
        if (c.status == FrameStatus::Complete) {
            // Bytes are stored in the order they arrive: "34127856" fills the image with 34 12 78
            // 56, without swapping the halves of a word.
            EXPECT_EQ(std::vector<BYTE>(b->m_data, b->m_data + 4), c.bytes);
        }
    }
    // A queued write is dropped at the device's turn and never sent.
    CHMIPanasonicDevice d;
    AddBlock(d, "R", 0, 4);
    d.m_writeQueue.push_back(std::make_unique<CHMIWriteCommand>());
    // The same text as for the read without a queued write, so the dropped command does not cost
    // the device its turn. No station is set here, and the text shows 01.
    EXPECT_EQ(Request(d), "@01#RCCR0000000163\r");
    EXPECT_TRUE(d.m_writeQueue.empty());
}

// Host Link asks with a start and a count, not a last word: DM from 100 with 20 bytes gives 0064
// and 000A, ten words. The two check digits come before the closing "*" and carriage return.
TEST(OmronDevice, RequestTextsAndReplies)
{
    CHMIOmronPlcDevice dm;
    dm.m_nStation = 0;
    AddBlock(dm, "DM", 100, 20);
    EXPECT_EQ(Request(dm), "@00RD0064000A25*\r");
    CHMIOmronPlcDevice ir;
    // No station is set on this device, and its request carries unit 01; the other devices here
    // set 0 explicitly.
    AddBlock(ir, "IR", 16, 4);
    EXPECT_EQ(Request(ir), "@01RR000010002042*\r");

    struct Case {
        const char* reply;
        FrameStatus status;  // only a Complete reply is stored
        bool check = true;
    } cases[] = {{"@00RD001234ABCD", FrameStatus::Complete},
                 {"@00RD151234ABCD", FrameStatus::Exception},          // end code 15
                 {"@00RD00", FrameStatus::NeedMore, false},
                 {"@00RD001234", FrameStatus::BadLength},               // fewer words than asked for
                 {"@00RD001234ABCD00*\r", FrameStatus::BadCheck, false},  // wrong FCS
                 {"@01RD001234ABCD", FrameStatus::ForeignStation},      // another unit
                 {"@00RD001234ABCD", FrameStatus::NotAFrame, false}};   // no FCS, no end
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        CHMIOmronPlcDevice d;
        d.m_nStation = 0;
        CHMIDataBlock* b = AddBlock(d, "DM", 0, 4);
        Request(d);
        const std::string reply = c.check ? WithCheck(c.reply, "*\r") : std::string(c.reply);
        BYTE out[hostlink::kMaxDecoded];
        const ParsedReply parsed =
            hostlink::ParseReadReply(reinterpret_cast<const BYTE*>(reply.data()), int(reply.size()), 0, 4, out);
        EXPECT_STREQ(FrameStatusName(parsed.status), FrameStatusName(c.status));
        if (c.status == FrameStatus::Exception) {
            // The end code is read as hexadecimal digits, like the Panasonic error code.
            EXPECT_EQ(parsed.exceptionCode, 0x15);
        }
        Reply(d, reply);
        EXPECT_EQ(b->IsValid(), c.status == FrameStatus::Complete ? TRUE : FALSE);
        if (c.status == FrameStatus::Complete) {
            // Four hexadecimal digits make one word, stored high byte first as received, so 1234
            // ABCD becomes 12 34 AB CD.
            EXPECT_EQ(std::vector<BYTE>(b->m_data, b->m_data + 4), (std::vector<BYTE>{0x12, 0x34, 0xAB, 0xCD}));
        }
    }
}
