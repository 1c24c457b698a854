/*
 * Makes audio clips that carry only a length, taken from an index in the content folder, without
 * opening the sound files.
 */
#include "engine/audio/audio_clip.h"

#include "engine/base/files.h"
#include "engine/content/content.h"
#include "engine/data/json.h"
#include "engine/scene/application.h"

namespace engine {
namespace {

struct ClipIndex {
    // Without an index file there are no lengths, so `MakeClip` returns null for every path.
    Value lengths = ParseJson(ReadWholeFile(App().GetContent().Folder() / AudioClip::kIndexFile).value_or("{}"));
};

std::unique_ptr<Asset> MakeClip(const std::string& path) {
    const Value* length = App().Service<ClipIndex>().lengths.Find(path);
    if (!length) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->length = length->AsFloat();
    return clip;
}

const AssetFactory kClipFactory(AudioClip::kPathPrefix, MakeClip);

}  // namespace

REGISTER_TYPE(AudioClip, Asset)

std::filesystem::path AudioClip::FileOf(const std::filesystem::path& contentFolder, const std::string& path) {
    // The leading slash must go, since joining an absolute path would discard the folder:
    // "/audio/sfx/click" becomes "audio/sfx/click.ogg" within it.
    return contentFolder / (path.substr(1) + ".ogg");
}

}  // namespace engine
