#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "localserver/database.h"
#include "localserver/schema.h"

namespace localserver {

/// Deletes the tokens that sign no one in: those of deleted players and the millions that an earlier server kept, with
/// their receipts. It goes in steps, each its own transaction, while the server answers between them: every step but
/// the last reads or writes at most `rowsPerStep` tokens, and each reads its part of the file in the order in which
/// it lies there.
///
/// Between steps the file is sound for every route: a token without a player signs no one in, and the copy of the
/// live tokens that takes the table's place is kept up with every change by triggers in the file. So a kill at any
/// point leaves a file that the next start finishes, from the start of the copy.
class DeadTokenSweep {
public:
    static constexpr std::int64_t kRowsPerStep = 20'000;
    /// Up to this many are deleted where they stand, in one step.
    static constexpr std::int64_t kFewDeadTokens = 10'000;

    explicit DeadTokenSweep(std::int64_t rowsPerStep = kRowsPerStep) : rowsPerStep_(rowsPerStep) {}

    /// Does the next step; false once nothing is left to do.
    bool Step(Database& database);
    /// What a step leaves to do without the file, and so without holding up the routes: the sort of the live tokens.
    void BetweenSteps();

private:
    enum class Stage { Look, Read, Sort, Copy, Swap, Done };

    void Begin(Database& database);
    void Read(Database& database);
    void Copy(Database& database);
    void Swap(Database& database);

    std::int64_t rowsPerStep_;
    Stage stage_ = Stage::Look;
    std::int64_t readAfter_ = 0;
    /// The live tokens as they were read, with their players; those ended since are not copied.
    std::vector<std::pair<std::string, PlayerId>> live_;
    std::size_t copied_ = 0;
};

/// Every step of a sweep, one after the other.
void DeleteDeadTokens(Database& database);

}  // namespace localserver
