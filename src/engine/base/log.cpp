/*
 * Filters messages by a process-wide threshold and writes the rest to standard error.
 */
#include "engine/base/log.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdio>

namespace engine {
namespace {

// Atomic because any thread may log while another sets the level.
std::atomic<LogLevel> threshold = LogLevel::Warning;

}  // namespace

void SetLogLevel(LogLevel level) {
    threshold = level;
}

void Log(LogLevel level, std::string_view message) {
    if (level < threshold) return;
    const char* label = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    const std::string line = fmt::format("{}: {}\n", label, message);
    // The line goes out in one call, so that lines from different threads do not mix.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace engine
