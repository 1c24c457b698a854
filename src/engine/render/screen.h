#pragma once

#include <string>

namespace engine {

/// The settings of the picture, which the renderer and the window follow. They can be set and read with neither.
class Screen {
public:
    static constexpr int kLowQuality = 0;
    static constexpr int kHighQuality = 2;
    static constexpr float kLowScatterShare = 0.5f;

    static Screen& Get();

    /// Of the window, in pixels.
    int Width() const;
    int Height() const;

    /// The world is drawn this many pixels high, in the window's shape, and stretched to fill it. The interface always
    /// has the window's own pixels. 0, or the window's height or more, follows the window however it is resized.
    void SetRenderHeight(int height) { renderHeight_ = height < Height() ? height : 0; }
    /// The size of the world's picture over that of the window: at most 1.
    float RenderScale() const;

    /// Of the scattered copies in models, such as grass, flowers and far trees, the share that is made: the lowest
    /// level keeps fewer, since a software rasteriser pays for every triangle.
    float ScatterShare() const { return qualityLevel <= kLowQuality ? kLowScatterShare : 1.0f; }
    /// Whether meshes cast their shadows on the ground. Above the lowest level only, for the same reason.
    bool HasShadows() const { return qualityLevel > kLowQuality; }

    /// `kHighQuality` smooths the edges of meshes.
    int qualityLevel = kHighQuality;
    /// 0 or less sets no limit.
    int targetFrameRate = 60;
    bool keepAwake = false;
    bool cursorVisible = true;
    /// Empty while nothing draws.
    std::string graphicsDeviceName;

private:
    int renderHeight_ = 0;
};

}  // namespace engine
