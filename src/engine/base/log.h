#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Silent };

/// Lines below `level` are dropped. The default is `Warning`.
void SetLogLevel(LogLevel level);

/// Writes one line to standard error. Safe on any thread. Never pass a password, a key or a token.
void Log(LogLevel level, std::string_view message);

inline void LogInfo(std::string_view message) {
    Log(LogLevel::Info, message);
}
inline void LogWarning(std::string_view message) {
    Log(LogLevel::Warning, message);
}

/// For failures the game expects and survives, such as a full disk. A fault of ours is thrown instead.
inline void LogError(std::string_view message) {
    Log(LogLevel::Error, message);
}

}  // namespace engine
