#pragma once

namespace game {

/// Base of the three root records of the save file. Each names its key in the file as `Name`.
struct UserData {
    static constexpr int kVersion = 1;

    void UpdateVersion() { version = kVersion; }

    int version = kVersion;
};

}  // namespace game
