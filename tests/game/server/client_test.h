#pragma once

#include "game/gamedata/game_data_manager.h"
#include "game/server/rest_api.h"
#include "support/test_server.h"

namespace game {

/// A game that has got as far as the title's server check.
class ClientTest : public ServerTest {
protected:
    template <class Record>
    struct Reply {
        RTErrorCode code;
        std::optional<Record> record;
    };

    static RestAPI& Api() { return RestAPI::Instance(); }

    /// Nothing when the callback never comes.
    template <class T>
    static std::optional<T> Await(const Completion<T>& completion) {
        return RunUntil([&] { return completion.IsDone(); }) ? std::optional(completion.Result()) : std::nullopt;
    }

    static void Prepare() {
        EXPECT_EQ(GameDataManager::Instance().LoadLocalLanguageData().error, "");
        Api().Init(GameDataManager::Instance().systemAssetData);
    }

    static RTErrorCode Connect() {
        Prepare();
        const Completion<Reply<RTCheckServerResultData>> checked;
        Api().CheckServer(checked.Callback());
        return Await(checked).value().code;
    }
};

}  // namespace game
