#pragma once

#include <deque>

#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"

namespace engine {

struct Mesh;

/// The picture of one play of a system. No particle is stored: each is worked out from its number and its age, so any
/// moment can be drawn without the frames before it. Only the emitter's recent path is remembered.
class ParticleCloud {
public:
    ParticleCloud(const ParticleSystem& system, std::uint64_t seed);

    /// Four vertices for each living particle. `view` gives the axes that billboards face.
    std::span<DrawVertex> Build(const DrawList& view);

private:
    struct Launch {
        /// From the emitter, in the world's axes and the emitter's units.
        Vec3 offset;
        Vec3 velocity;
    };
    struct Waypoint {
        double time;
        Vec3 position;
    };

    void MeasureSurface();
    void FollowEmitter();
    void AddBursts(double first, double last);
    void AddStream(double first, double last);
    /// `turn` is the particle's place round the emitter, from 0 to 1.
    void AddParticle(std::uint64_t number, double birth, float turn);
    Launch LaunchFromShape(Random& random, float turn) const;
    Launch LaunchFromSurface(Random& random) const;
    Vec3 OriginAt(double time) const;
    Vec3 Travel(const Launch& launch, float age, float phase) const;
    void AddQuad(Vec3 centre, Vec3 motion, float width, float degrees, Color color);

    const ParticleSystem& system_;
    std::uint64_t seed_;
    std::deque<Waypoint> path_;

    std::shared_ptr<const Mesh> surface_;
    /// Running sums, one for each triangle.
    std::vector<float> surfaceAreas_;
    float rateFactor_ = 1;

    const DrawList* view_ = nullptr;
    /// Seconds since the system's delay ended.
    double now_ = 0;
    Vec3 origin_;
    Quat rotation_;
    float scale_ = 1;
    std::vector<DrawVertex> vertices_;
};

}  // namespace engine
