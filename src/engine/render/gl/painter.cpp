/*
 * Draws a list in three passes: solid meshes from near to far, then shadows, then see-through
 * meshes and triangle runs from far to near. `SetView` uploads the values shared by the shaders,
 * and `Sort` drops meshes out of view and builds the steps that `Paint` walks. The steps point
 * into the list, so it must not change during `Paint`. GL state carries over from one step to the
 * next, so each painting method sets what it relies on.
 */
#include "engine/render/gl/painter.h"

#include "engine/render/gl/shaders.h"
#include "engine/render/lighting.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine::gl {
namespace {

/// Mirrors the shaders' `View` block.
struct ViewBlock {
    // `SetView` uploads these bytes just as they lie. Whole matrices and `Vec4`s keep the layout
    // free of gaps; a bare `Vec3` could shift all that follows it away from the shaders' block.
    Mat4 viewProjection;
    Vec4 eye, ambientSky, ambientGround, toKey, key, toFill, fill;
    std::array<Vec4, Lighting::kLampCount> lampPlaces;
    std::array<Vec4, Lighting::kLampCount> lampColors;
    Vec4 fog, air, shadow;
};

std::string WithView(const char* source) {
    return std::string(shaders::kView) + source;
}

Vec4 Channels(Color color) {
    return {color.r, color.g, color.b, color.a};
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

/// True when the whole box lies beyond one side of the view.
bool IsOutside(const Bounds& box, const Mat4& toClip) {
    const Vec3 reach = box.Size() * 0.5f;
    const auto beyond = [&](int row, float sign) {
        // Matrices are stored by column, so this combines the w row with one other row. The result
        // is a plane of the view, written in the box's own space and positive on the inside.
        const auto at = [&](int column) { return toClip.m[column * 4 + 3] + sign * toClip.m[column * 4 + row]; };
        const Vec3 inward{at(0), at(1), at(2)};
        const Vec3 spread{std::abs(inward.x), std::abs(inward.y), std::abs(inward.z)};
        // Measures the corner that reaches furthest inwards; if even that is negative, the whole
        // box is out. With an identity matrix and the right side, a box centred at x = 3 with half
        // size 1 gives -3 + 1 + 1 = -1 and is outside.
        return Dot(inward, box.Center()) + Dot(spread, reach) + at(3) < 0.0f;
    };
    // The far side is not tested, so a box beyond it still counts as inside.
    return beyond(0, 1) || beyond(0, -1) || beyond(1, 1) || beyond(1, -1) || beyond(2, 1);
}

/// What the shadow shader does to a point above the plane.
Mat4 Flattening(Vec3 toKey, float height) {
    // A point moves sideways by `slide` times its height above the plane. With `toKey` (0.6, 0.8,
    // 0) the slide is 0.75, so a point at x = 1, 2 above the plane, lands at x = -0.5. The floor
    // of 0.3 stops a low light from stretching shadows without end.
    const Vec3 slide = toKey / std::max(toKey.y, 0.3f);
    return {{1, 0, 0, 0, -slide.x, 0, -slide.z, 0, 0, 0, 1, 0, slide.x * height, height, slide.z * height, 1}};
}

}  // namespace

Painter::LooseProgram::LooseProgram(const char* fragmentSource)
    : program(WithView(shaders::kLooseVertex), fragmentSource), style(program.Uniform("style")) {}

Painter::Painter()
    : meshProgram_(WithView(shaders::kMeshVertex), shaders::kShadeFragment),
      shadowProgram_(WithView(shaders::kShadowVertex), shaders::kShadeFragment),
      plain_(shaders::kShadeFragment),
      textured_(shaders::kTexturedFragment),
      meshModel_(meshProgram_.Uniform("model")),
      meshNormalMatrix_(meshProgram_.Uniform("normalMatrix")),
      meshMaterial_(meshProgram_.Uniform("material")),
      shadowModel_(shadowProgram_.Uniform("model")),
      shadowPlane_(shadowProgram_.Uniform("planeHeight")) {
    // No `Bind` is needed, because the `Geometry` constructor leaves its own array and vertex
    // buffer bound.
    loose_.DeclareFloats(0, 3, sizeof(DrawVertex), offsetof(DrawVertex, position));
    loose_.DeclareFloats(1, 2, sizeof(DrawVertex), offsetof(DrawVertex, uv));
    loose_.DeclareFloats(2, 4, sizeof(DrawVertex), offsetof(DrawVertex, color));
    glGenBuffers(1, &viewBuffer_);
    // This also binds the buffer to the general uniform target, which is where `SetView` later
    // writes.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, viewBuffer_);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
}

Painter::~Painter() {
    glDeleteBuffers(1, &viewBuffer_);
}

void Painter::Paint(const DrawList& list, const Mat4& viewProjection, const Lighting& lighting, float pixelScale) {
    SetView(list, viewProjection, lighting);
    Sort(list, viewProjection);

    glDisable(GL_BLEND);
    for (const Step& step : solid_) {
        PaintMesh(*step.mesh);
    }
    // A software rasteriser fills nothing until it is flushed. Its threads start on the solid meshes here, while this
    // one sets up the see-through things. More flushes than this one cost more than they win.
    if (!solid_.empty()) glFlush();

    // See-through things are still tested against the depth of solid meshes but write none, so
    // they cannot hide one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Shadows multiply the colour beneath them, so a factor of one would change nothing.
    if (lighting.shadow != Vec3::One()) {
        PaintShadows(list, viewProjection, lighting.toKey);
    }

    // Expects colours already multiplied by alpha. The same mode then serves both blends: an alpha
    // of 0 leaves the ground as it is and purely adds. It is set after the shadows, which use a
    // mode of their own.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One upload serves all the runs; `PaintRun` then draws ranges of it.
    loose_.Fill(list.Vertices(), list.Indices(), GL_STREAM_DRAW);
    for (const Step& step : seeThrough_) {
        step.mesh ? PaintMesh(*step.mesh) : PaintRun(*step.run, pixelScale);
    }

    // Clears and copies obey both of these.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

const Surface& Painter::SurfaceOf(const std::shared_ptr<const Texture>& renderTexture) {
    return textures_[renderTexture].AsSurface();
}

void Painter::DropUnused() {
    meshes_.DropUnused();
    textures_.DropUnused();
}

void Painter::SetView(const DrawList& list, const Mat4& viewProjection, const Lighting& lighting) {
    const auto wide = [](Vec3 value) { return Vec4{value.x, value.y, value.z}; };
    ViewBlock block{.viewProjection = viewProjection,
                    .eye = wide(list.Eye()),
                    .ambientSky = wide(lighting.ambientSky),
                    .ambientGround = wide(lighting.ambientGround),
                    .toKey = wide(lighting.toKey),
                    .key = wide(lighting.key),
                    .toFill = wide(lighting.toFill),
                    .fill = wide(lighting.fill),
                    .lampPlaces = lighting.lampPlaces,
                    .fog = wide(lighting.fog),
                    .air = {lighting.fogStart, lighting.fogRate, lighting.vignette, 0.0f},
                    .shadow = wide(lighting.shadow)};
    std::ranges::transform(lighting.lampColors, block.lampColors.begin(), wide);
    // Replaces the whole storage, so the driver need not wait for earlier draws that still read
    // the last view's values.
    glBufferData(GL_UNIFORM_BUFFER, sizeof block, &block, GL_STREAM_DRAW);
}

void Painter::Sort(const DrawList& list, const Mat4& viewProjection) {
    solid_.clear();
    seeThrough_.clear();
    for (const DrawList::MeshItem& item : list.Meshes()) {
        const Bounds& box = meshes_[item.mesh].LocalBounds();
        // The matrix leads straight from the mesh's own space to clip space, so the local box
        // needs no transforming.
        if (!IsOutside(box, viewProjection * item.transform)) {
            // See-through meshes have order 0, so runs of negative order are drawn before them and
            // runs of positive order after them.
            const float distance = list.DistanceTo(item.transform.TransformPoint(box.Center()));
            (item.material.IsSolid() ? solid_ : seeThrough_).push_back({0, distance, &item, nullptr});
        }
    }
    for (const DrawList::TriangleRun& run : list.Runs()) {
        seeThrough_.push_back({run.state.order, run.state.distance, nullptr, &run});
    }
    // Near things first, so that the depth test spares the pixels behind them.
    std::ranges::stable_sort(solid_, {}, &Step::distance);
    // Negating the distance puts the furthest first within an order: (order 0, distance 5), (0, 9)
    // and (1, 20) are drawn as 9, 5, 20. On a tie, meshes come before runs because they were
    // pushed first.
    std::ranges::stable_sort(seeThrough_, {}, [](const Step& step) { return std::pair(step.order, -step.distance); });
}

void Painter::PaintShadows(const DrawList& list, const Mat4& viewProjection, Vec3 toKey) {
    shadowProgram_.Use();
    glEnable(GL_DEPTH_TEST);
    // The faces turned to the light cover a closed shape's whole shadow.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    // The stencil lets each pixel darken only once.
    glEnable(GL_STENCIL_TEST);
    // A pixel passes while its stencil is 0 and is then raised to 1, which turns away later
    // triangles. This relies on the stencil being 0 when `Paint` begins.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (const DrawList::MeshItem& item : list.Shadows()) {
        const MeshCopy& mesh = meshes_[item.mesh];
        const float planeHeight = item.material.planeHeight;
        // Tests the flattened box and not the mesh itself, since a mesh out of view can still cast
        // its shadow into it.
        if (!IsOutside(mesh.LocalBounds(), viewProjection * Flattening(toKey, planeHeight) * item.transform)) {
            glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, item.transform.m);
            glUniform1f(shadowPlane_, planeHeight);
            mesh.Draw();
        }
    }
    glDisable(GL_STENCIL_TEST);
}

void Painter::PaintMesh(const DrawList::MeshItem& item) {
    const Material& material = item.material;
    const float handedness = Handedness(item.transform);
    if (handedness == 0.0f) {
        return;
    }
    const bool additive = material.shading == Shading::Additive;
    const bool lit = material.shading == Shading::Lit || material.shading == Shading::Transparent;
    const std::array values{Channels(material.color), Channels(material.emission), Channels(material.flash),
                            Vec4{float(lit), float(!material.IsSolid()), float(!additive)}};

    meshProgram_.Use();
    glEnable(GL_DEPTH_TEST);
    // A run painted just before may have left its clip switched on.
    glDisable(GL_SCISSOR_TEST);
    Switch(GL_CULL_FACE, !material.doubleSided && !additive);
    // A mirrored transform reverses the winding of the triangles, so the front side follows the
    // sign; otherwise culling would remove the wrong faces.
    glFrontFace(handedness > 0.0f ? GL_CW : GL_CCW);
    glUniformMatrix4fv(meshModel_, 1, GL_FALSE, item.transform.m);
    glUniformMatrix4fv(meshNormalMatrix_, 1, GL_FALSE, NormalMatrix(item.transform).m);
    // `values` is four `Vec4`s in a row, so one call from the first float fills the whole uniform
    // array.
    glUniform4fv(meshMaterial_, values.size(), &values[0].x);
    meshes_[item.mesh].Draw();
}

void Painter::PaintRun(const DrawList::TriangleRun& run, float pixelScale) {
    const DrawState& state = run.state;
    glDisable(GL_SCISSOR_TEST);
    if (state.texture) {
        textures_[state.texture].Bind(*state.texture);
    }
    if (state.clip) {
        const Vec2 low = state.clip->Min() * pixelScale;
        const Vec2 high = state.clip->Max() * pixelScale;
        // Rounds the edges and not the size, so that neighbouring clips still meet. At a scale of
        // 1.25, clips from 1 to 3 and from 3 to 5 become 1 to 4 and 4 to 6.
        const int left = RoundToInt(low.x);
        const int bottom = RoundToInt(low.y);
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative size, so a clip turned inside out becomes empty and shows nothing.
        glScissor(left, bottom, std::max(RoundToInt(high.x) - left, 0), std::max(RoundToInt(high.y) - bottom, 0));
    }
    glDisable(GL_CULL_FACE);
    Switch(GL_DEPTH_TEST, state.depthTest);

    const LooseProgram& loose = state.texture ? textured_ : plain_;
    loose.program.Use();
    // Alpha runs cover in full measure, additive ones only as far as their state asks.
    const float cover = state.blend == Blend::Alpha ? 1.0f : state.cover;
    glUniform2f(loose.style, cover, state.texture && state.texture->IsRenderTarget());
    loose_.Bind();
    // The offset is in bytes: a run that starts at index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint32_t)));
}

}  // namespace engine::gl
