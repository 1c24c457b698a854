#pragma once

#include "localserver/database.h"
#include "localserver/dead_tokens.h"
#include "localserver/schema.h"

namespace localserver {

/// What a start does once for a file that an earlier server left, and at every start finds little or nothing of: the
/// looks of the nicknames, then the dead tokens. It goes in steps, each its own transaction, and the server answers
/// between them, so the file is sound for every route after each step and a kill at any point leaves one that the
/// next start finishes.
class Migration {
public:
    static constexpr int kPlayersPerStep = 5'000;

    /// Does the next step; false once nothing is left to do.
    bool Step(Database& database);
    /// What a step leaves to do without the file.
    void BetweenSteps() { tokens_.BetweenSteps(); }
    /// Notes the looks of the nicknames that the steps have not come to yet, so that a name is judged against them all.
    void NoteEveryNickname(Database& database);

private:
    PlayerId nicknamesNotedUpTo_ = 0;
    bool nicknamesNoted_ = false;
    DeadTokenSweep tokens_;
};

}  // namespace localserver
