#pragma once
// Shared by the file and store tests: log capture and a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace iotest {

// Collects log lines for the lifetime of the object and keeps stderr quiet.
class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string joined() const {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }

    std::vector<std::string> lines;
};

// A fresh folder under the test build tree, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = std::string(STROVELLE_TEST_BINARY_DIR) + "/io-scratch-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = mkdtemp(buffer.data());
        EXPECT_NE(made, nullptr) << "mkdtemp failed for " << pattern;
        path_ = made ? made : pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file (making its folders) and answers its absolute path.
    std::string write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path full = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary);
        out << contents;
        return full.string();
    }

private:
    std::string path_;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace iotest
