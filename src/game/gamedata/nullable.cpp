/*
 * Lets a number field be written as an enum name: strings are looked up by name, anything else,
 * null included, goes to the base reader.
 */
#include "game/gamedata/nullable.h"

namespace game {

using engine::FromValue;
using engine::Value;

void ThrowAbsentNumber() {
    throw engine::DataError({}, "a table row has null where a number is needed");
}

void StatOrAttr::ReadFrom(const Value& value, engine::ReadContext& context) {
    if (!value.IsString()) return Nullable::ReadFrom(value, context);
    // Tried before the stat, so a name in both enums becomes the attribute.
    const auto attr = engine::ParseEnum<EnumDataBattleAttr>(value.AsString());
    *this = attr ? static_cast<int>(*attr) : static_cast<int>(FromValue<EnumDataStat>(value));
}

void DialogMenuValue::ReadFrom(const Value& value, engine::ReadContext& context) {
    if (!value.IsString()) return Nullable::ReadFrom(value, context);
    *this = static_cast<int>(FromValue<EnumDataDialogMenuValue>(value));
}

}  // namespace game
