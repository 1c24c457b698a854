#pragma once

namespace game {

inline constexpr const char* kLogoScene = "Logo";
inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kWorldScene = "Brimholt";
inline constexpr const char* kBenchScene = "Bench";
/// The setting that names a scene to start in, in place of the logo.
inline constexpr const char* kFirstSceneSetting = "firstScene";

/// Starts the game in the running application: the logo, then the title, then the world.
void Boot();

}  // namespace game
