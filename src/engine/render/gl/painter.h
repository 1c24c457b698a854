#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/gl/program.h"
#include "engine/render/gl/resources.h"

namespace engine {
struct Lighting;
}

namespace engine::gl {

/// Turns a draw list into GL calls on the bound surface: solid meshes, their shadows, then all that is see-through.
class Painter {
public:
    Painter();
    ~Painter();

    /// `pixelScale` is the size of the surface over the size that the list was made for.
    void Paint(const DrawList& list, const Mat4& viewProjection, const Lighting& lighting, float pixelScale);
    const Surface& SurfaceOf(const std::shared_ptr<const Texture>& renderTexture);
    void DropUnused();

private:
    /// Either a mesh or a run of loose triangles.
    struct Step {
        int order;
        float distance;
        const DrawList::MeshItem* mesh;
        const DrawList::TriangleRun* run;
    };
    struct LooseProgram {
        explicit LooseProgram(const char* fragmentSource);
        Program program;
        GLint style;
    };

    void SetView(const DrawList& list, const Mat4& viewProjection, const Lighting& lighting);
    void Sort(const DrawList& list, const Mat4& viewProjection);
    void PaintShadows(const DrawList& list, const Mat4& viewProjection, Vec3 toKey);
    void PaintMesh(const DrawList::MeshItem& item);
    void PaintRun(const DrawList::TriangleRun& run, float pixelScale);

    Program meshProgram_;
    Program shadowProgram_;
    LooseProgram plain_;
    LooseProgram textured_;
    GLint meshModel_;
    GLint meshNormalMatrix_;
    GLint meshMaterial_;
    GLint shadowModel_;
    GLint shadowPlane_;
    GLuint viewBuffer_ = 0;
    Geometry loose_;
    MeshCache meshes_;
    TextureCache textures_;
    std::vector<Step> solid_;
    std::vector<Step> seeThrough_;
};

}  // namespace engine::gl
