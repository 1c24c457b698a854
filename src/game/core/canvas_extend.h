#pragma once

#include "game/core/engine.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

/// Converts between a camera's spaces and the world positions of a screen canvas's children. A canvas that stands in
/// the world gives the zero vector.
class CanvasExtend {
public:
    static Vec3 CalculatePositionFromTransformToRectTransform(Ref<Canvas> canvas, Vec3 position, Ref<Camera> camera);
    static Vec3 CalculatePositionFromMouseToRectTransform(Ref<Canvas> canvas, Ref<Camera> camera);
    static Vec3 CalculatePositionFromRectTransformToTransform(Ref<Canvas> canvas, Vec3 position, Ref<Camera> camera);
};

}  // namespace game
