#pragma once

#include <type_traits>

#include "engine/data/fields.h"
#include "game/gamedata/enum_data.h"

namespace game {

[[noreturn]] void ThrowAbsentNumber();

/// A number field of a table row. It reads as its number wherever one is wanted, and throws a `DataError` when the row
/// has none. As a condition it says whether there is a number, not whether that is zero; an absent one equals nothing.
template <class T>
class Nullable {
public:
    using Number = T;

    Nullable() = default;
    Nullable(T value) : value_(value), hasValue_(true) {}

    bool has_value() const { return hasValue_; }
    explicit operator bool() const { return hasValue_; }

    T value() const {
        if (!hasValue_) ThrowAbsentNumber();
        return value_;
    }
    operator T() const { return value(); }
    T value_or(T fallback) const { return hasValue_ ? value_ : fallback; }

    template <class U>
        requires(std::is_same_v<T, U> || (std::is_arithmetic_v<T> && std::is_arithmetic_v<U>))
    bool operator==(U other) const {
        using Common = std::common_type_t<T, U>;
        return hasValue_ && static_cast<Common>(value_) == static_cast<Common>(other);
    }
    bool operator==(const Nullable& other) const { return other.hasValue_ && *this == other.value_; }

    void ReadFrom(const engine::Value& value, engine::ReadContext& context) {
        *this = value.IsNull() ? Nullable() : Nullable(engine::FromValue<T>(value, context));
    }
    engine::Value ToValue() const { return hasValue_ ? engine::ToValue(value_) : engine::Value(); }

private:
    T value_{};
    bool hasValue_ = false;
};

/// A field that names a stat or, from 1000 up, an attribute. Written by name, `Magic` is the attribute.
class StatOrAttr : public Nullable<int> {
public:
    using Nullable::Nullable;
    using Nullable::operator==;

    bool IsStat() const { return has_value() && !IsAttr(); }
    bool IsAttr() const { return value_or(0) >= static_cast<int>(EnumDataBattleAttr::None); }
    EnumDataStat Stat() const { return static_cast<EnumDataStat>(value()); }
    EnumDataBattleAttr Attr() const { return static_cast<EnumDataBattleAttr>(value()); }

    bool operator==(EnumDataStat stat) const { return *this == static_cast<int>(stat); }
    bool operator==(EnumDataBattleAttr attr) const { return *this == static_cast<int>(attr); }

    void ReadFrom(const engine::Value& value, engine::ReadContext& context);
};

/// What a dialogue's menu button does: one of `EnumDataDialogMenuValue`, or else the id of the next dialogue row.
class DialogMenuValue : public Nullable<int> {
public:
    using Nullable::Nullable;
    using Nullable::operator==;

    bool operator==(EnumDataDialogMenuValue action) const { return *this == static_cast<int>(action); }

    void ReadFrom(const engine::Value& value, engine::ReadContext& context);
};

}  // namespace game
