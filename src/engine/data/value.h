#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/error.h"

namespace engine {

/// Where in a content file a value was written.
struct SourceLocation {
    const std::string* file = nullptr;
    int line = 0;

    static SourceLocation At(std::string_view file, int line);
    /// "file:line: ", or nothing for a value that came from no file.
    std::string Prefix() const;
};

/// Data that is not what its reader needs. The message starts with the file and line when they are known.
class DataError : public Error {
public:
    DataError(SourceLocation location, const std::string& message)
        : Error(location.Prefix() + message), hasLocation_(location.file) {}

    bool HasLocation() const { return hasLocation_; }

private:
    bool hasLocation_;
};

/// A document tree: what JSON and YAML are read into. Maps keep their order; integers keep all 64 bits.
class Value {
public:
    enum class Kind { Null, Bool, Int, Real, String, List, Map };
    struct Member;
    using List = std::vector<Value>;
    using Map = std::vector<Member>;

    Value();
    Value(std::nullptr_t);
    Value(bool value);
    Value(std::int64_t value);
    template <std::integral T>
    Value(T value) : Value(static_cast<std::int64_t>(value)) {}
    Value(double value);
    Value(std::string value);
    Value(std::string_view value);
    Value(const char* value);
    Value(List value);
    Value(Map value);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Kind GetKind() const { return static_cast<Kind>(data_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInt() const { return GetKind() == Kind::Int; }
    bool IsNumber() const { return IsInt() || GetKind() == Kind::Real; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsMap() const { return GetKind() == Kind::Map; }

    /// Each throws a `DataError` for a value of another kind. An integer also reads as a real.
    bool AsBool() const;
    std::int64_t AsInt() const;
    double AsReal() const;
    /// Also throws for a number beyond the range of a float, which would otherwise read as infinite.
    float AsFloat() const;
    const std::string& AsString() const;
    const List& AsList() const;
    List& AsList();
    const Map& AsMap() const;
    Map& AsMap();

    /// Null when the key is missing or this is not a map.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    /// Throws when the key is missing.
    const Value& At(std::string_view key) const;
    /// Adds or replaces a member. A null value becomes a map first.
    Value& Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    /// A null value becomes a list first.
    void Append(Value value);

    /// Throws a `DataError` at this value's place. Say what is wrong and how to mend it.
    [[noreturn]] void Fail(const std::string& message) const;

    /// Locations are not compared.
    bool operator==(const Value& other) const;

    SourceLocation location;

private:
    template <class T>
    const T& Expect(const char* what) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Map> data_;
};

struct Value::Member {
    std::string key;
    Value value;

    bool operator==(const Member&) const = default;
};

}  // namespace engine
