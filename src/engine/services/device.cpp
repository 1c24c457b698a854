#include "engine/services/device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "engine/storage/files.h"
#include "engine/storage/save_file.h"

namespace engine {
namespace {

constexpr std::size_t kUniqueIdSize = 16;
constexpr std::string_view kOpenableSchemes[] = {"http://", "https://", "market://"};

SystemLanguage LanguageOfEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* locale = std::getenv(variable); locale && *locale) return LanguageFromLocale(locale);
    }
    return SystemLanguage::Unknown;
}

/// A seeded play must end in the same save every time, and the save holds this id.
std::string NewUniqueId() {
    const auto& seed = App().Options().seed;
    return ToHex(seed ? Sha256(std::to_string(*seed)).substr(0, kUniqueIdSize) : SecureRandomBytes(kUniqueIdSize));
}

/// Empty when the id is new and the folder would not keep it. The disk that refuses the save file refuses this too.
std::string StoredUniqueId(bool& isKept) {
    const std::filesystem::path file = App().Options().dataFolder / "device.id";
    if (auto stored = ReadWholeFile(file); stored && !stored->empty()) return *stored;
    std::string id = NewUniqueId();
    try {
        if (const int refusal = App().Service<SaveWatch>().refusal) {
            throw StorageError("cannot write " + file.string() + ": " + std::generic_category().message(refusal));
        }
        ReplaceFile(file, id, FileAccess::OwnerOnly);
    } catch (const StorageError& error) {
        LogError(error.what());
        isKept = false;
    }
    return id;
}

bool IsOpenable(std::string_view url) {
    return std::ranges::any_of(kOpenableSchemes, [url](auto scheme) { return url.starts_with(scheme); }) &&
           std::ranges::none_of(url, [](unsigned char character) { return character <= ' '; });
}

bool LaunchBrowser(std::string url) {
    std::string program = "xdg-open";
    char* const arguments[] = {program.data(), url.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        LogWarning("no browser could be started for " + url);
        return false;
    }
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace

Device::Device() {
    if (!App().IsDeterministic()) systemLanguage = LanguageOfEnvironment();
}

const std::string& Device::UniqueId() {
    if (uniqueId_.empty()) {
        const Value* setting = App().Options().settings.Find("deviceId");
        uniqueId_ = setting ? setting->AsString() : StoredUniqueId(isUniqueIdKept_);
    }
    return uniqueId_;
}

bool Device::IsUniqueIdKept() {
    UniqueId();
    return isUniqueIdKept_;
}

bool Device::OpenUrl(const std::string& url) {
    if (!IsOpenable(url)) {
        LogWarning("refused to open an address that is not http, https or market");
        return false;
    }
    openedUrls_.push_back(url);
    return App().IsDeterministic() || LaunchBrowser(url);
}

}  // namespace engine
