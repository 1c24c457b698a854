/*
 * Implements the document tree that the JSON and YAML readers produce. The typed accessors share
 * Expect, which either returns the held alternative or throws through Fail, so an error carries
 * the value's own location. Maps are vectors searched from the front, which keeps their written
 * order and makes a lookup linear. Set and Append turn a null value into a container, so a tree
 * can be grown from an empty Value.
 */
#include "engine/data/value.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <set>

namespace engine {
namespace {

std::string Describe(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null: return "nothing";
        case Value::Kind::Bool: return value.AsBool() ? "true" : "false";
        case Value::Kind::Int: return "a whole number";
        case Value::Kind::Real: return "a fraction";
        // Text from a save or a reply may be a secret, and errors are logged.
        case Value::Kind::String: return value.location.file ? "'" + value.AsString() + "'" : "a text";
        case Value::Kind::List: return "a list";
        case Value::Kind::Map: return "a map";
    }
    return {};
}

}  // namespace

// Each distinct file name is stored once and its address is shared by the locations in that file.
// The set's nodes stay put as it grows and the set is never deleted, so the pointers last until
// the program ends. The lock lets several threads ask at once.
SourceLocation SourceLocation::At(std::string_view file, int line) {
    static std::mutex mutex;
    static auto* files = new std::set<std::string, std::less<>>;
    const std::scoped_lock lock(mutex);
    return {&*files->emplace(file).first, line};
}

std::string SourceLocation::Prefix() const {
    return file ? fmt::format("{}:{}: ", *file, line) : std::string();
}

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(bool value) : data_(value) {}
Value::Value(std::int64_t value) : data_(value) {}
Value::Value(double value) : data_(value) {}
Value::Value(std::string value) : data_(std::move(value)) {}
Value::Value(std::string_view value) : data_(std::string(value)) {}
Value::Value(const char* value) : data_(std::string(value)) {}
Value::Value(List value) : data_(std::in_place_type<List>, std::move(value)) {}
Value::Value(Map value) : data_(std::in_place_type<Map>, std::move(value)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

template <class T>
const T& Value::Expect(const char* what) const {
    const T* held = std::get_if<T>(&data_);
    if (!held) Fail(fmt::format("expected {}, but found {}", what, Describe(*this)));
    return *held;
}

bool Value::AsBool() const {
    return Expect<bool>("true or false");
}
std::int64_t Value::AsInt() const {
    return Expect<std::int64_t>("a whole number");
}
double Value::AsReal() const {
    // An integer beyond 2^53 may be rounded here, as a double has 53 bits of precision.
    return IsInt() ? static_cast<double>(AsInt()) : Expect<double>("a number");
}
float Value::AsFloat() const {
    const double real = AsReal();
    // 1e39 fails here, since a float ends near 3.4e38; an infinite real fails too.
    if (std::abs(real) > std::numeric_limits<float>::max()) Fail("this number is out of range");
    return static_cast<float>(real);
}
const std::string& Value::AsString() const {
    return Expect<std::string>("a text");
}
const Value::List& Value::AsList() const {
    return Expect<List>("a list");
}
Value::List& Value::AsList() {
    return const_cast<List&>(Expect<List>("a list"));
}
const Value::Map& Value::AsMap() const {
    return Expect<Map>("a map");
}
Value::Map& Value::AsMap() {
    return const_cast<Map&>(Expect<Map>("a map"));
}

const Value* Value::Find(std::string_view key) const {
    if (!IsMap()) return nullptr;
    for (const Member& member : AsMap()) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    return const_cast<Value*>(std::as_const(*this).Find(key));
}

const Value& Value::At(std::string_view key) const {
    const Value* found = Find(key);
    if (!found) Fail(fmt::format("'{}' is missing; add it", key));
    return *found;
}

Value& Value::Set(std::string_view key, Value value) {
    if (IsNull()) data_.emplace<Map>();
    // A value that is neither null nor a map finds nothing here and then throws in AsMap below.
    // The returned reference lasts only until the map next grows or loses members.
    if (Value* existing = Find(key)) return *existing = std::move(value);
    AsMap().push_back({std::string(key), std::move(value)});
    return AsMap().back().value;
}

void Value::Erase(std::string_view key) {
    if (IsMap()) std::erase_if(AsMap(), [&](const Member& member) { return member.key == key; });
}

void Value::Append(Value value) {
    if (IsNull()) data_.emplace<List>();
    AsList().push_back(std::move(value));
}

void Value::Fail(const std::string& message) const {
    throw DataError(location, message);
}

// Kinds must match before contents are compared, so the integer 1 differs from the real 1.0. Maps
// with the same members in another order differ too.
bool Value::operator==(const Value& other) const {
    return data_ == other.data_;
}

}  // namespace engine
