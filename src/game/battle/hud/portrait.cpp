/*
 * Assigns the texture held by the shared CharacterRenderTextures instance, leaving the image's
 * colour as it is.
 */
#include "game/battle/hud/portrait.h"

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/screens/character/character_render_textures.h"

namespace game {

void ShowPortrait(RawImage& image, int characterId) {
    image.texture = CharacterRenderTextures::Instance().Thumbnail(characterId);
}

}  // namespace game
