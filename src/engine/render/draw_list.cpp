#include "engine/render/draw_list.h"

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"

#include <array>

namespace engine {

void DrawList::Reset(const Camera* camera, Vec2 targetSize) {
    const Quat rotation = camera ? camera->GetTransform()->Rotation() : Quat{};
    camera_ = camera;
    targetSize_ = targetSize;
    eye_ = camera ? camera->GetTransform()->Position() : Vec3{};
    right_ = rotation * Vec3::Right();
    up_ = rotation * Vec3::Up();
    forward_ = rotation * Vec3::Forward();
    meshes_.clear();
    shadows_.clear();
    runs_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::AddMesh(std::shared_ptr<const Mesh> mesh, const Mat4& transform, const Material& material) {
    if (mesh && !mesh->indices.empty() && material.color.a > 0.0f)
        meshes_.push_back({std::move(mesh), transform, material});
}

void DrawList::AddShadow(std::shared_ptr<const Mesh> mesh, const Mat4& transform, float planeHeight) {
    if (mesh && !mesh->indices.empty()) shadows_.push_back({std::move(mesh), transform, {.planeHeight = planeHeight}});
}

void DrawList::AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                            std::span<const std::uint32_t> indices) {
    ExtendRun(state, indices.size());
    for (const std::uint32_t index : indices) indices_.push_back(vertices_.size() + index);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void DrawList::AddQuads(const DrawState& state, std::span<const DrawVertex> vertices) {
    const std::size_t quadCount = vertices.size() / 4;
    ExtendRun(state, quadCount * 6);
    for (std::size_t quad = 0; quad < quadCount; ++quad) {
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(vertices_.size() + quad * 4 + corner);
    }
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void DrawList::AddSprite(const DrawState& state, Vec3 center, Vec3 right, Vec3 up, Color color) {
    const std::array<DrawVertex, 4> corners{{{center - right - up, {0, 1}, color},
                                             {center - right + up, {0, 0}, color},
                                             {center + right + up, {1, 0}, color},
                                             {center + right - up, {1, 1}, color}}};
    AddQuads(state, corners);
}

void DrawList::ExtendRun(const DrawState& state, std::size_t indexCount) {
    if (indexCount == 0) return;
    if (runs_.empty() || runs_.back().state != state)
        runs_.push_back({state, static_cast<std::uint32_t>(indices_.size()), 0});
    runs_.back().indexCount += indexCount;
}

}  // namespace engine
