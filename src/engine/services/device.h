#pragma once

#include <string>
#include <vector>

#include "engine/services/system_language.h"

namespace engine {

/// Facts about the machine, as `App().Service<Device>()`. An application with a fixed step is cut off from the real
/// one: it speaks English and launches no browser, until a test or a tool says otherwise.
class Device {
public:
    Device();

    /// Made on first use and kept in the data folder, apart from the save. The setting `deviceId` overrides it.
    const std::string& UniqueId();
    /// False when the data folder would not keep the id, which the next start would then make afresh.
    bool IsUniqueIdKept();

    /// Opens an http, https or market address in the player's browser; refuses and logs anything else.
    bool OpenUrl(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    SystemLanguage systemLanguage = SystemLanguage::English;
    /// Set by the host once it can draw.
    std::string gpuName;
    /// Read by the host.
    bool keepAwake = false;

private:
    std::string uniqueId_;
    bool isUniqueIdKept_ = true;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
