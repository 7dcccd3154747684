#pragma once
// The fuzz input as a file, for readers that take a path.
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/" + std::string(name) + "-" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
