#pragma once

#include "engine/content/asset.h"

namespace engine {

class Picture;

/// A picture by its content path: an SVG file under content/, "/emblems/<name>" or "/Flags/<nation name>".
/// The file is read when the picture is first needed.
class Sprite : public Asset {
public:
    /// Where packing puts the pictures within the packed content, each at its path.
    static constexpr const char* kFolder = "pictures";

    /// Takes the path with or without its first slash. Empty when there is no such picture.
    static Ref<Sprite> Find(const std::string& path);

    /// In canvas units.
    Vec2 Size();
    Picture& GetPicture();

private:
    std::shared_ptr<Picture> picture_;
};

}  // namespace engine
