#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/particles/particle_sprites.h"
#include "engine/render/drawable.h"
#include "engine/scene/object.h"

namespace engine {

class MeshRenderer;
class ParticleCloud;
struct DrawState;
struct DrawVertex;

/// A number drawn afresh for each particle. Content writes one number or `[min, max]`.
struct FloatRange {
    float min = 0;
    float max = 0;

    FloatRange operator*(float factor) const { return {min * factor, max * factor}; }
    void ReadFrom(const Value& value, ReadContext& context);
};

/// Where particles are born and which way they set off; docs/effects.md describes each.
ENUM(EmitterShape, Sphere, Dome, Shell, Cone, Disc, Ring, Circle, Box)
ENUM(ParticleFacing, Camera, Velocity, Upright, Ground, Object)

/// One layer of an effect; an effect is an object tree of them. Particles are only ever seen, so a system is no more
/// than a start and a stop time until it is drawn, and costs nothing per frame without a renderer.
class ParticleSystem : public Drawable {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    /// These three also act on the systems below this one. `Play` starts afresh, but lets a running loop run on.
    void Play();
    /// No more particles are born; the living ones finish.
    void Stop();
    /// Stops, and the living ones vanish.
    void Clear();
    /// Whether this system or one below it is giving birth or may have living particles.
    bool IsPlaying() const;

    /// Particles of this system and those below it are born on the mesh's surface, in place of their shapes.
    void SetEmissionMesh(Ref<MeshRenderer> renderer);
    /// Particles of this system and those below it end their lives at the target.
    void SetAttractor(Ref<Transform> target, Vec3 offset = {});

    /// For a canvas, which draws the systems under it among its own graphics: the living particles as quads in the
    /// world, and `state` with the texture and blending that they need.
    std::span<DrawVertex> Quads(const DrawList& view);
    DrawState Style(DrawState state) const;

    bool IsShownBy(const Camera* camera) const override;
    void Submit(DrawList& list) override;
    void Validate() override;

    bool playOnEnable = true;
    bool loop = false;
    bool unscaledTime = false;
    float delay = 0;
    /// How long `rate` lasts, and how often a loop repeats its `burst`.
    float duration = 1;
    int burst = 0;
    /// Particles a second; on a mesh, times the root of its area.
    float rate = 0;

    EmitterShape shape = EmitterShape::Sphere;
    float radius = 0;
    /// Degrees by which particles may stray from the shape's direction.
    float spread = 0;
    Vec3 box;

    FloatRange lifetime{1, 1};
    FloatRange speed;
    Vec3 drift;
    float gravity = 0;
    float drag = 0;
    /// Degrees a second round the shape's axis.
    float orbit = 0;
    /// How far particles wander off their path.
    float wobble = 0;
    /// Whether particles stay behind when the emitter moves.
    bool worldSpace = false;

    ParticleSprite sprite = ParticleSprite::Glow;
    ParticleFacing facing = ParticleFacing::Camera;
    /// 1 adds light, 0 covers like paint, and a value between does some of each.
    float glow = 1;
    FloatRange size{1, 1};
    /// Height over width.
    float stretch = 1;
    FloatRange rotation;
    FloatRange spin;
    Color color;
    std::optional<Color> endColor;
    /// Factors spread evenly over a particle's life.
    std::vector<float> sizes;
    std::vector<float> alphas{1, 1, 0};
    /// Draws the particles this much nearer to the camera, so that the body they belong to does not hide them.
    float lift = 0;
    FIELDS(playOnEnable, loop, unscaledTime, delay, duration, burst, rate, shape, radius, spread, box, lifetime, speed,
           drift, gravity, drag, orbit, wobble, worldSpace, sprite, facing, glow, size, stretch, rotation, spin, color,
           endColor, sizes, alphas, lift)

private:
    friend class ParticleCloud;

    void OnEnable() override;
    void OnDisable() override;

    double Now() const;
    void Begin();
    bool IsAlive() const;

    std::optional<double> startedAt_;
    double stoppedAt_ = std::numeric_limits<double>::infinity();
    Ref<MeshRenderer> emissionMesh_;
    Ref<Transform> attractor_;
    Vec3 attractorOffset_;
    std::unique_ptr<ParticleCloud> cloud_;
};

}  // namespace engine
