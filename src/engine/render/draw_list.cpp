/*
 * Gathers one view's meshes, shadows and loose triangles into flat arrays. The triangles share one
 * vertex array and one index array, and each run is a range of indices drawn with one state.
 * `Reset` comes first, because it fixes the view's axes and empties the arrays; the adding methods
 * then append. `MergeOverlayRuns` regroups the indices once the overlay is filled and leaves the
 * vertices where they are.
 */
#include "engine/render/draw_list.h"

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/object.h"

#include <array>
#include <cmath>
#include <limits>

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
    // The caller's indices count from 0 in its own vertices. Adding the old vertex count rebases
    // them, so this must come before the vertices are appended: with 10 stored, index 2 becomes
    // 12.
    for (const std::uint32_t index : indices) indices_.push_back(vertices_.size() + index);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void DrawList::AddQuads(const DrawState& state, std::span<const DrawVertex> vertices) {
    const std::size_t quadCount = vertices.size() / 4;
    ExtendRun(state, quadCount * 6);
    for (std::size_t quad = 0; quad < quadCount; ++quad) {
        // Splits the quad along its diagonal from corner 0 to corner 2. With 8 vertices stored,
        // the second quad gets 12, 13, 14 and 12, 14, 15.
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(vertices_.size() + quad * 4 + corner);
    }
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void DrawList::AddSprite(const DrawState& state, Vec3 center, Vec3 right, Vec3 up, Color color) {
    // The texture's v runs downwards: the lower corners take 1 and the upper ones 0.
    const std::array<DrawVertex, 4> corners{{{center - right - up, {0, 1}, color},
                                             {center - right + up, {0, 0}, color},
                                             {center + right + up, {1, 0}, color},
                                             {center + right - up, {1, 1}, color}}};
    AddQuads(state, corners);
}

namespace {

/// How many runs back a run may move. Beyond that the search costs more than the draw call it saves.
constexpr std::size_t kMergeReach = 48;

// Starts inside out, so the first point sets both corners and an area without points overlaps
// nothing.
struct Area {
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    Vec2 min{kFar, kFar};
    Vec2 max{-kFar, -kFar};

    void Include(Vec2 point) {
        min = {std::fmin(min.x, point.x), std::fmin(min.y, point.y)};
        max = {std::fmax(max.x, point.x), std::fmax(max.y, point.y)};
    }
    void Include(const Area& other) {
        Include(other.min);
        Include(other.max);
    }
    /// Touching edges share no pixel.
    bool Overlaps(const Area& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

}  // namespace

// Each run searches the batches from the newest back and joins the first of equal state, unless
// something it must stay in front of comes sooner. Take two buttons side by side, each a panel and
// then a label: the second panel skips the first label, which it does not touch, and joins the
// first panel, and the second label joins the first. Four runs become two.
void DrawList::MergeOverlayRuns() {
    // Under a camera the positions are in the world, so their x and y say nothing about shared
    // pixels.
    if (camera_) return;
    struct Batch {
        DrawState state;
        Area area;
        std::vector<std::size_t> members;
    };
    std::vector<Batch> batches;
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        const TriangleRun& run = runs_[index];
        Area area;
        for (std::uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i) {
            area.Include(vertices_[indices_[i]].position.XY());
        }
        Batch* target = nullptr;
        // Depth-tested interface may be tilted in front of what came before, so it keeps its place.
        if (!run.state.depthTest) {
            for (std::size_t back = batches.size(); back > 0 && batches.size() - back < kMergeReach; --back) {
                Batch& earlier = batches[back - 1];
                // Tested before the overlap, because joining is harmless even when the two
                // overlap: members keep their order within a batch.
                if (earlier.state == run.state) {
                    target = &earlier;
                    break;
                }
                if (earlier.area.Overlaps(area) || earlier.state.depthTest) break;
            }
        }
        if (!target) target = &batches.emplace_back(Batch{run.state, {}, {}});
        // The batch's area grows with every member, so later runs are also checked against what
        // was moved here.
        target->area.Include(area);
        target->members.push_back(index);
    }
    // With nothing joined, the indices already lie in order.
    if (batches.size() == runs_.size()) return;

    std::vector<std::uint32_t> indices;
    indices.reserve(indices_.size());
    std::vector<TriangleRun> runs;
    runs.reserve(batches.size());
    for (const Batch& batch : batches) {
        TriangleRun& merged =
            runs.emplace_back(TriangleRun{batch.state, static_cast<std::uint32_t>(indices.size()), 0});
        for (const std::size_t member : batch.members) {
            const TriangleRun& run = runs_[member];
            indices.insert(indices.end(), indices_.begin() + run.firstIndex,
                           indices_.begin() + run.firstIndex + run.indexCount);
            merged.indexCount += run.indexCount;
        }
    }
    indices_ = std::move(indices);
    runs_ = std::move(runs);
}

void DrawList::ExtendRun(const DrawState& state, std::size_t indexCount) {
    if (indexCount == 0) return;
    // Only the last run can grow, since its range ends where the next indices are appended.
    if (runs_.empty() || runs_.back().state != state)
        runs_.push_back({state, static_cast<std::uint32_t>(indices_.size()), 0});
    runs_.back().indexCount += indexCount;
}

}  // namespace engine
