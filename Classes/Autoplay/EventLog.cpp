#include "Autoplay/EventLog.h"

#include <cmath>
#include <cstdio>

EventLog::Record::Record(const std::string& event) { text_ = "{\"event\":" + quote(event); }

EventLog::Record EventLog::object() {
    Record r;
    r.text_ = "{";
    return r;
}

void EventLog::Record::key(const std::string& k) {
    if (text_.size() > 1) text_ += ",";
    text_ += quote(k) + ":";
}

EventLog::Record& EventLog::Record::add(const std::string& k, int value) {
    key(k);
    text_ += std::to_string(value);
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& k, int64_t value) {
    key(k);
    text_ += std::to_string(value);
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& k, double value) {
    key(k);
    // JSON has no infinities or NaN.
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    text_ += buf;
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& k, bool value) {
    key(k);
    text_ += value ? "true" : "false";
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& k, const std::string& value) {
    key(k);
    text_ += quote(value);
    return *this;
}

EventLog::Record& EventLog::Record::add(const std::string& k, const char* value) {
    return add(k, std::string(value ? value : ""));
}

EventLog::Record& EventLog::Record::addRaw(const std::string& k, const std::string& json) {
    key(k);
    text_ += json;
    return *this;
}

EventLog::Record& EventLog::Record::addNull(const std::string& k) {
    key(k);
    text_ += "null";
    return *this;
}

std::string EventLog::quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void EventLog::write(const Record& record) {
    if (!out_) return;
    *out_ << record.str() << '\n';
    ++lines_;
}
