/*
 * Passes reply text through TightenJson and ParseJson into an Envelope; a DataError yields an
 * empty one.
 */
#include "game/server/reply_reader.h"

#include "engine/net/loose_json.h"

namespace game {

Envelope ReadEnvelope(std::string_view text) {
    try {
        return engine::FromValue<Envelope>(engine::ParseJson(engine::TightenJson(text)));
    } catch (const engine::DataError&) {
        return {};
    }
}

}  // namespace game
