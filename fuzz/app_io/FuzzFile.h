#pragma once
// The fuzz input as a file, for readers that take a path: <temp folder>/<name>-<pid>, one per
// process (several fuzz jobs run at once), written again for every input and removed when the
// input is done, so that no run leaves files behind in the temp folder.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class FuzzFile {
public:
    FuzzFile(const char* name, const uint8_t* data, size_t size) : m_path(PathFor(name))
    {
        if (std::FILE* f = std::fopen(m_path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    ~FuzzFile() { std::remove(m_path.c_str()); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    const char* Path() const { return m_path.c_str(); }

private:
    static std::string PathFor(const char* name)
    {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        if (ec)
            dir = "/tmp";
        return (dir / (std::string(name) + "-" + std::to_string(getpid()))).string();
    }

    std::string m_path;
};
