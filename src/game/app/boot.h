#pragma once

namespace game {

inline constexpr const char* kLogoScene = "Logo";
inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kWorldScene = "Brimholt";

/// Starts the game in the running application: the logo, then the title, then the world.
void Boot();

}  // namespace game
