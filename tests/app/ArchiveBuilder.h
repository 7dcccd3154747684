#pragma once
// Writes the framework's archive encoding by hand, byte by byte, so that the project-file
// tests read streams built from the format's rules rather than from our own writer.
//   i32/u32/u16/u8/f64  little-endian scalars
//   Text                length prefix (byte; 0xFF + uint16; 0xFF 0xFFFF + uint32) + bytes
//   Text16              the 16-bit form: 0xFF 0xFFFE, then the length scheme, 2 bytes a char
//   Count               uint16, or 0xFFFF + uint32
//   Object              class reference (new class: 0xFFFF, schema, name length, name; known
//                       class: 0x8000 | index) — one index counter for classes and objects
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class ArchiveBuilder {
public:
    std::vector<uint8_t> bytes;

    ArchiveBuilder& u8(uint8_t v) { bytes.push_back(v); return *this; }
    ArchiveBuilder& u16(uint16_t v) { u8(uint8_t(v)); return u8(uint8_t(v >> 8)); }
    ArchiveBuilder& u32(uint32_t v) { u16(uint16_t(v)); return u16(uint16_t(v >> 16)); }
    ArchiveBuilder& i32(int32_t v) { return u32(uint32_t(v)); }
    ArchiveBuilder& f64(double d)
    {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        u32(uint32_t(v));
        return u32(uint32_t(v >> 32));
    }
    ArchiveBuilder& f32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    ArchiveBuilder& raw(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ArchiveBuilder& text(const std::string& s)
    {
        if (s.size() < 255) {
            u8(uint8_t(s.size()));
        } else if (s.size() < 0xFFFE) {
            u8(0xFF);
            u16(uint16_t(s.size()));
        } else {
            u8(0xFF);
            u16(0xFFFF);
            u32(uint32_t(s.size()));
        }
        return raw(s);
    }
    // ASCII text in the 16-bit form
    ArchiveBuilder& text16(const std::string& s)
    {
        u8(0xFF);
        u16(0xFFFE);
        if (s.size() < 255) {
            u8(uint8_t(s.size()));
        } else {
            u8(0xFF);
            u16(uint16_t(s.size()));
        }
        for (char c : s)
            u16(uint8_t(c));
        return *this;
    }
    ArchiveBuilder& count(uint32_t n)
    {
        if (n < 0xFFFF)
            return u16(uint16_t(n));
        u16(0xFFFF);
        return u32(n);
    }
    // The class reference of an object about to be written, and the object's index.
    ArchiveBuilder& object(const std::string& className, uint16_t schema = 0)
    {
        auto it = m_classes.find(className);
        if (it == m_classes.end()) {
            u16(0xFFFF);
            u16(schema);
            u16(uint16_t(className.size()));
            raw(className);
            m_classes[className] = m_next++;
        } else {
            u16(uint16_t(0x8000 | it->second));
        }
        m_next++;  // the object itself
        return *this;
    }
    ArchiveBuilder& nullObject() { return u16(0); }
    // A reference to the object or class with this index.
    ArchiveBuilder& backReference(uint16_t index) { return u16(index); }
    uint32_t nextIndex() const { return m_next; }
    size_t size() const { return bytes.size(); }

private:
    std::map<std::string, uint32_t> m_classes;
    uint32_t m_next = 1;
};
