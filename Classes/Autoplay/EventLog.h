#pragma once
// Writes automatic play as JSON Lines: one object per event, fields in the
// order they were added. Values are numbers, booleans, strings, or nested
// objects and arrays given as already-formed JSON.
#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

class EventLog {
public:
    class Record {
    public:
        explicit Record(const std::string& event);
        Record& add(const std::string& key, int value);
        Record& add(const std::string& key, int64_t value);
        Record& add(const std::string& key, double value);
        Record& add(const std::string& key, bool value);
        Record& add(const std::string& key, const std::string& value);
        Record& add(const std::string& key, const char* value);
        // A value that is JSON already (an object or array built by the caller).
        Record& addRaw(const std::string& key, const std::string& json);
        Record& addNull(const std::string& key);
        std::string str() const { return text_ + "}"; }

    private:
        Record() = default;
        friend class EventLog;
        void key(const std::string& k);
        std::string text_;
    };

    // An object that is not an event, for nesting with addRaw.
    static Record object();
    static std::string quote(const std::string& text);
    template <typename T>
    static std::string array(const std::vector<T>& items);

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

template <typename T>
std::string EventLog::array(const std::vector<T>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        if constexpr (std::is_same_v<T, std::string>) {
            out += items[i];
        } else {
            out += std::to_string(items[i]);
        }
    }
    return out + "]";
}
