#pragma once

#include <string>
#include <vector>

#include "engine/data/value.h"
#include "pack/sound/recipe.h"

namespace pack::sound {

struct SheetEntry {
    std::string name;  ///< Empty for a score, which is named by its file.
    engine::SourceLocation location;
    std::string source;  ///< All the text that the recipe was made from: the same source gives the same sound.
    Recipe recipe;
};

/// Reads a file of content/audio: one score, or a bank of `sounds`. Throws a `DataError`.
std::vector<SheetEntry> ReadSheet(const engine::Value& sheet);

}  // namespace pack::sound
