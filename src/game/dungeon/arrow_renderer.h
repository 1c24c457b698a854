#pragma once

#include "game/core/engine.h"

namespace engine {
class MeshRenderer;
}

namespace game {

/// The aiming arrow: a chain of segments that crawls along a circular arc, with a head at its end.
class ArrowRenderer : public Component {
public:
    void SetPositions(Vec3 from, Vec3 to);

    /// Of the arc above the straight line.
    float height = 0.5f;
    float segmentLength = 0.5f;
    /// The room that the segments leave for the head.
    float fadeDistance = 0.35f;
    /// Segments a second.
    float speed = 1;
    Ref<Object> arrowTemplate;
    Ref<Object> segmentTemplate;
    FIELDS(height, segmentLength, fadeDistance, speed, arrowTemplate, segmentTemplate)

    Vec3 start;
    Vec3 end;
    Vec3 upwards = Vec3::Up();
    Ref<Transform> arrow;
    /// Only grows; those beyond the arc are inactive.
    std::vector<Ref<Transform>> segments;
    std::vector<Ref<MeshRenderer>> renderers;

private:
    void OnUpdate() override { UpdateSegments(); }
    void UpdateSegments();
    void CheckSegments(std::size_t count);
};

}  // namespace game
