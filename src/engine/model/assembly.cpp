/*
 * Flattens a tree of shapes into bones, sockets and solids placed in model space. `Assembler`
 * walks it depth first: `Visit` settles what a shape inherits and combines its anchors with its
 * copies, and `Place` records each result, then visits the used model and the parts. Inherited
 * state travels in a `Scope` passed by value, so nothing a shape sets there reaches its siblings.
 * Bones gather in one list, and a shape can attach only to one added earlier in the walk.
 */
#include "engine/model/assembly.h"

#include <algorithm>

#include "engine/model/model.h"
#include "engine/model/primitives.h"
#include "engine/model/shape.h"

namespace engine {
namespace {

using primitives::Jitter;
using Palette = std::map<std::string, Color>;

// The root is level 1, and parts count as well as used models, so the 49th level throws. This is
// what ends a model that uses itself.
constexpr int kDeepestNesting = 48;

Mat4 Moved(Vec3 offset) {
    return Mat4::Compose(offset, {}, Vec3::One());
}
Mat4 Turned(Vec3 degrees, Vec3 scale = Vec3::One()) {
    return Mat4::Compose({}, Quat::Euler(degrees), scale);
}

/// "armR" is "armL" in a mirror.
std::string SidedName(std::string name, const Mat4& frame) {
    // `back` needs a name that is not empty, which `Place` checks.
    if (IsMirrored(frame) && (name.back() == 'R' || name.back() == 'L')) name.back() = name.back() == 'R' ? 'L' : 'R';
    return name;
}

/// The frame at (yaw, pitch) on an ellipsoid, with +z along the normal.
Mat4 OnOval(Vec3 size, Vec2 angles) {
    const Vec3 way = Quat::Euler(-angles.y, angles.x, 0) * Vec3::Forward();
    // The normal of an ellipsoid leans towards its short axes, so the direction is divided by the
    // size where the point is multiplied by it.
    const Vec3 normal{way.x / size.x, way.y / size.y, way.z / size.z};
    return Mat4::Compose(Scale(way, size / 2), Quat::LookRotation(normal.Normalized()), Vec3::One());
}

std::vector<Mat4> RingCopies(const Shape::Ring& ring, const Mat4& own) {
    // A full circle divides by the count, or the last copy would land on the first; an arc is
    // centred on +z and fills both its ends. Four copies over 90 degrees stand at -45, -15, 15 and
    // 45.
    const float step = ring.arc >= 360 ? 360.f / ring.count : ring.arc / std::max(ring.count - 1, 1);
    const float first = ring.arc >= 360 ? 0 : -ring.arc / 2;
    std::vector<Mat4> copies;
    for (int i = 0; i < ring.count; ++i)
        copies.push_back(Turned({0, first + step * i, 0}) * Moved({0, 0, ring.radius}) * own);
    return copies;
}

std::vector<Mat4> RepeatCopies(const Shape& shape) {
    const Shape::Repeat& repeat = *shape.repeat;
    std::vector<Mat4> copies;
    Vec3 scale = shape.scale;
    // Steps and turns add up while scale compounds: a factor of 0.5 gives 1, 0.5, 0.25 of the
    // shape's own scale. The step is applied last, so neither turn nor scale affects it.
    for (int i = 0; i < repeat.count; ++i, scale *= repeat.scale) {
        copies.push_back(Moved(repeat.step * i) * Turned(shape.turn + repeat.turn * i, scale));
    }
    return copies;
}

/// Follows an even, low-discrepancy sequence, which leaves neither the clumps nor the bald patches of chance.
/// `share` keeps the first copies of the sequence, so that those left stand where they stand in the whole set.
std::vector<Mat4> ScatterCopies(const Shape::Scatter& scatter, const Mat4& own, std::uint32_t seed, float share) {
    constexpr Vec2 kEvenStep{0.7548777f, 0.5698403f};
    constexpr int kTriesPerCopy = 200;
    const Vec2 start{Jitter(seed, 0), Jitter(seed, 1)};
    // A share of the spacing, and the same distance both ways, or copies would bunch along a narrow strip.
    const float shape = std::sqrt(scatter.area.y / scatter.area.x);
    // Once multiplied by the area, this is the same length on both axes: for 16 copies on 16 by 4
    // it is 0.0375 * 16 and 0.15 * 4, both 0.6.
    const Vec2 stray = Vec2{shape, 1 / shape} * (0.3f / std::sqrt(scatter.count));
    const int wanted = std::max(RoundToInt(static_cast<float>(scatter.count) * share), 1);
    std::vector<Mat4> copies;
    // The limit on tries ends the loop when the hole leaves no room; fewer copies than wanted, or
    // none, then come back.
    for (int i = 1; std::ssize(copies) < wanted && i <= scatter.count * kTriesPerCopy; ++i) {
        // Rolls depend on the try, not on the copies made so far, so a spot lost to the hole
        // changes no other. Tries start at 1, which leaves numbers 0 and 1 to `start`.
        const auto roll = [&](int which) { return Jitter(seed, i * 8 + which); };
        const Vec2 even = start + kEvenStep * i + Scale({roll(0), roll(1)}, stray);
        const Vec2 spot = Scale({Repeat(even.x, 1) - 0.5f, Repeat(even.y, 1) - 0.5f}, scatter.area);
        if (std::abs(spot.x) < scatter.hole.x / 2 && std::abs(spot.y) < scatter.hole.y / 2) continue;
        const Vec3 turn{roll(2) * scatter.lean, roll(3) * 180, roll(4) * scatter.lean};
        const float size = Lerp(scatter.scale.x, scatter.scale.y, roll(5) / 2 + 0.5f);
        copies.push_back(Moved({spot.x, 0, spot.y}) * Turned(turn, Vec3::One() * size) * own);
    }
    return copies;
}

std::vector<Mat4> Copies(const Shape& shape, std::uint32_t seed, float scatterShare) {
    const Mat4 own = Turned(shape.turn, shape.scale);
    // Only one kind of copying applies: a ring wins over a repeat, and a repeat over a scatter.
    if (shape.ring) return RingCopies(*shape.ring, own);
    if (shape.repeat) return RepeatCopies(shape);
    if (shape.scatter) return ScatterCopies(*shape.scatter, own, seed, scatterShare);
    return {own};
}

std::vector<Mat4> Anchors(const Shape& shape, Vec3 parentOval) {
    // Pairs every frame with every choice; an empty list changes nothing. A mirror, two `on` and
    // three `at` make 2 * 2 * 3 = 12 anchors.
    const auto then = [](const std::vector<Mat4>& frames, const auto& choices, auto toFrame) {
        if (choices.empty()) return frames;
        std::vector<Mat4> combined;
        for (const Mat4& frame : frames) {
            for (const auto& choice : choices) combined.push_back(frame * toFrame(choice));
        }
        return combined;
    };
    std::vector<Mat4> sides(1);
    if (shape.mirror) sides.push_back(Turned({}, {-1, 1, 1}));
    return then(then(sides, shape.on, [&](Vec2 angles) { return OnOval(parentOval, angles); }), shape.at, Moved);
}

Color ColorNamed(const WrittenName& name, const Palette& palette) {
    if (const auto found = palette.find(name.text); found != palette.end()) return found->second;
    if (const auto parsed = Color::Parse(name.text)) return *parsed;
    std::vector<std::string> known;
    for (const auto& entry : palette) known.push_back(entry.first);
    throw DataError(name.location,
                    "'" + name.text + "' is not \"#RRGGBB\" or in a palette; " + Suggest(name.text, known));
}

Paint Repainted(Paint paint, const Shape& shape, const Palette& palette) {
    // A plain colour clears the inherited gradient and variation, so `top` and `vary` have to be
    // applied after it.
    if (shape.color.IsSet()) {
        paint.bottom = paint.top = ColorNamed(shape.color, palette);
        paint.vary = 0;
    }
    if (shape.top.IsSet()) paint.top = ColorNamed(shape.top, palette);
    paint.vary = shape.vary.value_or(paint.vary);
    paint.glow = shape.glow.value_or(paint.glow);
    return paint;
}

class Assembler {
public:
    explicit Assembler(float scatterShare) : scatterShare_(scatterShare) {}

    Assembly Run(const Shape& root) {
        // Bone 0 stands at the origin and has no parent. `bones` and `boneFrames_` grow together,
        // so one index serves both.
        assembly_.skeleton.bones.push_back({"root", -1, {}, root.scale.y});
        boneFrames_.emplace_back();
        const Palette none;
        Visit(root, {.palette = &none}, /*isUsed=*/false);
        return std::move(assembly_);
    }

private:
    /// What a shape hands down to its parts.
    struct Scope {
        Mat4 frame;
        Paint paint;
        // Points at a local of `Run` or of an enclosing `Visit`, so it is good only during the
        // walk.
        const Palette* palette = nullptr;
        Vec3 oval = Vec3::One();
        int bone = 0;
        int depth = 0;
        std::uint32_t variant = 0;
    };

    void Visit(const Shape& shape, Scope scope, bool isUsed) {
        if (++scope.depth > kDeepestNesting) throw Error("a model uses itself");

        // The palette of a used model holds only defaults, so that its user can dress it.
        Palette palette;
        if (!shape.palette.empty()) {
            palette = isUsed ? *scope.palette : shape.palette;
            const Palette& weaker = isUsed ? shape.palette : *scope.palette;
            // `insert` keeps entries that exist, so the stronger palette goes in first. If the
            // user has red under a name and the used model has blue, red stays.
            palette.insert(weaker.begin(), weaker.end());
            scope.palette = &palette;
        }
        scope.paint = Repainted(scope.paint, shape, *scope.palette);
        if (shape.to.IsSet()) {
            scope.bone = BoneNamed(shape.to);
            scope.frame = boneFrames_[scope.bone];
        }

        Scope inner = scope;
        inner.oval = shape.oval.value_or(shape.sphere.value_or(Vec3::One()));
        inner.variant += shape.seed;
        // Made once for all anchors, so a mirrored scatter is a true reflection, while `variant`
        // goes on counting and sets the solids apart.
        const std::vector<Mat4> copies = Copies(shape, inner.variant, scatterShare_);
        for (const Mat4& anchor : Anchors(shape, scope.oval)) {
            for (const Mat4& copy : copies) {
                inner.frame = scope.frame * anchor * copy;
                Place(shape, inner);
                ++inner.variant;
            }
        }
    }

    void Place(const Shape& shape, Scope scope) {
        // The bone comes first so that the socket, the solid and the parts hang on it.
        if (!shape.bone.empty()) scope.bone = AddBone(shape.bone, scope);
        if (!shape.socket.empty()) AddSocket(shape.socket, scope);
        // Keeps a pointer into the tree, which must outlive the assembly's solids.
        if (shape.HasSolid()) assembly_.solids.push_back({&shape, scope.frame, scope.paint, scope.bone, scope.variant});
        if (shape.use) Visit(shape.use->Root(), scope, /*isUsed=*/true);
        for (const Shape& part : shape.parts) {
            // Sets siblings apart: from variant 0 the first part gets 17 and the second 17 * 31 +
            // 17 = 544.
            scope.variant = scope.variant * 31 + 17;
            Visit(part, scope, /*isUsed=*/false);
        }
    }

    int AddBone(const std::string& name, const Scope& scope) {
        const float unit = scope.frame.TransformVector(Vec3::Up()).Length();
        assembly_.skeleton.bones.push_back({SidedName(name, scope.frame), scope.bone, scope.frame.Translation(), unit});
        boneFrames_.push_back(scope.frame);
        return static_cast<int>(boneFrames_.size()) - 1;
    }

    void AddSocket(const std::string& name, const Scope& scope) {
        const Mat4& frame = scope.frame;
        // Scale and mirroring are left out, since a rotation can hold neither.
        const Quat rotation = Quat::LookRotation(frame.TransformVector(Vec3::Forward()).Normalized(),
                                                 frame.TransformVector(Vec3::Up()).Normalized());
        assembly_.skeleton.sockets.push_back({SidedName(name, frame), scope.bone, frame.Translation(), rotation});
    }

    int BoneNamed(const WrittenName& name) const {
        std::vector<std::string> known;
        for (const Bone& bone : assembly_.skeleton.bones) {
            // `known` has one name for each bone passed, so its size is the index. Of bones with
            // the same name, the first is found.
            if (bone.name == name.text) return static_cast<int>(known.size());
            known.push_back(bone.name);
        }
        throw DataError(name.location, "no bone '" + name.text + "' comes before this; " + Suggest(name.text, known));
    }

    float scatterShare_;
    Assembly assembly_;
    std::vector<Mat4> boneFrames_;
};

}  // namespace

Assembly Assembly::Of(const Shape& root, float scatterShare) {
    return Assembler(scatterShare).Run(root);
}

}  // namespace engine
