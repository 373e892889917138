#pragma once
// Generic variant used by property lists and shuffles: bool, int, float,
// double, string, vector and map.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Float, Double, String, Vector, Map };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Conversions: reals truncate toward zero to int; strings parse as numbers
    // (0 when they are not); bool from numbers is "not zero", from strings
    // "true"/"yes"/non-zero numbers.
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Const access answers an empty shared container for other types; the
    // mutable form turns this value into an empty container first.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    void clear();
    void copyFrom(const Value& o);

    Type type_ = Type::Null;
    union {
        bool b;
        int i;
        float f;
        double d;
    } num_{};
    std::string str_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
