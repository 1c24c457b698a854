/*
 * Finishes the nickname notes in bounded batches before handing over to the token sweep, with a
 * cursor and a flag in the object carrying progress from one call to the next.
 */
#include "localserver/migration.h"

#include "localserver/accounts.h"

namespace localserver {

bool Migration::Step(Database& database) {
    // The nicknames come first, since a nickname request waits for them.
    if (!nicknamesNoted_) {
        Transaction transaction(database);
        // The call reports whether rows remain, so even an empty table takes one step.
        nicknamesNoted_ = !NoteNicknameSkeletons(database, nicknamesNotedUpTo_, kPlayersPerStep);
        transaction.Commit();
        return true;
    }
    return tokens_.Step(database);
}

void Migration::NoteEveryNickname(Database& database) {
    while (!nicknamesNoted_) {
        Transaction transaction(database);
        const bool more = NoteNicknameSkeletons(database, nicknamesNotedUpTo_, kPlayersPerStep);
        transaction.Commit();
        nicknamesNoted_ = !more;
    }
}

}  // namespace localserver
