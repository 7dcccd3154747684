#pragma once
// Hand-built project-file streams: every record is emitted field by field from the format's
// rules (see the layout comments of WorkSpaceObj.cpp and YjgFileObj.cpp), with values that
// differ from both the new-object defaults and the reset values, so that a field read from
// the wrong place or at the wrong version shows.
#include "ArchiveBuilder.h"

#include <string>
#include <vector>

namespace fixture {

// CParamObj record of version v. The typed value is a double (type code 4).
inline void ParamRecord(ArchiveBuilder& b, int v, const std::string& name, int id)
{
    b.i32(v).text(name);
    b.i32(4).f64(12.5);  // typed value
    b.text("desc " + name).text("alarm " + name).i32(101).f64(-5.0).f64(95.0);
    if (v >= 4)
        b.i32(1).f64(-10.0).f64(200.0).i32(1).i32(1).i32(0).i32(1);
    if (v >= 5)
        b.i32(id);
    if (v >= 6)
        b.i32(1).f64(7.25).f64(-50.0).f64(500.0);
    if (v >= 7)
        b.i32(1).i32(3);
    if (v >= 8)
        b.text("db1").text("addr1");
    if (v >= 9)
        b.i32(4);
    if (v >= 10)
        b.i32(6);
    if (v >= 11) {
        b.text("opc1").text("item1").text("opc2").text("sync1").text("node1");
        b.u32(0xCAFEF00D).u32(250).i32(1);
        b.u32(0x01020304).u16(0x0506).u16(0x0708);
        for (int i = 0; i < 8; ++i)
            b.u8(uint8_t(0x10 + i));
    }
    if (v >= 12)
        b.i32(9);
    if (v >= 13)
        b.text("DB1[4]").text("2bit_int").u16(40001).u8(3).u8(17);
    if (v >= 14)
        b.i32(1);
    if (v >= 15)
        b.i32(1).text("127.0.0.1").u32(1502).u8(1).text("300");
    if (v >= 16)
        b.i32(1);
    if (v >= 17)
        b.i32(0);
    if (v >= 18)
        b.i32(1);
    if (v >= 19)
        b.i32(1);
}

inline void UserRecord(ArchiveBuilder& b, int v, const std::string& name)
{
    b.i32(v).text(name).text("True " + name).text("secret-" + name).text("about " + name);
    b.i32(2).i32(0).i32(0).i32(0);
    if (v >= 2)
        b.text("3,7,12");
    if (v >= 3)
        b.i32(1).text("main.yjg&trend.yjg").i32(3).i32(4242);
}

inline void KeyRecord(ArchiveBuilder& b, int v)
{
    b.i32(v).i32(1).i32(0).i32(1).i32(4);
    if (v >= 5)
        b.text("trend.yjg");
    if (v >= 6)
        b.i32(3);
    if (v >= 7)
        b.text("a=1;");
}

inline void ConditionRecord(ArchiveBuilder& b)
{
    b.i32(1).text("x>1").i32(1).text("run()").text("y=2;");
}

inline void RecipeRecord(ArchiveBuilder& b, const std::string& name)
{
    b.i32(1).text("a=" + name + ";").text(name).text("recipe " + name);
}

// The Modbus master's own record (34 bytes).
inline void ModbusRecord(ArchiveBuilder& b)
{
    b.u16(5);             // wRetries
    b.i32(0);             // bThrowModbusException
    b.u32(20);            // dwDelay
    b.u32(30);            // dwSilentInterval
    b.u32(1500);          // lTimeOut
    b.u8(3);              // ComPort
    b.u8(2);              // byParity
    b.u32(19200);         // BaudRate
    b.u32(0);             // IsActive
    b.u8(2);              // byStopBits
    b.u8(0);              // byFlowControl
    b.u16(1);             // wTranmitionMode
    b.u16(7);             // wByteSize
}

struct Options {
    int version = 31;
    int params = 2;
    int paramVersion = 19;
    std::vector<std::string> zones{"North", "South", "East"};
    std::vector<std::string> openFiles{"x.yjg", "y.yjg"};
};

inline std::vector<uint8_t> Project(const Options& o, ArchiveBuilder* out = nullptr)
{
    ArchiveBuilder local;
    ArchiveBuilder& b = out ? *out : local;
    const int v = o.version;
    b.i32(v).text("pw-file").text("Plant.qpj").text("a.yjg&b.yjg").i32(1);
    b.text("name").text("demo").text("copy").u32(0x112233).u32(0x445566);
    b.text("au").text("de").text("em").text("ur").text("co").text("cr");
    b.count(uint32_t(o.openFiles.size()));
    for (const auto& f : o.openFiles)
        b.text(f);
    b.i32(1024).i32(768).i32(0);
    if (v >= 2)
        b.i32(1).i32(1).i32(1).i32(1).i32(0).i32(1).i32(0).i32(1280).i32(1024);
    if (v >= 3)
        b.i32(1);
    if (v >= 4)
        b.i32(1);
    if (v >= 5)
        b.i32(0);
    if (v >= 6)
        b.i32(0);
    b.count(uint32_t(o.params));
    for (int i = 0; i < o.params; ++i) {
        b.object("CParamObj");
        ParamRecord(b, o.paramVersion, "Tag" + std::to_string(i), 2000 + i);
    }
    if (v >= 7) {
        b.count(1).object("CKeyObj");
        KeyRecord(b, 7);
    }
    if (v >= 10) {
        b.count(1).object("CConditionObj");
        ConditionRecord(b);
    }
    if (v >= 8)
        b.text("su").text("ts").i32(250).text("ex");
    if (v >= 9)
        b.i32(1).i32(10).i32(20);
    if (v >= 11)
        b.i32(77);
    if (v >= 12)
        b.i32(300);
    if (v >= 13)
        b.i32(0);
    if (v >= 14)
        b.text("eo").text("et").text("ec");
    if (v >= 15)
        b.i32(333);
    if (v >= 16)
        b.i32(0).i32(0);
    if (v >= 17)
        b.i32(1111).i32(222);
    if (v >= 18)
        b.i32(0);
    if (v >= 19) {
        b.count(2);
        b.object("CUserObj");
        UserRecord(b, 3, "alice");
        b.object("CUserObj");
        UserRecord(b, 3, "bob");
    }
    if (v >= 20)
        b.i32(5);
    if (v >= 21)
        b.i32(1);
    if (v >= 22) {
        b.i32(int32_t(o.zones.size()));
        for (const auto& z : o.zones)
            b.text(z);
    }
    if (v >= 23)
        b.i32(42);
    if (v >= 24)
        ModbusRecord(b);
    if (v >= 25)
        b.i32(3);
    if (v >= 26)
        b.text("plc-host").i32(4321);
    if (v >= 28)
        b.i32(1920).i32(1080);
    if (v >= 29)
        b.i32(1);
    if (v >= 31)
        b.i32(0);
    if (v >= 27)
        b.i32(0);  // no channels
    if (v >= 30) {
        b.count(2);
        b.object("CRecipeObj");
        RecipeRecord(b, "r1");
        b.object("CRecipeObj");
        RecipeRecord(b, "r2");
    }
    return b.bytes;
}

inline std::vector<uint8_t> Project(int version)
{
    Options o;
    o.version = version;
    return Project(o);
}

}  // namespace fixture
