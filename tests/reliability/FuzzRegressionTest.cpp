// Replays every saved fuzz input (the seeds and each input that once broke a
// reader) through the fuzz entries, so a fixed crash stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;  // folder under fuzz/corpus and fuzz/regressions
    int (*entry)(const uint8_t*, size_t);
};

// Written by the build from fuzz/targets.txt, the one list of targets.
const Target kTargets[] = {
#include "FuzzTargets.inc"
};

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(STROVELLE_FUZZ_DIR) / kind / target;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzRegressionTest : public ::testing::TestWithParam<Target> {
protected:
    static void TearDownTestSuite() { fuzz::fuzzShutdown(); }
};

// Each entry aborts on a broken promise and the sanitizer builds stop on
// memory faults, so reaching the end is the assertion; the file name is
// printed by a failing check.
TEST_P(FuzzRegressionTest, EverySavedInputReadsWithoutFault) {
    const Target& target = GetParam();
    const std::vector<fs::path> inputs = inputsOf(target.name);
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << target.name << " under " << STROVELLE_FUZZ_DIR;
    for (const fs::path& input : inputs) {
        const std::vector<uint8_t> bytes = bytesOf(input);
        fuzz::setInputName(input.string());
        EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0) << input;
    }
    fuzz::setInputName("");
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressionTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
