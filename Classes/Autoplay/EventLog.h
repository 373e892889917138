#pragma once
// Writes automatic play as JSON Lines: one object per event, fields in the
// order they were added.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

class EventLog {
public:
    class Record {
    public:
        explicit Record(const std::string& event);
        Record& add(const std::string& key, int value);
        Record& add(const std::string& key, int64_t value);
        // Six significant digits, as much as a frame-timed run means; JSON has
        // no infinities or NaN, so those are written as null.
        Record& add(const std::string& key, double value);
        Record& add(const std::string& key, bool value);
        Record& add(const std::string& key, const std::string& value);
        Record& add(const std::string& key, const char* value);
        Record& add(const std::string& key, const Record& object);
        Record& add(const std::string& key, const std::vector<std::string>& items);
        Record& add(const std::string& key, const std::vector<Record>& objects);
        Record& addNull(const std::string& key);
        // One line; bytes that are not UTF-8 come out as U+FFFD rather than
        // failing the whole line.
        std::string str() const;

    private:
        Record() = default;
        friend class EventLog;
        nlohmann::ordered_json fields_ = nlohmann::ordered_json::object();
    };

    // An object that is not an event, for nesting.
    static Record object();

    // Writes nowhere until given a stream (not owned).
    explicit EventLog(std::ostream* out = nullptr) : out_(out) {}
    void setStream(std::ostream* out) { out_ = out; }
    bool enabled() const { return out_ != nullptr; }
    void write(const Record& record);
    int64_t linesWritten() const { return lines_; }

private:
    std::ostream* out_;
    int64_t lines_ = 0;
};
