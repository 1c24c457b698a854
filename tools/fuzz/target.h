#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localserver/local_server.h"

namespace fuzz {

/// One place where bytes from outside come into the game or its server.
class Target {
public:
    virtual ~Target() = default;

    /// Inputs that the reader accepts, to start mutating from.
    virtual std::vector<std::string> Seeds() = 0;
    /// Whether the reader accepted the input. It throws, or crashes, only for a fault of the reader's.
    virtual bool Feed(std::string_view input) = 0;
};

inline constexpr const char* kTargetNames[] = {"table", "save", "reply", "text", "request"};

/// `installation` tells where the packed tables are, their key, and a folder to write in.
std::unique_ptr<Target> MakeTarget(std::string_view name, const localserver::ServerOptions& installation);

}  // namespace fuzz
