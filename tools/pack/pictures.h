#pragma once

#include "pack/pack.h"

namespace pack {

/// Puts every picture where `engine::Sprite` looks for it: the emblems, the nations' flags and the SVG files of
/// content/.
void PackPictures(Job& job);

}  // namespace pack
