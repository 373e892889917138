/*
 * Holds one value of several kinds and converts between them on demand. The type tag decides which
 * storage counts: plain scalars share a union, text has its own string, and containers sit behind
 * owned pointers, which also lets a value hold vectors and maps of its own kind. Constructors set
 * the tag and its storage together, and the later switches rely on that pairing. Readers convert
 * without changing the value; only the mutable container getters replace it.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/NumberText.h"

namespace engine {

namespace {
// The number a text starts with, as strtod would read it in the C locale; 0 for none.
double textNumber(const std::string& text) {
    double value = 0;
    // Text after the number is ignored, so "12abc" gives 12 and "abc" gives 0.
    return numbers::parseLeadingDouble(text, value) > 0 ? value : 0.0;
}

}  // namespace

Value::Value(bool v) : type_(Type::Bool) { num_.b = v; }
Value::Value(int v) : type_(Type::Int) { num_.i = v; }
Value::Value(float v) : type_(Type::Float) { num_.f = v; }
Value::Value(double v) : type_(Type::Double) { num_.d = v; }
Value::Value(const char* v) : type_(Type::String), str_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), str_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept
    : type_(o.type_),
      num_(o.num_),
      str_(std::move(o.str_)),
      vec_(std::move(o.vec_)),
      map_(std::move(o.map_)) {
    // The union and type were only copied, so the source is marked null to match the containers it
    // has just lost.
    o.type_ = Type::Null;
}
Value::~Value() = default;

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The full copy comes first because o may sit inside this value's own vector or map, which
        // the move below frees.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        type_ = o.type_;
        num_ = o.num_;
        str_ = std::move(o.str_);
        vec_ = std::move(o.vec_);
        map_ = std::move(o.map_);
        o.type_ = Type::Null;
    }
    return *this;
}

void Value::copyFrom(const Value& o) {
    type_ = o.type_;
    num_ = o.num_;
    str_ = o.str_;
    // Containers are cloned, so changing a copy never reaches the original. The target is freshly
    // constructed here, so it has no old container to drop.
    if (o.vec_) vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
            return num_.b;
        case Type::Int:
            return num_.i != 0;
        case Type::Float:
            return num_.f != 0.0f;
        case Type::Double:
            return num_.d != 0.0;
        case Type::String:
            // The words match exactly, case included; other text counts by its leading number, so
            // "0.5" is true while "no" and "True" are false.
            if (str_ == "true" || str_ == "yes") return true;
            return textNumber(str_) != 0.0;
        default:
            return false;
    }
}

namespace {
int truncateToInt(double d) {
    // Casting NaN or an out-of-range double to int is undefined, so those cases are settled before
    // the cast: NaN gives 0, 3e9 gives 2147483647, and -2.7 reaches the cast and gives -2.
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}
}  // namespace

int Value::asInt() const {
    switch (type_) {
        case Type::Bool:
            return num_.b ? 1 : 0;
        case Type::Int:
            return num_.i;
        case Type::Float:
            return truncateToInt(num_.f);
        case Type::Double:
            return truncateToInt(num_.d);
        case Type::String:
            return truncateToInt(textNumber(str_));
        default:
            return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool:
            return num_.b ? 1.0 : 0.0;
        case Type::Int:
            return num_.i;
        case Type::Float:
            return num_.f;
        case Type::Double:
            return num_.d;
        case Type::String:
            return textNumber(str_);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool:
            return num_.b ? "true" : "false";
        case Type::Int:
            return std::to_string(num_.i);
        case Type::Float:
            return numbers::formatDouble(num_.f, 7);
        case Type::Double:
            return numbers::formatDouble(num_.d, 17);
        case Type::String:
            return str_;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    // A static empty container keeps the returned reference valid after the call, even though this
    // value has none to lend.
    static const ValueVector empty;
    return vec_ ? *vec_ : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return map_ ? *map_ : empty;
}

ValueVector& Value::asValueVector() {
    // Any other content is discarded here, so a string or map becomes an empty vector and the
    // reference can be filled in place.
    if (type_ != Type::Vector) *this = Value(ValueVector{});
    return *vec_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) *this = Value(ValueMap{});
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // No conversion takes place: int 1 differs from double 1.0, even though both read as 1 through
    // asInt.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return num_.b == o.num_.b;
        case Type::Int:
            return num_.i == o.num_.i;
        case Type::Float:
            return num_.f == o.num_.f;
        case Type::Double:
            return num_.d == o.num_.d;
        case Type::String:
            return str_ == o.str_;
        case Type::Vector:
            // Containers compare by content, and nested values come back through this operator.
            return *vec_ == *o.vec_;
        case Type::Map:
            return *map_ == *o.map_;
    }
    return false;
}

}  // namespace engine
