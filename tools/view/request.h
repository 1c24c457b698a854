#pragma once

#include "engine/math/vector.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace view {

extern const char* const kUsage;

struct Subject {
    std::string path;
    std::optional<engine::Vec3> position;
    float yaw = 0;
};

/// What the command line asks to be drawn.
struct Request {
    /// Throws, naming the argument, for one that it cannot read.
    static Request Parse(std::span<char* const> arguments);

    std::vector<Subject> subjects;
    std::string output = "view.png";
    engine::Vec2 size{1280, 720};
    std::optional<int> hour;
    std::optional<int> weather;
    int frames = 30;
    std::optional<engine::Vec3> camera;
    std::optional<engine::Vec3> look;
    std::optional<float> fieldOfView;
    float turn = 25;
    int columns = 0;
    bool lowQuality = false;
    std::vector<std::string> shown;
    std::vector<std::string> activated;
    std::string animation;
    std::string language;
    /// Where an `ImageCaptureTool` on the stage writes; empty for an ordinary picture.
    std::string thumbnails;
};

}  // namespace view
