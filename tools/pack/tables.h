#pragma once

#include "pack/pack.h"

namespace pack {

/// Checks content/tables and content/texts, against each other and against the documents, and writes the enciphered
/// copies that the game ships and the local server serves. docs/tables.md tells the formats.
void PackTables(Job& job);

}  // namespace pack
