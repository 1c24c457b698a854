#include "game/dungeon/arrow_renderer.h"

#include "engine/render/mesh_renderer.h"

namespace game {
namespace {

/// Whole when at least `width` from both ends.
float GetAlpha(float fromStart, float toEnd, float width) {
    return Clamp01(Clamp01(fromStart / width) + Clamp01(toEnd / width) - 1);
}

/// Puts a piece on the arc with its top pointing away from the centre.
void Place(Transform& piece, Vec3 point, Vec3 centre) {
    const Vec3 outwards = point - centre;
    piece.SetLocalPosition(point);
    piece.SetLocalRotation(Quat::Euler(std::atan2(outwards.z, outwards.y) * kRadiansToDegrees, 0, 0));
}

}  // namespace

REGISTER_TYPE(ArrowRenderer, Component)

void ArrowRenderer::SetPositions(Vec3 from, Vec3 to) {
    start = from;
    end = to;
    UpdateSegments();
}

// In the arrow's own space the chord runs along z from the origin, and the arc bulges along y.
void ArrowRenderer::UpdateSegments() {
    const float length = Distance(start, end);
    const float radius = height / 2 + length * length / (8 * height);
    const Vec3 centre{0, height - radius, length / 2};
    const auto pointAt = [&](float degrees) { return centre + Quat::Euler(degrees, 0, 0) * -centre; };

    const float arcLength = radius * 2 * std::acos((radius - height) / radius);
    const std::size_t count = static_cast<std::size_t>(arcLength / segmentLength) + 1;
    CheckSegments(count);

    const float step = segmentLength / radius * kRadiansToDegrees;
    const float crawl = step * static_cast<float>(std::fmod(Time::Elapsed() * speed, 1.0));
    const float fadeWidth = pointAt(step / 2).z;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 point = pointAt(crawl + step * static_cast<float>(i));
        Place(*segments[i], point, centre);
        if (renderers[i])
            renderers[i]->material.color.a = GetAlpha(point.z, length - fadeDistance - point.z, fadeWidth);
    }

    if (!arrow) arrow = Instantiate(arrowTemplate, GetTransform())->GetTransform();
    Place(*arrow, {0, 0, length}, centre);
    GetTransform()->SetPosition(start);
    GetTransform()->LookAt(end, upwards);
}

void ArrowRenderer::CheckSegments(std::size_t count) {
    while (segments.size() < count) {
        const Ref<Object> segment = Instantiate(segmentTemplate, GetTransform());
        segments.push_back(segment->GetTransform());
        renderers.push_back(segment->GetComponentInChildren<MeshRenderer>());
    }
    for (std::size_t i = 0; i < segments.size(); ++i) segments[i]->GetObject()->SetActive(i < count);
}

}  // namespace game
