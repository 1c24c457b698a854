#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace engine {

class Model;
struct Surface;

/// A field written as one vector or as a list of them.
template <class T>
struct OneOrMore : std::vector<T> {
    void ReadFrom(const Value& value, ReadContext& context) {
        const bool isMany = value.IsList() && !value.AsList().empty() && value.AsList()[0].IsList();
        for (const Value& entry : isMany ? value.AsList() : Value::List{value}) {
            this->push_back(FromValue<T>(entry, context));
        }
    }
};

/// A name that remembers where it was written, for errors that show only once the whole model is put together.
struct WrittenName {
    std::string text;
    SourceLocation location;

    bool IsSet() const { return !text.empty(); }
    void ReadFrom(const Value& value, ReadContext& /*context*/) { *this = {value.AsString(), value.location}; }
};

/// One node of a model: at most one solid, where its copies go, how they are painted, and the parts they carry.
/// docs/models.md explains every key.
struct Shape {
    struct Ring {
        int count = 1;
        float radius = 0;
        float arc = 360;
        FIELDS(count, radius, arc)
    };
    struct Repeat {
        int count = 1;
        Vec3 step;
        Vec3 turn;
        float scale = 1;
        FIELDS(count, step, turn, scale)
    };
    struct Scatter {
        int count = 1;
        Vec2 area;
        Vec2 hole;
        Vec2 scale{0.8f, 1.25f};
        float lean = 0;
        FIELDS(count, area, hole, scale, lean)
    };

    std::optional<Vec3> sphere, dome, box, rock;
    std::optional<Vec2> cylinder, cone, capsule, torus, ground;
    std::vector<Vec2> lathe, outline;
    std::vector<Vec4> tube;
    std::vector<Vec3> path;
    Ref<Model> use;

    int sides = 0;
    float arc = 360;
    float round = 0;
    float taper = 1;
    float depth = 0.05f;
    int smooth = 1;
    float rough = 0.2f;
    int seed = 0;
    float cell = 1.5f;
    float bumps = 0.3f;
    Vec2 level;
    float rise = 0;
    float soft = 0;

    OneOrMore<Vec3> at;
    OneOrMore<Vec2> on;
    Vec3 turn;
    Vec3 scale = Vec3::One();
    std::optional<Vec3> oval;
    bool mirror = false;
    std::optional<Ring> ring;
    std::optional<Repeat> repeat;
    std::optional<Scatter> scatter;

    std::map<std::string, Color> palette;
    WrittenName color, top;
    std::optional<float> vary, glow;

    std::string bone, socket;
    WrittenName to;
    std::vector<Shape> parts;

    FIELDS(sphere, dome, box, rock, cylinder, cone, capsule, torus, ground, lathe, outline, tube, path, use, sides, arc,
           round, taper, depth, smooth, rough, seed, cell, bumps, level, rise, soft, at, on, turn, scale, oval, mirror,
           ring, repeat, scatter, palette, color, top, vary, glow, bone, socket, to, parts)

    void ReadFrom(const Value& value, ReadContext& context);

    bool HasSolid() const { return SolidCount() > 0; }
    /// The triangles of this shape's own solid. Rocks, grounds and paths differ with `variant`.
    Surface BuildSolid(std::uint32_t variant) const;

private:
    int SolidCount() const;
};

}  // namespace engine
