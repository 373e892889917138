/*
 * Builds JSON records field by field and writes each as one line to a stream. Every add overload
 * stores into the same ordered JSON object and returns the record, so calls chain. Adding a key
 * again replaces its value but keeps its first position. Nested records are copied in, so later
 * changes to them do not show.
 */
#include "Autoplay/EventLog.h"

#include <charconv>
#include <cmath>

namespace {

// Rounds through text so the line shows 0.1, not 0.10000000149011612 for a
// float that was 0.1; to_chars and from_chars ignore the locale.
double sixDigits(double value) {
    char buf[32];
    // With general format and precision 6, 1234567.0 prints as 1.23457e+06 and is read back as
    // 1234570.
    auto printed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    double rounded = value;
    std::from_chars(buf, printed.ptr, rounded);
    return rounded;
}

}  // namespace

EventLog::Record::Record(const std::string& event) { fields_["event"] = event; }

EventLog::Record EventLog::object() { return Record(); }

EventLog::Record& EventLog::Record::add(const std::string& key, int value) {
    fields_[key] = value;
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& key, int64_t value) {
    fields_[key] = value;
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& key, double value) {
    if (!std::isfinite(value)) return addNull(key);
    fields_[key] = sixDigits(value);
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& key, bool value) {
    fields_[key] = value;
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& key, const std::string& value) {
    fields_[key] = value;
    return *this;
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and beats std::string. A null pointer is stored as an empty string.
EventLog::Record& EventLog::Record::add(const std::string& key, const char* value) {
    return add(key, std::string(value ? value : ""));
}

EventLog::Record& EventLog::Record::add(const std::string& key, const Record& object) {
    fields_[key] = object.fields_;
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& key, const std::vector<std::string>& items) {
    fields_[key] = items;
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& key, const std::vector<Record>& objects) {
    // Made an array before the loop, so an empty list is written as [] and not null.
    auto& array = fields_[key] = nlohmann::ordered_json::array();
    for (const Record& r : objects) array.push_back(r.fields_);
    return *this;
}

EventLog::Record& EventLog::Record::addNull(const std::string& key) {
    fields_[key] = nullptr;
    return *this;
}

std::string EventLog::Record::str() const {
    return fields_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::write(const Record& record) {
    if (!out_) return;
    // Flushed line by line: a run that is killed keeps every event before the kill.
    *out_ << record.str() << '\n' << std::flush;
    ++lines_;
}
