#pragma once

#include "engine/base/error.h"
#include "engine/data/json.h"
#include "fuzz/target.h"
#include "game/server/rt_records.h"

// What the targets share. Checksums and ciphers would turn away nearly every mutation, so most inputs are the text
// within, which the target wraps as a sender would. The first byte says what the rest is.

namespace fuzz {

std::unique_ptr<Target> MakeTableTarget(const localserver::ServerOptions& installation);
std::unique_ptr<Target> MakeSaveTarget(const localserver::ServerOptions& installation);
std::unique_ptr<Target> MakeReplyTarget();
std::unique_ptr<Target> MakeTextTarget();
std::unique_ptr<Target> MakeRequestTarget(const localserver::ServerOptions& installation);

inline std::string Tagged(std::size_t tag, std::string_view rest) {
    return static_cast<char>(tag) + std::string(rest);
}

/// Takes the first byte off, as a number below `count`.
inline std::size_t TakeTag(std::string_view& input, std::size_t count) {
    if (input.empty()) return 0;
    const auto tag = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    return tag % count;
}

inline void Expect(bool holds, const char* promise) {
    if (!holds) throw std::logic_error(std::string("broken promise: ") + promise);
}

/// Gives every member a value and every list an element, so that a seed shows all of a record's keys.
template <class T>
void Populate(T& member) {
    if constexpr (engine::HasFields<T>) {
        engine::ForEachField(member, [](const std::string&, auto& field) { Populate(field); });
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        member = static_cast<T>(1);
    } else if constexpr (std::is_same_v<T, std::string>) {
        member = "Dusk";
    } else if constexpr (std::is_same_v<T, game::SaveBytes>) {
        member.bytes = "Dusk";
    } else if constexpr (requires { typename T::element_type; }) {
        Populate(*(member = std::make_shared<typename T::element_type>()));
    } else if constexpr (requires { typename T::mapped_type; }) {
        Populate(member[{}]);
    } else if constexpr (requires { member.emplace_back(); }) {
        Populate(member.emplace_back());
    } else if constexpr (requires { member.has_value(), member.emplace(); }) {
        Populate(member.emplace());
    }
}

template <class Record>
engine::Value Sample() {
    Record record;
    Populate(record);
    return engine::ToValue(record);
}

}  // namespace fuzz
