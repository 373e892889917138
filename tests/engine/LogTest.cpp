// The log's routes: each line reaches the platform output with its priority
// and tag, and the line sink as "tag: text"; the old entry points stay info.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// One call to the output callback. The strings are copies, so the record doesn't depend on the
// callback's pointers staying valid after it returns.
struct Seen {
    engine::LogPriority priority;
    std::string tag;  // "-" when untagged
    std::string text;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An untagged line arrives with a null tag, and building a std::string from null is
        // undefined, so it is stored as "-".
        engine::setLogOutput([this](engine::LogPriority priority, const char* tag, const char* text) {
            output.push_back({priority, tag ? tag : "-", text});
        });
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // Both callbacks capture this fixture, so they must be detached before it is destroyed.
        // Stderr is switched back on because a test may have turned it off.
        engine::setLogOutput(nullptr);
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }

    std::vector<Seen> output;
    std::vector<std::string> lines;
};

TEST_F(LogTest, EveryEntryPointReachesTheOutputWithItsPriorityAndTag) {
    engine::log("plain %d", 1);
    engine::logWithTag("NativeInterface", "tagged %s", "x");
    engine::logAt(engine::LogPriority::Debug, "NativeInterface", "debug");
    engine::logAt(engine::LogPriority::Warning, nullptr, "warning");
    engine::logAt(engine::LogPriority::Error, "HostSurface", "error %.1f", 2.5);

    struct Expected {
        engine::LogPriority priority;
        const char* tag;
        const char* text;
        const char* line;
    };
    // The last column is the sink's form of the line: the tag, a colon and the text, or the text
    // alone when there is no tag.
    const Expected expected[] = {
        {engine::LogPriority::Info, "-", "plain 1", "plain 1"},
        {engine::LogPriority::Info, "NativeInterface", "tagged x", "NativeInterface: tagged x"},
        {engine::LogPriority::Debug, "NativeInterface", "debug", "NativeInterface: debug"},
        {engine::LogPriority::Warning, "-", "warning", "warning"},
        {engine::LogPriority::Error, "HostSurface", "error 2.5", "HostSurface: error 2.5"},
    };
    // These are fatal checks because the loop below indexes both vectors and the table by the same
    // i.
    ASSERT_EQ(output.size(), std::size(expected));
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < output.size(); ++i) {
        SCOPED_TRACE(expected[i].line);
        EXPECT_EQ(output[i].priority, expected[i].priority);
        EXPECT_EQ(output[i].tag, expected[i].tag);
        EXPECT_EQ(output[i].text, expected[i].text);
        EXPECT_EQ(lines[i], expected[i].line);
    }
}

TEST_F(LogTest, SilencedOutputStillFeedsTheSinkAndNullRestoresTheDefault) {
    // The switch also gates an output installed by setLogOutput, not just stderr itself. The sink
    // is not affected by it.
    engine::setLogToStderr(false);
    engine::log("quiet");
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"quiet"});

    engine::setLogToStderr(true);
    engine::setLogOutput(nullptr);
    // Capture starts after the output is reset to null, so it sees what the default route prints.
    // Reading the captured text also ends the capture.
    testing::internal::CaptureStderr();
    engine::logAt(engine::LogPriority::Error, "tag", "to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tag: to stderr\n");
    EXPECT_TRUE(output.empty());
}

TEST_F(LogTest, StderrLeavesDebugLinesOutUntilAskedWhileTheSinkAndAHostOutputGetThem) {
    engine::logDebug("touch %d", 1);
    ASSERT_EQ(output.size(), 1u) << "a host's output filters for itself";
    EXPECT_EQ(output[0].priority, engine::LogPriority::Debug);

    engine::setLogOutput(nullptr);
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "default");
        // The minimum priority acts on the default stderr route. At Info the debug line is held
        // back from stderr, yet the sink still receives it in both passes.
        engine::setLogMinimumPriority(verbose ? engine::LogPriority::Debug : engine::LogPriority::Info);
        testing::internal::CaptureStderr();
        engine::logDebug("touch %d", 2);
        engine::log("shown");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), verbose ? "touch 2\nshown\n" : "shown\n");
    }
    // The threshold outlives the test and TearDown doesn't reset it, so it is set back to Info
    // here.
    engine::setLogMinimumPriority(engine::LogPriority::Info);
    // Five lines: one logged before the loop, then two in each of the two passes.
    EXPECT_EQ(lines, (std::vector<std::string>{"touch 1", "touch 2", "shown", "touch 2", "shown"}));
}

}  // namespace
