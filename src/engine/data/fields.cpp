/*
 * Converts single values, such as numbers, text, vectors and colours, to and from Value, and holds
 * the parts of field reading that need no template. The templates in fields_detail.h pick a
 * ReadPlain or WritePlain overload by the member's type. Bad input ends in Value::Fail on the
 * offending value, so the error belongs to that place in the document.
 */
#include "engine/data/fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

// A single number fills all N places, so a scale of 2 reads as [2, 2, 2]. A list must have exactly
// N entries, and null fails, unlike for a bool or a float.
template <std::size_t N>
std::array<float, N> ReadFloats(const Value& value) {
    std::array<float, N> numbers{};
    if (value.IsNumber()) {
        numbers.fill(value.AsFloat());
        return numbers;
    }
    if (!value.IsList() || value.AsList().size() != N) value.Fail(fmt::format("expected a list of {} numbers", N));
    std::ranges::transform(value.AsList(), numbers.begin(), &Value::AsFloat);
    return numbers;
}

bool IsListOf(const Value& value, std::size_t size) {
    return value.IsList() && value.AsList().size() == size;
}

}  // namespace

ReferenceResolver& ReadContext::Resolver(const Value& where) const {
    if (!resolver) where.Fail("a reference can't be used here");
    return *resolver;
}

// The map is keyed by slot alone, so Lookup comes first: a handle that it finds nothing for
// becomes empty instead of being matched by its slot.
Handle CopyMap::Map(Handle handle) const {
    if (!detail::Lookup(handle)) return {};
    const auto found = copies_.find(handle.slot);
    return found == copies_.end() ? handle : found->second;
}

// The order of the names must stay that of the declaration, because ForEachField pairs names with
// members by position. 'speed_, mass' gives 'speed' and 'mass'.
std::vector<std::string> SplitFieldList(std::string_view list) {
    std::vector<std::string> names;
    for (Enumerator& entry : ParseEnumDeclaration(list)) {
        // A private member is known outside by its name without the underscore.
        if (entry.name.ends_with('_')) entry.name.pop_back();
        names.push_back(std::move(entry.name));
    }
    return names;
}

// Stops at the first unknown key.
void RejectUnknownKeys(const Value& map, const std::vector<std::string>& known, const std::string& ownerName) {
    for (const auto& [key, value] : map.AsMap()) {
        if (std::ranges::find(known, key) != known.end()) continue;
        value.Fail(fmt::format("{} has no field '{}'; {}", ownerName, key, Suggest(key, known)));
    }
}

namespace detail {

void ReadPlain(const Value& value, bool& out) {
    if (!value.IsNull()) out = value.AsBool();
}

void ReadPlain(const Value& value, float& out) {
    if (!value.IsNull()) out = value.AsFloat();
}

void ReadPlain(const Value& value, double& out) {
    if (!value.IsNull()) out = value.AsReal();
}

// Null empties the string, and an integer is accepted as text, so an unquoted 42 reads as '42'. A
// real is not converted here.
void ReadPlain(const Value& value, std::string& out) {
    out = value.IsNull() ? "" : value.IsInt() ? std::to_string(value.AsInt()) : value.AsString();
}

void ReadPlain(const Value& value, Vec2& out) {
    const auto [x, y] = ReadFloats<2>(value);
    out = {x, y};
}

void ReadPlain(const Value& value, Vec3& out) {
    const auto [x, y, z] = ReadFloats<3>(value);
    out = {x, y, z};
}

void ReadPlain(const Value& value, Vec4& out) {
    const auto [x, y, z, w] = ReadFloats<4>(value);
    out = {x, y, z, w};
}

// Four entries are the raw components x, y, z, w. Anything else is read as Euler angles, where one
// number stands for all three.
void ReadPlain(const Value& value, Quat& out) {
    if (IsListOf(value, 4)) {
        const auto [x, y, z, w] = ReadFloats<4>(value);
        out = {x, y, z, w};
    } else {
        out = Quat::Euler(FromValue<Vec3>(value));
    }
}

// Three entries get an alpha of 1. A lone number is rejected here, although it would do for a
// vector.
void ReadPlain(const Value& value, Color& out) {
    if (IsListOf(value, 3)) {
        const auto [r, g, b] = ReadFloats<3>(value);
        out = {r, g, b, 1};
    } else if (IsListOf(value, 4)) {
        const auto [r, g, b, a] = ReadFloats<4>(value);
        out = {r, g, b, a};
    } else if (const auto parsed = value.IsString() ? Color::Parse(value.AsString()) : std::nullopt) {
        out = *parsed;
    } else {
        value.Fail(R"(expected a colour: "#RRGGBB" or "#RRGGBBAA", in quotes, or [r, g, b, a])");
    }
}

void ReadPlain(const Value& value, Rect& out) {
    const auto [x, y, width, height] = ReadFloats<4>(value);
    out = {x, y, width, height};
}

void ReadPlain(const Value& value, Value& out) {
    out = value;
}

Value WritePlain(Vec2 in) {
    return Value::List{in.x, in.y};
}
Value WritePlain(Vec3 in) {
    return Value::List{in.x, in.y, in.z};
}
Value WritePlain(Vec4 in) {
    return Value::List{in.x, in.y, in.z, in.w};
}
Value WritePlain(Quat in) {
    return Value::List{in.x, in.y, in.z, in.w};
}
Value WritePlain(Color in) {
    return Value::List{in.r, in.g, in.b, in.a};
}
Value WritePlain(Rect in) {
    return Value::List{in.x, in.y, in.width, in.height};
}

// Names match exactly, and a failure suggests from the full set of choices.
int ReadEnumerator(const Value& value, const std::vector<Enumerator>& enumerators) {
    const std::string& name = value.AsString();
    const auto found = std::ranges::find(enumerators, name, &Enumerator::name);
    if (found != enumerators.end()) return found->value;

    std::vector<std::string> names;
    for (const Enumerator& entry : enumerators) names.push_back(entry.name);
    value.Fail(fmt::format("'{}' is not a choice here; {}", name, Suggest(name, names)));
}

// The key counts as a number only if from_chars consumes all of it: '12' becomes 12, while '12a'
// stays text, as does a number too big for 64 bits. It borrows the location of its value so that
// an error about the key has a place.
Value KeyAsValue(const Value::Member& member) {
    const char* end = member.key.data() + member.key.size();
    std::int64_t number = 0;
    const auto parsed = std::from_chars(member.key.data(), end, number);
    Value key = parsed.ec == std::errc() && parsed.ptr == end ? Value(number) : Value(member.key);
    key.location = member.value.location;
    return key;
}

}  // namespace detail
}  // namespace engine
