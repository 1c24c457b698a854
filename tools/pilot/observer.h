#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/core/engine.h"
#include "game/ui/ui_popup.h"

namespace pilot {

struct RunResult {
    bool won = false;
    int floor = 0;
    double seconds = 0;
};

struct BattleResult {
    int floor = 0;
    /// Its row in the table of spots.
    int spot = 0;
    double seconds = 0;
    /// What `PartyHealth` was at its end: 0 for a lost battle.
    float health = 0;
};

/// Watches a play and keeps its record. It changes nothing in the game.
class Observer {
public:
    /// So long without progress is a stall.
    static constexpr double kStallSeconds = 120;

    /// After every frame.
    void Look();
    bool IsStalled() const;
    /// Counts a stall from now: nobody has been trying to make progress.
    void ForgiveStall();
    /// The state stack and the top popup, to tell where a play stopped.
    static std::string Whereabouts();

    /// Called with the name of a dungeon state or a popup, when that is first fully shown.
    std::function<void(const std::string&)> onFirstSight;

    std::vector<RunResult> runs;
    int battles = 0;
    int battlesWon = 0;
    /// How often the party has gone on to another spot, of this run or a new one.
    int steps = 0;
    int floor = 0;
    std::set<std::string> states;
    std::set<std::string> popups;
    std::set<int> cards;
    std::set<int> monsters;
    std::vector<BattleResult> battleResults;

private:
    void LookAtPopups();
    void LookAtState();
    void LookAtRun();
    void LookAtBattle();
    void LookForProgress();
    void LookForLeftPopups();
    void LookForANewFlow();

    std::string state_;
    double stateSince_ = 0;
    std::set<std::string> sighted_;
    std::optional<std::pair<int, int>> spot_;
    bool wasDecided_ = false;
    std::optional<double> battleSince_;
    bool wasEnding_ = false;
    bool isWon_ = false;
    double runSince_ = 0;
    std::vector<int> progress_;
    double progressAt_ = 0;
    /// How often a flow has begun to take the world apart or to build it: a run, or the title room, lasts one era.
    int era_ = 0;
    /// The name of the state at the bottom of the stack, which only a flow replaces.
    std::string bottom_;
    bool wasTakingApart_ = false;
    /// The popups that are open, each with the era in which it was first seen open.
    std::vector<std::pair<game::Ref<game::UIPopup>, int>> openPopups_;
};

}  // namespace pilot
