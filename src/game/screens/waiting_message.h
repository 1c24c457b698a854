#pragma once

#include <string>

namespace game {

/// Shows the alert box without buttons while a request is under way. Nothing can close it but `EndWaiting`.
void BeginWaiting(std::string message);
void EndWaiting();
/// Turns the message into a notice that the player dismisses.
void EndWaitingWithNotice(std::string message);

}  // namespace game
