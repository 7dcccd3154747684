// Replays a fuzz target's seeds as a plain program: every file of the folder named on the
// command line (fuzz/seeds/<target>/) goes to the target's LLVMFuzzerTestOneInput once, in
// name order. Built in place of libFuzzer's driver outside the fuzz build, so that a seed that
// crashes, hangs or trips the target's own checks fails the ordinary test run as well.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file())
            seeds.push_back(entry.path());
    if (ec || seeds.empty()) {
        std::fprintf(stderr, "%s: no seeds in %s\n", argv[0], folder.c_str());
        return 1;
    }
    std::sort(seeds.begin(), seeds.end());
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const auto& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], seed.c_str());
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", seed.filename().c_str(), bytes.size());
        std::fflush(stdout); // so that the log names the seed a crash happened on
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu seeds, no failure\n", seeds.size());
    return 0;
}
