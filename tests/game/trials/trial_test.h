#pragma once

#include <map>

#include "engine/base/files.h"
#include "engine/storage/files.h"
#include "faulty_line.h"
#include "game/app/boot.h"
#include "game/app/launch_options.h"
#include "pilot/player.h"
#include "support/meta_test.h"

namespace game {

/// The whole game from its logo, on a machine that can be put back as it was at any moment, its server included.
class TrialTest : public MetaTest {
public:
    static constexpr int kWoodenBox = 1, kArmoryBox = 2;

    /// What a kill leaves behind.
    struct Disk {
        std::map<std::filesystem::path, std::string> files;
        Ticks time = 0;
    };

    ~TrialTest() override { Shutdown(); }

    /// A veteran whose diamonds and boxes the server will learn of at the first start online.
    Disk WealthyVeteran(const std::vector<int>& boughtBoxes = {}) {
        SaveVeteran([&](UserDataPlayer& player) {
            player.diamondPoint = player.offlineHistory.diamondHistory = 5000;
            player.hasChestBoxes = player.offlineHistory.addChestBoxHistory = {kWoodenBox};
            player.buyChestBoxes = player.offlineHistory.addBuyChestBoxHistory = boughtBoxes;
        });
        return Snapshot();
    }

    Disk Snapshot() const {
        Disk disk{.time = Time::UtcNow()};
        for (const auto& file : std::filesystem::recursive_directory_iterator(dataFolder.Path())) {
            if (file.is_regular_file() && IsPlayersOwn(file)) disk.files[file] = ReadWholeFile(file).value();
        }
        return disk;
    }

    /// Kills the game and starts it again at its logo, a moment after the disk was left (or as long after as asked). No
    /// frame is run.
    void SwitchOn(const Disk& disk, Link link, Ticks later = kTicksPerSecond) {
        Shutdown();
        Restore(disk);
        options.startTicks = disk.time + later;
        if (link == Link::Online) {
            auto serverOptions = localserver::ServerOptions::For(options, dataFolder.Path() / "server");
            serverOptions.ledger = ledger;
            ownServer_.emplace(std::move(serverOptions));
            UseServer(options, line.Address());
            Restart();
        } else {
            RestartOffline();
        }
        game::Boot();
    }

    /// Someone else who talks to the server that the game is switched on with.
    ServerClient OwnServersClient() {
        return {[this](const localserver::Request& request) { return ownServer_->Answer(request); }, options};
    }

    /// Where the server keeps its ledger, if it should.
    std::optional<std::filesystem::path> ledger;

    static Ref<pilot::Player> JoinPilot(std::uint64_t seed = 1) {
        return pilot::Player::Join(pilot::Policy::careful, seed);
    }
    /// From then on the records are those that the start has settled on with the server.
    static bool IsInWorld() { return DungeonManager::IsInstance(); }
    static bool IsIn(State state) { return IsInWorld() && Dungeon().state() == state; }

    static std::vector<int> Sorted(std::vector<int> ids) {
        std::ranges::sort(ids);
        return ids;
    }

private:
    std::optional<localserver::LocalServer> ownServer_;

public:
    FaultyLine line{[this](const localserver::Request& request) { return ownServer_->Answer(request); }};

private:
    /// The cached tables stay as they are, and the database makes its shared memory anew.
    static bool IsPlayersOwn(const std::filesystem::path& file) {
        return file.parent_path().filename() != "GameData" && file.extension() != ".db-shm";
    }

    void Restore(const Disk& disk) {
        ownServer_.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder.Path())) {
            if (entry.path().filename() != "GameData") std::filesystem::remove_all(entry);
        }
        for (const auto& [file, bytes] : disk.files) ReplaceFile(file, bytes);
    }
};

}  // namespace game
