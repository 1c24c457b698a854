#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json.h"
#include "game/server/rt_records.h"

// Reading what a server sends. Nothing here throws, whatever the text.

namespace game {

/// What the reply of every route is wrapped in.
struct Envelope {
    std::optional<RTErrorCode> errorCode;
    std::optional<RTUserLoginTokenData> tokenData;
    engine::Value responseData;
    FIELDS(errorCode, tokenData, responseData)
};

/// Without an error code when the text is no reply of our server's.
Envelope ReadEnvelope(std::string_view text);

/// Nothing unless the JSON is a route's whole result.
template <class Record>
std::optional<Record> ReadResult(const std::optional<std::string>& json) {
    try {
        const engine::Value value = engine::ParseJson(json.value_or("null"));
        if constexpr (requires(Record record) { record.playerData; }) {
            if (!value.At("playerData").IsMap()) return std::nullopt;
        }
        return value.IsMap() ? std::optional(engine::FromValue<Record>(value)) : std::nullopt;
    } catch (const engine::DataError&) {
        return std::nullopt;
    }
}

}  // namespace game
