#pragma once

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/screens/character/character_render_textures.h"

namespace game {

/// Shows a hero's live thumbnail. For source files only.
inline void ShowPortrait(RawImage& image, int characterId) {
    image.texture = CharacterRenderTextures::Instance().Thumbnail(characterId);
}

}  // namespace game
