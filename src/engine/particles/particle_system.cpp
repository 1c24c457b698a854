/*
 * Keeps each layer of an effect as a start and a stop time, and works out from these whether any
 * of it can still be seen. Play, Stop and Clear run over the whole tree of layers, while Begin and
 * IsAlive deal with one. Drawing goes through Quads, which makes the cloud on the first draw after
 * Begin has dropped the last one, and Style, which adds texture and blending.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>

#include "engine/particles/particle_cloud.h"
#include "engine/scene/application.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr float kMaxParticles = 1000;

/// Particles are only seen, so they leave the rules' random source alone.
struct ParticleRandom : Random {};

std::vector<Ref<ParticleSystem>> Layers(const ParticleSystem& root) {
    return root.GetObject()->GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true);
}

}  // namespace

void FloatRange::ReadFrom(const Value& value, ReadContext& context) {
    const Vec2 ends = FromValue<Vec2>(value, context);
    if (ends.x > ends.y) value.Fail("write the smaller number of a range first");
    *this = {ends.x, ends.y};
}

// Both are defined here because the unique_ptr needs the complete ParticleCloud, which the header
// only declares.
ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Play() {
    for (const Ref<ParticleSystem> layer : Layers(*this)) {
        // A loop that has been stopped does not count as running, so Play starts it afresh.
        const bool looping = layer->loop && layer->startedAt_ && layer->stoppedAt_ == kNever;
        if (layer->IsActiveAndEnabled() && !looping) layer->Begin();
    }
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem> layer : Layers(*this)) {
        // A layer stopped at the very moment it began would otherwise count as alive for a whole
        // lifetime.
        if (layer->startedAt_ == layer->Now()) layer->startedAt_.reset();
        // The earliest stop holds, so a second call does not put off the end.
        layer->stoppedAt_ = std::min(layer->stoppedAt_, layer->Now());
    }
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem> layer : Layers(*this)) layer->startedAt_.reset();
}

bool ParticleSystem::IsPlaying() const {
    return std::ranges::any_of(Layers(*this), [](Ref<ParticleSystem> layer) { return layer->IsAlive(); });
}

void ParticleSystem::SetEmissionMesh(Ref<MeshRenderer> renderer) {
    for (const Ref<ParticleSystem> layer : Layers(*this)) {
        layer->emissionMesh_ = renderer;
        layer->cloud_.reset();
    }
}

void ParticleSystem::SetAttractor(Ref<Transform> target, Vec3 offset) {
    for (const Ref<ParticleSystem> layer : Layers(*this)) {
        layer->attractor_ = target;
        layer->attractorOffset_ = offset;
    }
}

bool ParticleSystem::IsShownBy(const Camera* camera) const {
    // A canvas draws the systems under it through Quads, so they must not be submitted here as
    // well.
    return Drawable::IsShownBy(camera) && IsAlive() && !GetComponentInParent<Canvas>();
}

void ParticleSystem::Submit(DrawList& list) {
    // The layers of one effect share a distance, and so keep the order in which they are written.
    const Ref<Transform> parent = GetTransform()->Parent();
    const Ref<Transform> root = parent && parent->GetComponent<ParticleSystem>() ? parent : GetTransform();
    list.AddQuads(Style({.distance = list.DistanceTo(root->Position())}), Quads(list));
}

DrawState ParticleSystem::Style(DrawState state) const {
    state.texture = App().Service<ParticleSprites>().Get(sprite);
    state.blend = Blend::Additive;
    state.cover = 1 - glow;
    return state;
}

std::span<DrawVertex> ParticleSystem::Quads(const DrawList& view) {
    if (!IsAlive()) return {};
    if (!cloud_) cloud_ = std::make_unique<ParticleCloud>(*this, App().Service<ParticleRandom>().Next());
    return cloud_->Build(view);
}

void ParticleSystem::Validate() {
    if (duration <= 0 || lifetime.min <= 0) throw Error("a ParticleSystem needs a duration and a lifetime above 0");
    // Bursts of a loop overlap when particles outlive its duration: with a lifetime of 2.5 and a
    // duration of 1, three are alive together. A burst of 100 and a rate of 200 then give 500 +
    // 300 = 800, which passes.
    const float bursts = loop ? std::ceil(lifetime.max / duration) : 1;
    if (rate * lifetime.max + static_cast<float>(burst) * bursts > kMaxParticles) {
        throw Error("this ParticleSystem would show over 1000 particles at once: lower its rate, burst or lifetime");
    }
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    if (playOnEnable) Begin();
}

void ParticleSystem::OnDisable() {
    Drawable::OnDisable();
    startedAt_.reset();
}

double ParticleSystem::Now() const {
    return unscaledTime ? Time::UnscaledElapsed() : Time::Elapsed();
}

void ParticleSystem::Begin() {
    startedAt_ = Now();
    stoppedAt_ = kNever;
    cloud_.reset();
}

bool ParticleSystem::IsAlive() const {
    if (!startedAt_ || (burst <= 0 && rate <= 0)) return false;
    // Started at 10 with a delay of 1, a duration of 2 and lifetimes up to 3, a layer with a rate
    // lives until 16, and one with only a burst until 14. A stop at 11.5 ends either by 14.5.
    const double lastBirth = loop ? kNever : *startedAt_ + delay + (rate > 0 ? duration : 0);
    return Now() < std::min(lastBirth, stoppedAt_) + lifetime.max;
}

REGISTER_TYPE(ParticleSystem, Drawable, Play, Stop, Clear)

}  // namespace engine
