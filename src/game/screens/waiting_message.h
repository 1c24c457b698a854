#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

/// Shows the alert box without buttons while a request is under way. Nothing can close it but `EndWaiting`, or a
/// notice that takes its place.
void BeginWaiting(std::string message);
void EndWaiting();

/// Asks before a deal that the server settles when it can be reached. On yes either `onServer` runs, behind a waiting
/// message that it must end, or `onOffline`. The buttons and the waiting message are text keys.
void AskForDeal(std::string question, std::string_view yesKey, std::string_view waitKey, std::function<void()> onServer,
                std::function<void()> onOffline);

}  // namespace game
