/*
 * Works out the quads of a particle system for one moment. Each build reads the clock and the
 * emitter, finds the span of births that can still be alive, and seeds a generator from each
 * particle's number, so a number gets the same rolls in every build. Its place then follows from
 * its age by formula. The emitter has to be read before births are added, because they use its
 * rotation, scale and path.
 */
#include "engine/particles/particle_cloud.h"

#include <algorithm>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

/// Steps of this share of a turn spread evenly round a circle however many are taken.
constexpr double kGoldenTurn = 0.6180339887;
/// A huge mesh gets no more particles than one of this area.
constexpr float kMaxSurface = 4;
// Sprites that face their velocity take it from two positions this far apart in age.
constexpr float kMotionProbeSeconds = 0.01f;
constexpr float kWobbleRadiansASecond = 2.5f;

float Roll(Random& random, FloatRange range) {
    return random.Range(range.min, range.max);
}

// Reads a curve of evenly spaced keys; an empty one counts as a constant 1. With keys 0, 1, 0 and
// a share of 0.75 the place is 1.5, halfway from the second key to the third, which gives 0.5.
float Sample(const std::vector<float>& curve, float share) {
    if (curve.size() < 2) return curve.empty() ? 1 : curve[0];
    const float place = share * static_cast<float>(curve.size() - 1);
    // At a share of 1 the place is the last key, which has no next one to blend with.
    const std::size_t index = std::min(static_cast<std::size_t>(place), curve.size() - 2);
    return Lerp(curve[index], curve[index + 1], place - static_cast<float>(index));
}

// `height` has to lie from -1 to 1, or the root is not a number. Heights rolled evenly spread
// points evenly over the sphere, since bands of equal height have equal area.
Vec3 OnSphere(float turn, float height) {
    const float across = std::sqrt(1 - height * height);
    return {across * std::cos(2 * kPi * turn), height, across * std::sin(2 * kPi * turn)};
}

Vec3 Corner(const Mesh& mesh, std::size_t triangle, std::size_t corner) {
    return mesh.vertices[mesh.indices[triangle * 3 + corner]].position;
}

}  // namespace

ParticleCloud::ParticleCloud(const ParticleSystem& system, std::uint64_t seed) : system_(system), seed_(seed) {
    if (system.emissionMesh_) MeasureSurface();
}

void ParticleCloud::MeasureSurface() {
    surface_ = system_.emissionMesh_->GetMesh();
    float area = 0;
    for (std::size_t i = 0; surface_ && i < surface_->TriangleCount(); ++i) {
        const Vec3 a = Corner(*surface_, i, 0);
        area += Cross(Corner(*surface_, i, 1) - a, Corner(*surface_, i, 2) - a).Length() / 2;
        surfaceAreas_.push_back(area);
    }
    // The root softens the effect of size: an area of 0.25 halves the rate, 1 keeps it, and 4 or
    // more doubles it. A mesh without triangles gives 0, which turns the stream off.
    rateFactor_ = std::sqrt(std::min(area, kMaxSurface));
}

std::span<DrawVertex> ParticleCloud::Build(const DrawList& view) {
    vertices_.clear();
    view_ = &view;
    const double start = *system_.startedAt_ + system_.delay;
    now_ = system_.Now() - start;
    FollowEmitter();
    // The scale is also a divisor in LaunchFromSurface, so 0 must not get further.
    if (scale_ == 0) return {};

    // Births before this have outlived even the longest lifetime. During the delay `now_` is
    // negative, so `last` falls below `first` and nothing is born.
    const double first = std::max(0.0, now_ - system_.lifetime.max);
    const double last = std::min(now_, system_.stoppedAt_ - start);
    if (system_.burst > 0) AddBursts(first, last);
    if (system_.rate * rateFactor_ > 0)
        AddStream(first, system_.loop ? last : std::min<double>(last, system_.duration));
    return vertices_;
}

void ParticleCloud::FollowEmitter() {
    const Transform& emitter = *system_.GetTransform();
    origin_ = emitter.Position();
    rotation_ = emitter.Rotation();
    scale_ = std::abs(emitter.WorldScale().x);
    if (!system_.worldSpace) return;

    // A second build at the same moment replaces the newest waypoint instead of adding a twin.
    if (!path_.empty() && path_.back().time >= now_) path_.pop_back();
    // The trimming after this drops the front only when the second waypoint is too old as well, so
    // the oldest living birth keeps a point on either side.
    path_.push_back({now_, origin_});
    while (path_.size() > 2 && path_[1].time < now_ - system_.lifetime.max) path_.pop_front();
}

// Without world space the path is empty and all births share the current origin. Otherwise the
// origin is blended: with waypoints at 1.0 and 1.1 seconds, a birth at 1.025 lies a quarter of the
// way along.
Vec3 ParticleCloud::OriginAt(double time) const {
    const auto after = std::ranges::find_if(path_, [time](const Waypoint& point) { return point.time >= time; });
    if (after == path_.end()) return origin_;
    if (after == path_.begin()) return after->position;
    const Waypoint& before = *(after - 1);
    return Lerp(before.position, after->position,
                static_cast<float>((time - before.time) / (after->time - before.time)));
}

void ParticleCloud::AddBursts(double first, double last) {
    const double period = system_.duration;
    // With a period of 2 and `first` at 3, the count starts at round 2, the burst at 4 seconds.
    // Without a loop only round 0 is allowed.
    for (double round = std::ceil(first / period); round * period <= last && (system_.loop || round == 0); ++round) {
        for (int i = 0; i < system_.burst; ++i) {
            const auto number = static_cast<std::uint64_t>(round * system_.burst + i);
            // Inverted numbers count down from the top of the range, which keeps bursts from
            // sharing rolls with the stream, whose numbers count up from 0.
            AddParticle(~number, round * period, static_cast<float>(i) / static_cast<float>(system_.burst));
        }
    }
}

void ParticleCloud::AddStream(double first, double last) {
    const double rate = system_.rate * rateFactor_;
    // A phase of its own keeps the many small systems on one body from giving birth in step.
    const double phase = surface_ ? Random(seed_).Value() : 0;
    // Numbers come from the clock, not from the last build, so a particle keeps its own. A rate of
    // 10 and a `first` of 1.26 start at number 12; a birth slightly too early does no harm, as
    // AddParticle drops the dead.
    for (double number = std::floor(first * rate); (number + phase) / rate <= last; ++number) {
        const auto turn = static_cast<float>(std::fmod(number * kGoldenTurn, 1.0));
        AddParticle(static_cast<std::uint64_t>(number), (number + phase) / rate, turn);
    }
}

void ParticleCloud::AddParticle(std::uint64_t number, double birth, float turn) {
    // All rolls of a particle come from this one generator, so adding or moving a roll changes
    // those after it. The shift binds before the xor, so only the low 32 bits of the seed count.
    Random random(Random(number).Next() ^ seed_ << 32);
    const float age = static_cast<float>(now_ - birth);
    const float share = age / Roll(random, system_.lifetime);
    // Written as a negation so that a share that is not a number, as from age 0 over lifetime 0,
    // is dropped too.
    if (!(share < 1)) return;

    const bool onSurface = !surfaceAreas_.empty() && system_.emissionMesh_;
    const Launch launch = onSurface ? LaunchFromSurface(random) : LaunchFromShape(random, turn);
    const float phase = random.Range(0.0f, 100.0f);
    const Vec3 travelled = Travel(launch, age, phase);
    Vec3 centre = OriginAt(birth) + travelled * scale_;
    Vec3 motion;
    if (system_.facing == ParticleFacing::Velocity)
        motion = Travel(launch, age + kMotionProbeSeconds, phase) - travelled;
    if (system_.attractor_) {
        const Vec3 goal = system_.attractor_->Position() + system_.attractorOffset_;
        motion = Lerp(motion.Normalized(), (goal - centre).Normalized(), share);
        // The squared share makes the pull start gently and end on the goal: at half its life a
        // particle has gone a quarter of the way.
        centre = Lerp(centre, goal, share * share);
    }

    Color color = Lerp(system_.color, system_.endColor.value_or(system_.color), share);
    color.a *= Sample(system_.alphas, share);
    const float width = Roll(random, system_.size) * Sample(system_.sizes, share) * scale_;
    // A loop turns by its own clock, so that a sprite which it keeps renewing turns without a jerk.
    const double turned = Roll(random, system_.spin) * (system_.loop ? now_ : age);
    AddQuad(centre, motion, width, Roll(random, system_.rotation) + static_cast<float>(std::fmod(turned, 360)), color);
}

ParticleCloud::Launch ParticleCloud::LaunchFromShape(Random& random, float turn) const {
    const Vec3 outwards = OnSphere(turn, 0);
    // The same circle stood up in the emitter's xy plane, for the shapes that face forward.
    const Vec3 upright{outwards.x, outwards.z, 0};
    const float height = random.Range(-1.0f, 1.0f);
    // The root spreads particles evenly over a disc instead of crowding its middle: a roll of 0.25
    // lands at half the radius.
    const float within = system_.radius * std::sqrt(random.Value());
    const auto along = [](Vec3 direction, float distance) { return Launch{direction * distance, direction}; };

    Launch local;
    switch (system_.shape) {
        case EmitterShape::Sphere: local = along(OnSphere(turn, height), within); break;
        case EmitterShape::Dome: local = along(OnSphere(turn, std::abs(height)), within); break;
        case EmitterShape::Shell: local = along(OnSphere(turn, height), system_.radius); break;
        case EmitterShape::Cone: local = {upright * within, Vec3::Forward()}; break;
        case EmitterShape::Disc: local = {outwards * within, Vec3::Up()}; break;
        case EmitterShape::Ring: local = along(outwards, system_.radius); break;
        case EmitterShape::Circle: local = along(upright, system_.radius); break;
        case EmitterShape::Box:
            local = {Scale(system_.box, {random.Value() - 0.5f, height / 2, random.Value() - 0.5f}), Vec3::Up()};
            break;
    }
    if (system_.spread > 0) {
        const Vec3 stray = OnSphere(random.Value(), random.Range(-1.0f, 1.0f));
        // Both vectors have length 1 before the sine shortens the stray, so a spread below 90
        // tilts the direction by at most that many degrees. Normalizing keeps the spread from
        // altering the speed.
        local.velocity = (local.velocity + stray * std::sin(system_.spread * kDegreesToRadians)).Normalized();
    }
    return {rotation_ * local.offset, rotation_ * local.velocity * Roll(random, system_.speed)};
}

ParticleCloud::Launch ParticleCloud::LaunchFromSurface(Random& random) const {
    // Picks triangles in proportion to area. With running sums 1, 3, 4 a roll of 0.5 seeks 2 and
    // finds the second triangle, which holds half the surface.
    const auto triangle = static_cast<std::size_t>(
        std::ranges::lower_bound(surfaceAreas_, random.Value() * surfaceAreas_.back()) - surfaceAreas_.begin());
    const Mat4& toWorld = system_.emissionMesh_->GetTransform()->LocalToWorld();
    const Vec3 a = toWorld.TransformPoint(Corner(*surface_, triangle, 0));
    const Vec3 b = toWorld.TransformPoint(Corner(*surface_, triangle, 1));
    const Vec3 c = toWorld.TransformPoint(Corner(*surface_, triangle, 2));
    // Without the root, points would crowd round `a`.
    const Vec3 point = Lerp(a, Lerp(b, c, random.Value()), std::sqrt(random.Value()));
    // AddParticle multiplies the offset by the scale and adds an origin, so both are taken out
    // here.
    return {(point - origin_) / scale_, Cross(b - a, c - a).Normalized() * Roll(random, system_.speed)};
}

Vec3 ParticleCloud::Travel(const Launch& launch, float age, float phase) const {
    // The distance covered at a speed that decays exponentially. It levels off at 1 / drag, so a
    // drag of 2 never carries a particle further than half a second of free flight.
    const float coasted = system_.drag > 0 ? (1 - std::exp(-system_.drag * age)) / system_.drag : age;
    Vec3 offset = launch.offset + launch.velocity * coasted;
    if (system_.orbit != 0) {
        const Vec3 axis = system_.shape == EmitterShape::Circle ? Vec3::Forward() : Vec3::Up();
        offset = Quat::AngleAxis(system_.orbit * age, rotation_ * axis) * offset;
    }
    if (system_.wobble != 0) {
        const float swing = phase + age * kWobbleRadiansASecond;
        offset += Vec3{std::sin(swing), std::sin(swing * 0.63f) / 2, std::cos(swing * 0.81f)} * system_.wobble;
    }
    // Drift and gravity come after the orbit and the drag, so neither turns nor slows them.
    return offset + system_.drift * age + Vec3::Down() * (system_.gravity * age * age / 2);
}

void ParticleCloud::AddQuad(Vec3 centre, Vec3 motion, float width, float degrees, Color color) {
    Vec3 right = view_->Right();
    Vec3 up = view_->Up();
    switch (system_.facing) {
        case ParticleFacing::Camera: break;
        case ParticleFacing::Velocity:
            // A positive angle turns the quad's up axis away from `right`, hence the minus: motion
            // straight along `right` gives -90.
            degrees += std::atan2(-Dot(motion, right), Dot(motion, up)) * kRadiansToDegrees;
            break;
        case ParticleFacing::Upright: up = Vec3::Up(); break;
        case ParticleFacing::Ground:
            right = Vec3::Right();
            up = Vec3::Forward();
            break;
        case ParticleFacing::Object:
            right = rotation_ * Vec3::Right();
            up = rotation_ * Vec3::Up();
            break;
    }
    const float cosine = std::cos(degrees * kDegreesToRadians) * width / 2;
    const float sine = std::sin(degrees * kDegreesToRadians) * width / 2;
    const Vec3 across = right * cosine + up * sine;
    const Vec3 along = (up * cosine - right * sine) * system_.stretch;
    // `along` is half the quad's height, so an upright sprite stands on its position.
    if (system_.facing == ParticleFacing::Upright) centre += along;
    if (system_.lift != 0) centre += (view_->Eye() - centre).Normalized() * (system_.lift * scale_);

    vertices_.push_back({centre - across - along, {0, 1}, color});
    vertices_.push_back({centre - across + along, {0, 0}, color});
    vertices_.push_back({centre + across + along, {1, 0}, color});
    vertices_.push_back({centre + across - along, {1, 1}, color});
}

}  // namespace engine
