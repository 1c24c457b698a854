/*
 * Keeps rectangles arranged through a queue of layouts that need work. Changes reach MarkDirty,
 * which queues a layout once, and Queue::Flush calls Arrange on those waiting, in the layout phase
 * or on demand. Arranging one layout can mark others, so Flush goes on in rounds until none wait
 * or the limit is reached. Groups gather and measure their children, fit their own rectangle with
 * PlaceBlock and then Place each child, while SizeFitter takes its size from a label.
 */
#include "engine/ui/layout.h"

#include "engine/scene/roster.h"
#include "engine/scene/world.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

/// Layouts settle by waking each other. More rounds than this mean that two of them disagree for good.
constexpr int kMostRounds = 24;

bool IsActive(const Transform* child) {
    return child->GetObject()->IsActiveSelf();
}

/// Rounding errors must not count as a change, or nested layouts would never settle.
void Resize(RectTransform& rect, Vec2 size) {
    if (Distance(rect.Size(), size) > 0.01f) rect.SetSize(size);
}

float FlexibleWeight(const RectTransform& child) {
    const Ref<LayoutElement> element = child.GetComponent<LayoutElement>();
    return element ? element->flexible : 0;
}

}  // namespace

REGISTER_TYPE(Layout, Component)
REGISTER_TYPE(LayoutElement, Component)
REGISTER_TYPE(LayoutGroup, Layout)
REGISTER_TYPE(LineLayout, LayoutGroup)
REGISTER_TYPE(RowLayout, LineLayout)
REGISTER_TYPE(ColumnLayout, LineLayout)
REGISTER_TYPE(GridLayout, LayoutGroup)
REGISTER_TYPE(SizeFitter, Layout)

class Layout::Queue {
public:
    Queue() {
        App().AddSystem(Phase::Layout, [this] { Flush(); });
    }

    void Add(Layout& layout) { waiting_.emplace_back(&layout); }

    void Flush() {
        // The whole roster is asked about its children only when the hierarchy's version has moved
        // since the last flush.
        if (const auto version = App().GetWorld().HierarchyVersion(); std::exchange(version_, version) != version) {
            Roster<Layout>::Get().ForEach([](Layout& layout) {
                if (!layout.dirty_ && layout.HaveChildrenChanged()) layout.MarkDirty();
            });
        }
        // Whatever still waits after the last round stays queued for the next flush.
        for (int round = 0; round < kMostRounds && !waiting_.empty(); ++round) {
            // The list is taken away first, so layouts marked during this round join the next one
            // and do not disturb the loop.
            for (const Ref<Layout> layout : std::exchange(waiting_, {})) {
                if (!layout) continue;
                // Cleared before Arrange, so that a change made meanwhile can queue this layout
                // again. One that is switched off simply leaves the queue; OnEnable marks it
                // again.
                layout->dirty_ = false;
                if (layout->IsActiveAndEnabled()) Guarded(layout.Get(), [&] { layout->Arrange(); });
            }
        }
    }

private:
    std::vector<Ref<Layout>> waiting_;
    std::uint64_t version_ = 0;
};

void Layout::Flush() {
    App().Service<Queue>().Flush();
}

void Layout::Invalidate(const RectTransform& rect) {
    // The group on the parent places this rectangle, so a new size here can shift its siblings.
    for (const RectTransform* node : {&rect, rect.ParentRect()}) {
        if (!node) continue;
        for (Layout* layout : node->layouts_) layout->MarkDirty();
    }
}

void Layout::InvalidateText(const Label& label) {
    // Climbs all the way up, because a fitter can sit any number of levels above its label.
    for (const RectTransform* node = &label.GetRect(); node; node = node->ParentRect()) {
        for (Layout* layout : node->layouts_) {
            if (layout->MeasuresText()) layout->MarkDirty();
        }
    }
}

void Layout::MarkDirty() {
    if (!std::exchange(dirty_, true)) App().Service<Queue>().Add(*this);
}

void Layout::Validate() {
    if (!RectOf(GetObject())) throw Error("a layout needs a rectangle: give '" + GetObject()->Name() + "' a `rect`");
}

// Only enabled layouts are in layouts_ and the roster, so invalidation and the check for changed
// children pass over the others.
void Layout::OnEnable() {
    GetRect().layouts_.push_back(this);
    Roster<Layout>::Get().Add(this);
    MarkDirty();
}

void Layout::OnDisable() {
    Roster<Layout>::Get().Remove(this);
    std::erase(GetRect().layouts_, this);
}

Rect LayoutGroup::PlaceBlock(Vec2 size) {
    RectTransform& rect = GetRect();
    const Vec2 needed = size + padding.Total();
    Resize(rect, {fitWidth ? needed.x : rect.Width(), fitHeight ? needed.y : rect.Height()});
    const Vec2 shares = AlignedPoint(align);
    // Lines up the same relative point of the block and of the padded area. Centred, a block 100
    // wide in 200 leaves 50 on each side. The rectangle has to be resized before this reads it.
    const Vec2 corner = PointIn(padding.Shrink(rect.LocalRect()), shares) - Scale(size, shares);
    return Rect::FromCorners(corner, corner + size);
}

void LayoutGroup::Place(RectTransform& child, Rect place) {
    if (child.AnchorMin() != child.AnchorMax()) child.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Resize(child, place.Size());
    // The position is that of the pivot: a pivot x of 0.25 in a place from 0 to 80 lands at 20.
    child.SetLocalPosition(ToVec3(PointIn(place, child.Pivot())));
}

const std::vector<Ref<RectTransform>>& LayoutGroup::GatherChildren() {
    children_.clear();
    activeChildren_.clear();
    for (Transform* child : GetTransform()->Children()) {
        if (!IsActive(child)) continue;
        // Recorded before ignored children and those without a rectangle are left out, since
        // HaveChildrenChanged compares against every active child.
        activeChildren_.emplace_back(child);
        const Ref<RectTransform> rect = RectOf(child->GetObject());
        const Ref<LayoutElement> element = child->GetComponent<LayoutElement>();
        if (rect && !(element && element->ignore)) children_.push_back(rect);
    }
    return children_;
}

bool LayoutGroup::HaveChildrenChanged() const {
    std::size_t count = 0;
    for (const Transform* child : GetTransform()->Children()) {
        // Compares in order, so swapped children count as a change. The size test comes first to
        // keep the index in range.
        if (IsActive(child) && (count == activeChildren_.size() || activeChildren_[count++].Get() != child))
            return true;
    }
    return count != activeChildren_.size();
}

std::vector<Vec2> LineLayout::MeasureChildren(const std::vector<Ref<RectTransform>>& children) const {
    const Vec2 inner = Turn(InnerSize());
    const auto weightOf = [&](Ref<RectTransform> child) { return share ? 1 : FlexibleWeight(*child); };
    // The loop takes off one spacing per child, one more than there are gaps, so one is added up
    // front. With 300 inside, spacing 10, a fixed child of 100 and two of weights 1 and 3, 310 -
    // 110 - 10 - 10 leaves 180, split into 45 and 135.
    float spare = inner.x + spacing;
    float weights = 0;
    for (const Ref<RectTransform> child : children) {
        weights += weightOf(child);
        spare -= spacing + (weightOf(child) > 0 ? 0 : Turn(child->Size()).x);
    }
    std::vector<Vec2> sizes;
    for (const Ref<RectTransform> child : children) {
        const Vec2 own = Turn(child->Size());
        const float weight = weightOf(child);
        // When the fixed children already fill the line, the weighted ones get length 0 instead of
        // a negative one.
        sizes.push_back({weight > 0 ? std::max(spare, 0.0f) * weight / weights : own.x, stretch ? inner.y : own.y});
    }
    return sizes;
}

void LineLayout::Arrange() {
    const auto& children = GatherChildren();
    const std::vector<Vec2> sizes = MeasureChildren(children);
    // Starting at minus one spacing cancels the gap that the loop adds after the last child.
    Vec2 total{sizes.empty() ? 0 : -spacing, 0};
    for (const Vec2 size : sizes) total = {total.x + size.x + spacing, std::max(total.y, size.y)};

    // Sizes are measured along the line; Turn is its own inverse and brings them back to x and y.
    const Rect block = PlaceBlock(Turn(total));
    const Vec2 shares = AlignedPoint(align);
    float along = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vec2 size = Turn(sizes[i]);
        const Vec2 across = Scale(block.Size() - size, shares);
        // A column counts down from the top: in a block 100 high with spacing 10, children of 30
        // and 20 have their lower edges at 70 and 40.
        const Vec2 corner =
            block.Min() + (vertical_ ? Vec2{across.x, block.height - along - size.y} : Vec2{along, across.y});
        Place(*children[i], Rect::FromCorners(corner, corner + size));
        along += sizes[i].x + spacing;
    }
}

void GridLayout::Arrange() {
    const auto& children = GatherChildren();
    if (children.empty()) {
        // With no children the rectangle can still shrink to its padding, and front() below is not
        // reached.
        PlaceBlock({});
        return;
    }
    const int count = static_cast<int>(children.size());
    const Vec2 cell = cellSize.value_or(children.front()->Size());
    const Vec2 step = cell + spacing;
    // One spacing is added because n cells have n - 1 gaps: 320 inside, cells of 100 and spacing
    // 10 give 330 / 110 = 3. The 0.01 absorbs rounding, and the lower bound keeps the divisor
    // above zero.
    const int fitting = FloorToInt((InnerSize().x + spacing.x + 0.01f) / std::max(step.x, 1.0f));
    const int across = columns > 0 ? columns : std::max(fitting, 1);
    // Rounds up: 7 children in 3 columns make 9 / 3 = 3 rows.
    const int rows = (count + across - 1) / across;
    // A list that grows downwards keeps its columns where they are; any other centres the cells it has.
    const int shown = fitHeight && !fitWidth ? across : std::min(across, count);
    const Rect block = PlaceBlock(Scale(step, {static_cast<float>(shown), static_cast<float>(rows)}) - spacing);
    for (int i = 0; i < count; ++i) {
        // In that grid child 0 gets row 2, the top one, and child 6 gets row 0.
        const int rowFromBottom = rows - 1 - i / across;
        const Vec2 index{static_cast<float>(i % across), static_cast<float>(rowFromBottom)};
        const Vec2 center = block.Min() + Scale(step, index) + cell / 2;
        const Vec2 half = cellSize.value_or(children[i]->Size()) / 2;
        Place(*children[i], Rect::FromCorners(center - half, center + half));
    }
}

void SizeFitter::Arrange() {
    const Ref<Label> label = GetComponentInChildren<Label>();
    if (!label) return;
    RectTransform& rect = GetRect();
    // Width comes first, because the preferred height of a wrapping label depends on its present
    // width. std::clamp needs `min` to be no greater than `max`.
    if (width) Resize(rect, {std::clamp(label->PreferredWidth() + padding.x, min.x, max.x), rect.Height()});
    if (height) Resize(rect, {rect.Width(), std::clamp(label->PreferredHeight() + padding.y, min.y, max.y)});
}

}  // namespace engine
