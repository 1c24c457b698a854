/*
 * Finds pictures among the packed content by path, and reads each file only when its size or its
 * drawing is first asked for. The factory merely checks that the file exists, so a failure to read
 * it shows up later, as an error from `GetPicture`.
 */
#include "engine/ui/sprite.h"

#include "engine/base/files.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/ui/picture/picture.h"

namespace engine {
namespace {

std::filesystem::path FileOf(const std::string& path) {
    return App().GetContent().Folder() / (Sprite::kFolder + path);
}

std::unique_ptr<Asset> MakeSprite(const std::string& path) {
    // A flag's name comes from a table, so it must not lead out of the folder.
    std::error_code ignored;
    // With the error code, a path that the file system can't examine counts as no picture instead
    // of throwing.
    const bool exists = path.find("..") == path.npos && std::filesystem::is_regular_file(FileOf(path), ignored);
    return exists ? std::make_unique<Sprite>() : nullptr;
}

const AssetFactory kFactory("/", MakeSprite);

}  // namespace

REGISTER_TYPE(Sprite, Asset)

Ref<Sprite> Sprite::Find(const std::string& path) {
    return App().GetContent().TryLoad<Sprite>(path.starts_with('/') ? path : "/" + path);
}

Vec2 Sprite::Size() {
    return {GetPicture().Width(), GetPicture().Height()};
}

Picture& Sprite::GetPicture() {
    if (!picture_) {
        auto file = ReadWholeFile(FileOf(Path()));
        if (!file) throw Error("can't read the picture " + Path() + ": pack the content again");
        picture_ = std::make_shared<Picture>(std::move(*file));
    }
    return *picture_;
}

}  // namespace engine
