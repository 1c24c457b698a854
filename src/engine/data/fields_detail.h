/*
 * Chooses at compile time how each field type is read, written and repointed. Read, ToValue and
 * Repoint test the type in a fixed order and call themselves again for members and elements, so
 * nested records and containers need no code of their own. A type's own member functions come
 * first, then its FIELDS list, then the built-in kinds. ReadContext travels down the whole read,
 * carrying strictness and the resolver for references.
 */
#pragma once

// The bodies of the templates that fields.h declares, and the end of that file. Include it instead.

namespace engine {
namespace detail {

// Tells whether T is an instance of Template, whatever its arguments. The pack also takes in
// defaulted ones, such as a vector's allocator.
template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool kIsA<Template<Arguments...>, Template> = true;

// std::array needs its own test because its size is not a type, so it doesn't fit the template
// parameter of kIsA.
template <class T>
inline constexpr bool kIsArray = false;
template <class T, std::size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;

template <class T>
inline constexpr bool kIsMap = kIsA<T, std::map> || kIsA<T, std::unordered_map>;

/// Types that read from and write to a single value without help from a template.
void ReadPlain(const Value& value, bool& out);
void ReadPlain(const Value& value, float& out);
void ReadPlain(const Value& value, double& out);
void ReadPlain(const Value& value, std::string& out);
void ReadPlain(const Value& value, Vec2& out);
void ReadPlain(const Value& value, Vec3& out);
void ReadPlain(const Value& value, Vec4& out);
void ReadPlain(const Value& value, Quat& out);
void ReadPlain(const Value& value, Color& out);
void ReadPlain(const Value& value, Rect& out);
void ReadPlain(const Value& value, Value& out);
Value WritePlain(Vec2 in);
Value WritePlain(Vec3 in);
Value WritePlain(Vec4 in);
Value WritePlain(Quat in);
Value WritePlain(Color in);
Value WritePlain(Rect in);

int ReadEnumerator(const Value& value, const std::vector<Enumerator>& enumerators);
/// A map's key as the value it spells: a number when it is one.
Value KeyAsValue(const Value::Member& member);

// Null keeps the old number. A narrower type is checked before the cast, so 300 for a uint8_t
// fails instead of wrapping to 44.
template <class T>
void ReadInteger(const Value& value, T& out) {
    if (value.IsNull()) return;
    const std::int64_t number = value.AsInt();
    if (sizeof(T) < sizeof(number) && !std::in_range<T>(number)) value.Fail("this number is out of range");
    out = static_cast<T>(number);
}

template <class T>
void ReadEnum(const Value& value, T& out) {
    if constexpr (NamedEnum<T>) {
        if (value.IsString()) {
            out = static_cast<T>(ReadEnumerator(value, Enumerators<T>()));
            return;
        }
    }
    // Starting from the present value makes null leave the enum unchanged. A number is taken as it
    // is, without a look at the enumerators.
    auto number = static_cast<std::underlying_type_t<T>>(out);
    ReadInteger(value, number);
    out = static_cast<T>(number);
}

// The old reference is dropped first, so it is gone even if resolving throws. The resolver is
// asked for only after the null test, which lets null be read where no resolver is given.
template <class T>
void ReadRef(const Value& value, Ref<T>& out, ReadContext& context) {
    out = nullptr;
    if (value.IsNull()) return;
    out = Ref<T>::FromHandle(context.Resolver(value).Resolve(value, ReferenceType::Of<T>()).GetHandle());
}

// Goes through the fields, not the keys, so members are read in the order of their list and extra
// keys pass unnoticed unless ReadRecord has rejected them.
template <class T>
void ReadMembers(const Value& map, T& out, ReadContext& context) {
    ForEachField(out, [&](const std::string& name, auto& member) {
        if (const Value* value = map.Find(name)) Read(*value, member, context);
    });
}

template <class T>
void ReadRecord(const Value& value, T& out, ReadContext& context) {
    if (value.IsNull()) return;
    if (!value.IsMap()) value.Fail("expected the fields of " + TypeName(typeid(T)) + ", as {name: value}");
    // Checked before any member is written, so an unknown key leaves the record untouched.
    if (context.strict) RejectUnknownKeys(value, FieldNames<T>(), TypeName(typeid(T)));
    ReadMembers(value, out, context);
}

// Replaces the old list instead of merging with it. Each element is built as a local T, which also
// works for a vector of bool, whose entries can't be bound to a bool reference.
template <class T>
void ReadList(const Value& value, std::vector<T>& out, ReadContext& context) {
    out.clear();
    if (value.IsNull()) return;
    for (const Value& entry : value.AsList()) {
        T element{};
        Read(entry, element, context);
        out.push_back(std::move(element));
    }
}

template <class T>
void ReadMap(const Value& value, T& out, ReadContext& context) {
    out.clear();
    if (value.IsNull()) return;
    for (const Value::Member& member : value.AsMap()) {
        typename T::key_type key{};
        if constexpr (std::is_same_v<decltype(key), std::string>) {
            key = member.key;
        } else {
            // Passing the key through Read lets integers and enums serve as keys: '2' arrives as a
            // number, while an enumerator's name arrives as text.
            Read(KeyAsValue(member), key, context);
        }
        Read(member.value, out[key], context);
    }
}

// A key must turn into a string or an integer. An enum key with the value 2 is written as '2',
// which KeyAsValue turns back into a number.
template <class T>
Value WriteMap(const T& in) {
    Value::Map members;
    for (const auto& [key, element] : in) {
        const Value name = ToValue(key);
        members.push_back({name.IsString() ? name.AsString() : std::to_string(name.AsInt()), ToValue(element)});
    }
    return members;
}

}  // namespace detail

// The order of the tests matters: bool must meet ReadPlain before the test for integers. ReadPlain
// takes non-const references, so an int can't slip into the float or bool overload. The call is
// qualified, so a new overload must be declared above this point to be found.
template <class T>
void Read(const Value& value, T& out, ReadContext& context) {
    if constexpr (requires { out.ReadFrom(value, context); }) {
        out.ReadFrom(value, context);
    } else if constexpr (HasFields<T>) {
        detail::ReadRecord(value, out, context);
    } else if constexpr (requires { detail::ReadPlain(value, out); }) {
        detail::ReadPlain(value, out);
    } else if constexpr (std::is_enum_v<T>) {
        detail::ReadEnum(value, out);
    } else if constexpr (std::is_integral_v<T>) {
        detail::ReadInteger(value, out);
    } else if constexpr (detail::kIsA<T, Ref>) {
        detail::ReadRef(value, out, context);
    } else if constexpr (detail::kIsA<T, std::optional>) {
        out.reset();
        // Starts from a fresh value, so fields missing from the input get their defaults and not
        // what the optional held before.
        if (!value.IsNull()) Read(value, *(out = typename T::value_type{}), context);
    } else if constexpr (detail::kIsA<T, std::shared_ptr>) {
        // Makes a new object instead of writing into the shared one, so other holders of the old
        // pointer see no change.
        out = value.IsNull() ? nullptr : std::make_shared<typename T::element_type>();
        if (out) Read(value, *out, context);
    } else if constexpr (detail::kIsA<T, std::vector>) {
        detail::ReadList(value, out, context);
    } else if constexpr (detail::kIsArray<T>) {
        if (value.AsList().size() != out.size()) value.Fail("expected a list of " + std::to_string(out.size()));
        // Elements are read in place, so a null entry leaves a number as it was.
        for (std::size_t i = 0; i < out.size(); ++i) Read(value.AsList()[i], out[i], context);
    } else {
        static_assert(detail::kIsMap<T>, "this type can't be read: give it FIELDS or a ReadFrom member");
        detail::ReadMap(value, out, context);
    }
}

template <class T>
Value ToValue(const T& in) {
    if constexpr (requires { in.ToValue(); }) {
        return in.ToValue();
    } else if constexpr (HasFields<T>) {
        Value::Map members;
        // VisitFields isn't const, hence the cast. The visitor takes its members by const
        // reference and changes none.
        ForEachField(const_cast<T&>(in), [&](const std::string& name, const auto& member) {
            members.push_back({name, ToValue(member)});
        });
        return members;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(in);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, Value>) {
        return Value(in);
    } else if constexpr (detail::kIsA<T, std::optional> || detail::kIsA<T, std::shared_ptr>) {
        return in ? ToValue(*in) : Value();
    } else if constexpr (detail::kIsA<T, std::vector> || detail::kIsArray<T>) {
        Value::List elements;
        for (const auto& element : in) elements.push_back(ToValue(element));
        return elements;
    } else if constexpr (detail::kIsMap<T>) {
        return detail::WriteMap(in);
    } else {
        return detail::WritePlain(in);
    }
}

// Types that match no branch, such as numbers and shared_ptr, are left alone. An empty Ref or one
// to something outside the template passes through CopyMap::Map as well.
template <class T>
void Repoint([[maybe_unused]] T& value, [[maybe_unused]] const CopyMap& copies) {
    if constexpr (requires { value.Repoint(copies); }) {
        value.Repoint(copies);
    } else if constexpr (detail::kIsA<T, Ref>) {
        value = T::FromHandle(copies.Map(value.GetHandle()));
    } else if constexpr (HasFields<T>) {
        value.VisitFields([&](auto&... members) { (Repoint(members, copies), ...); });
    } else if constexpr (detail::kIsA<T, std::optional>) {
        if (value) Repoint(*value, copies);
    } else if constexpr (detail::kIsA<T, std::vector> || detail::kIsArray<T>) {
        // Elements that aren't classes can hold no Ref. Skipping them also keeps vectors of bool
        // compiling, as the loop's reference can't bind to their entries.
        if constexpr (std::is_class_v<typename T::value_type>) {
            for (auto& element : value) Repoint(element, copies);
        }
    } else if constexpr (detail::kIsMap<T>) {
        // Map keys are const, so only the mapped values are repointed.
        for (auto& entry : value) Repoint(entry.second, copies);
    }
}

}  // namespace engine
