/*
 * Checks the event log at two levels: the text one record turns into, and what stays on disk when
 * the process writing it is killed. The record tests build a line in memory and parse it back, or
 * compare the raw text where key order matters. The kill test plays the same seeded run twice,
 * once to the end and once cut short, and uses the first log as the reference for the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <sstream>

#include "Autoplay/EventLog.h"
#include "AutoplayJson.h"
#include "RunnerProcess.h"

namespace {

// A line that does not parse is reported here and comes back as a null value, so a caller's `at()`
// then throws and ends that test too.
Json readBack(const EventLog::Record& record) {
    auto value = parseJsonLine(record.str());
    EXPECT_TRUE(value) << record.str();
    return value.value_or(Json());
}

TEST(EventLogTest, StringsComeBackAsWritten) {
    // The explicit length of 26 keeps the text after the nul; built from the bare literal, the
    // string would stop at 18 characters.
    const std::string cases[] = {
        "plain",
        "quote \" and backslash \\",
        "line\nbreak, tab\t, return\r",
        std::string("control \x01 and nul \0 inside", 26),
        "ストライク! 見逃し三振",  // the game's own messages
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const std::string line = EventLog::Record("e").add("text", text).str();
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one event, one line";
        EXPECT_EQ(readBack(EventLog::Record("e").add("text", text)).at("text").get<std::string>(), text);
    }
}

TEST(EventLogTest, BytesThatAreNotUtf8DoNotCostTheLine) {
    const Json back =
        readBack(EventLog::Record("e").add("text", std::string("ok \xff\xfe end")).add("after", 1));
    // Each bad byte becomes its own U+FFFD (EF BF BD), so two bytes in give two marks out. Written
    // raw, they would make the parser reject the whole line, `after` included.
    EXPECT_EQ(back.at("text").get<std::string>(), "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
    EXPECT_EQ(back.at("after").get<int>(), 1);
}

TEST(EventLogTest, NumbersKeepSixDigitsAndNonFiniteOnesAreNull) {
    const Json back = readBack(EventLog::Record("e")
                                   .add("float", static_cast<double>(0.1f))
                                   .add("long", 1234567.89)
                                   .add("nan", std::nan(""))
                                   .add("inf", std::numeric_limits<double>::infinity())
                                   .add("big", int64_t{1} << 53)
                                   .add("negative", -7));
    // As a double, 0.1f is 0.100000001490116; six significant digits bring it back to 0.1, and
    // turn 1234567.89 into 1.23457e6. Integers are not rounded: 2^53 keeps its sixteen digits.
    EXPECT_EQ(back.at("float").get<double>(), 0.1);
    EXPECT_EQ(back.at("long").get<double>(), 1234570.0);
    EXPECT_TRUE(back.at("nan").is_null());
    EXPECT_TRUE(back.at("inf").is_null());
    EXPECT_EQ(back.at("big").get<int64_t>(), int64_t{1} << 53);
    EXPECT_EQ(back.at("negative").get<int>(), -7);
}

TEST(EventLogTest, FieldsKeepTheirOrderAndNestedValuesTheirShape) {
    const auto stage = [](int reached) {
        return EventLog::object().add("reached", reached).add("checkpoint", 0);
    };
    EventLog::Record record("progress");
    record.add("zeta", 1).add("alpha", true).add("items", std::vector<std::string>{"power", "slow"});
    record.add("stages", std::vector<EventLog::Record>{stage(5), stage(2)})
        .add("last", stage(1))
        .addNull("none");
    // Compared as text because `Json` sorts its keys when parsing, which would hide `zeta` coming
    // before `alpha`. Nested objects carry no `event` key.
    EXPECT_EQ(record.str(), R"({"event":"progress","zeta":1,"alpha":true,"items":["power","slow"],)"
                            R"("stages":[{"reached":5,"checkpoint":0},{"reached":2,"checkpoint":0}],)"
                            R"("last":{"reached":1,"checkpoint":0},"none":null})");

    std::ostringstream out;
    EventLog log(&out);
    log.write(record);
    log.write(EventLog::Record("tap"));
    EXPECT_EQ(log.linesWritten(), 2);
    EXPECT_EQ(out.str(), record.str() + "\n" + R"({"event":"tap"})" + "\n");
}

}  // namespace

namespace {

// Twelve matches of automatic play (some 16 kB of log, more than a stream
// buffers) with their event log; `killAfterLines` > 0 kills the
// runner as soon as the log holds that many whole lines.
std::string playLogged(const std::filesystem::path& dir, int killAfterLines, int* exitCode) {
    // Lines left by an earlier run would count towards `killAfterLines`.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path log = dir / "events.jsonl";
    RunnerLaunch launch;
    launch.dir = dir;
    launch.args = {"--autoplay", "casual",    "--matches",  "12",
                   "--seed",     "7",         "--data-dir", (dir / "data").string(),
                   "--log",      log.string()};
    if (killAfterLines > 0) {
        launch.killWhen = [log, killAfterLines] {
            // Counts newlines, so a line still being written does not count.
            const std::string text = readAll(log);
            return std::count(text.begin(), text.end(), '\n') >= killAfterLines;
        };
    }
    *exitCode = runRunner(launch).exitCode;
    return readAll(log);
}

}  // namespace

TEST(EventLogTest, AKilledRunKeepsEveryEventItWroteLineByLine) {
    const std::filesystem::path root = std::filesystem::path(STROVELLE_TEST_BINARY_DIR) / "event_log_kill";
    int exitCode = 0;
    const std::string whole = playLogged(root / "whole", 0, &exitCode);
    ASSERT_EQ(exitCode, 0);

    // Five lines are far less than a stream buffers, so they reach the file this early only if the
    // log is flushed as it goes.
    const std::string killed = playLogged(root / "killed", 5, &exitCode);
    ASSERT_EQ(exitCode, 128 + SIGKILL) << "the run ended before it was killed";
    // The same seed plays the same game: what the killed run kept is the
    // start of the whole run's log, cut between two lines.
    ASSERT_FALSE(killed.empty());
    EXPECT_EQ(killed.back(), '\n');
    EXPECT_LT(killed.size(), whole.size());
    // The kill may land some lines after the fifth, so the test asks for a prefix, not an exact
    // length.
    EXPECT_EQ(whole.compare(0, killed.size(), killed), 0) << killed;
    std::istringstream lines(killed);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(parseJsonLine(line)) << line;
    // A failed ASSERT returns before this and leaves both logs to look at.
    std::filesystem::remove_all(root);
}
