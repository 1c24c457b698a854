/*
 * Cuts a picture into quads whose corners pair a place on the shape with a point of the picture,
 * both as shares from 0 to 1. Stretching with fixed borders gives up to nine boxes. A partial fill
 * gives one trimmed box, or a fan around the centre for the round methods.
 */
#include "engine/ui/picture/picture_quads.h"

namespace engine {
namespace {

PictureQuad Box(PictureCorner low, PictureCorner high) {
    return {low,
            {{low.place.x, high.place.y}, {low.sample.x, high.sample.y}},
            high,
            {{high.place.x, low.place.y}, {high.sample.x, low.sample.y}}};
}

/// Where the hand of a clock leaves the unit square after `turns`, which may be negative.
PictureCorner RimAt(float turns) {
    // Sine for x and cosine for y make 0 turns point up and positive turns run clockwise. Dividing
    // by the larger part pushes the point out to the square's edge: an eighth of a turn lands on
    // (1, 1).
    const Vec2 hand{std::sin(turns * 2 * kPi), std::cos(turns * 2 * kPi)};
    const Vec2 point = Vec2{0.5f, 0.5f} + hand / (2 * std::max(std::abs(hand.x), std::abs(hand.y)));
    return {point, point};
}

std::vector<PictureQuad> Sector(float amount, float direction) {
    constexpr float kQuarter = 0.25f;
    constexpr PictureCorner kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}};
    const auto rim = [&](float turns) { return RimAt(std::min(turns, amount) * direction); };
    std::vector<PictureQuad> quads;
    for (float from = 0; from < amount; from += kQuarter) {
        // The middle point of a full quarter falls on a corner of the square, so the straight
        // edges follow its outline. For 0.3, the second quad's last two points are both at 0.3 and
        // it shrinks to a triangle.
        quads.push_back({kCenter, rim(from), rim(from + kQuarter / 2), rim(from + kQuarter)});
    }
    return quads;
}

/// The four lines that cut a box of `size` into nine, as shares of it.
std::array<Vec2, 4> Cuts(Vec2 size, Insets border, float scale) {
    const Vec2 share{scale / size.x, scale / size.y};
    return {Vec2{}, Scale(border.low, share), Vec2{1, 1} - Scale(border.high, share), Vec2{1, 1}};
}

}  // namespace

std::vector<PictureQuad> SlicedQuads(const Picture& picture, Vec2 size, float borderScale, bool withCenter) {
    if (!(size.x > 0 && size.y > 0)) return {};
    const Vec2 borders = picture.Slices().Total();
    // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each. The 1 avoids dividing
    // by zero without borders.
    const float scale = std::min({borderScale, size.x / std::max(borders.x, 1.0f), size.y / std::max(borders.y, 1.0f)});
    const auto places = Cuts(size, picture.Slices(), scale);
    const auto samples = Cuts({picture.Width(), picture.Height()}, picture.Slices(), 1);
    const auto corner = [&](int x, int y) {
        return PictureCorner{{places[x].x, places[y].y}, {samples[x].x, samples[y].y}};
    };

    std::vector<PictureQuad> quads;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Without borders only the middle cell has any extent, so the picture becomes one
            // quad, or none when the centre is left out.
            const bool isEmpty = places[x + 1].x <= places[x].x || places[y + 1].y <= places[y].y;
            if (!isEmpty && (withCenter || x != 1 || y != 1)) quads.push_back(Box(corner(x, y), corner(x + 1, y + 1)));
        }
    }
    return quads;
}

std::vector<PictureQuad> FilledQuads(FillMethod method, float amount) {
    if (!(amount > 0)) return {};
    if (IsRound(method) && amount < 1) return Sector(amount, method == FillMethod::Clockwise ? 1 : -1);
    const Rect part = FilledPart({0, 0, 1, 1}, method, amount);
    return {Box({part.Min(), part.Min()}, {part.Max(), part.Max()})};
}

Rect FilledPart(Rect whole, FillMethod method, float amount) {
    // The part is cut from the side opposite the start: a quarter of a width of 200, filled from
    // the left, loses 150 on the right.
    const Vec2 gone = whole.Size() * (1 - Clamp01(amount));
    Insets cut;
    if (method == FillMethod::Left) cut.high.x = gone.x;
    if (method == FillMethod::Right) cut.low.x = gone.x;
    if (method == FillMethod::Bottom) cut.high.y = gone.y;
    if (method == FillMethod::Top) cut.low.y = gone.y;
    return cut.Shrink(whole);
}

}  // namespace engine
