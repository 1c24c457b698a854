/*
 * Turns enum values into names and back. The macros declare the enum and, beside it, an
 * `EnumDeclaration` overload that returns the enumerators' own source text. The templates find
 * that overload through the type of its argument, parse the text once for each enum and search the
 * result.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares an `enum class` whose names content files can use. Explicit values must be integer literals.
#define ENUM(Name, ...)                                            \
    enum class Name { __VA_ARGS__ };                               \
    [[maybe_unused]] constexpr const char* EnumDeclaration(Name) { \
        return #__VA_ARGS__;                                       \
    }

/// `ENUM` inside a class.
#define NESTED_ENUM(Name, ...)                                            \
    enum class Name { __VA_ARGS__ };                                      \
    [[maybe_unused]] friend constexpr const char* EnumDeclaration(Name) { \
        return #__VA_ARGS__;                                              \
    }

namespace engine {

// A plain enum with no `EnumDeclaration` to find is refused at compile time.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumDeclaration(value); };

struct Enumerator {
    std::string name;
    int value = 0;
};

std::vector<Enumerator> ParseEnumDeclaration(std::string_view declaration);

template <NamedEnum E>
const std::vector<Enumerator>& Enumerators() {
    // `E{}` only selects the overload, so zero need not be one of the enumerators.
    static const std::vector<Enumerator> all = ParseEnumDeclaration(EnumDeclaration(E{}));
    return all;
}

/// The enumerator's name, or its number when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
    // When two names share a value, the one declared first is returned.
    for (const Enumerator& entry : Enumerators<E>()) {
        if (entry.value == static_cast<int>(value)) return entry.name;
    }
    return std::to_string(static_cast<int>(value));
}

// The spelling must match exactly, case included. The number that `EnumName` gives for a nameless
// value does not parse back.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    for (const Enumerator& entry : Enumerators<E>()) {
        if (entry.name == name) return static_cast<E>(entry.value);
    }
    return std::nullopt;
}

}  // namespace engine
