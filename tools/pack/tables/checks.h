#pragma once

#include "pack/tables/table_sources.h"
#include "pack/tables/text_sources.h"

// What the game takes on trust when it reads a table. Whatever is wrong becomes a fault of the job.

namespace pack {

/// The fields that must be filled in, the rows that must exist, and every id that points at another row.
void CheckRows(Job& job, const TableSources& tables);

/// The text keys in the tables, and those of every `TextLocalize` in the documents.
void CheckTextKeys(Job& job, const TableSources& tables, const TextSources& texts);

/// A template, a picture and a piece of music for every row that needs one.
void CheckAssetTables(Job& job, const TableSources& tables);

}  // namespace pack
