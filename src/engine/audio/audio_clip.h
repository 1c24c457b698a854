#pragma once

#include <filesystem>

#include "engine/content/asset.h"

namespace engine {

/// A packed piece of music or an effect: "/audio/sfx/tap". docs/sound.md lists them. Only the `Speaker` opens its file.
class AudioClip : public Asset {
public:
    static constexpr const char* kPathPrefix = "/audio/";
    /// Under the packed content: a JSON map from each clip's path to its length.
    static constexpr const char* kIndexFile = "audio/clips.json";

    /// Where the clip of that content path lies in a folder of packed content.
    static std::filesystem::path FileOf(const std::filesystem::path& contentFolder, const std::string& path);

    /// In seconds.
    float length = 0;
    FIELDS(length)
};

}  // namespace engine
