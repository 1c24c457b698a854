#pragma once

#include "engine/ui/placement.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// Something that sets rectangles. It runs before drawing, and only after what it depends on has changed.
class Layout : public Component {
public:
    /// Brings every enabled layout up to date now, for code that needs a size or a place within the frame.
    static void Flush();
    /// Tells the layouts on a rectangle, and the group above it, that its size has changed.
    static void Invalidate(const RectTransform& rect);
    /// Tells the fitters on and above a label that its text has changed.
    static void InvalidateText(const Label& label);

    /// Call it after changing a field.
    void MarkDirty();
    void Validate() override;

protected:
    virtual void Arrange() = 0;
    /// Asked after any change to the hierarchy.
    virtual bool HaveChildrenChanged() const { return false; }
    virtual bool MeasuresText() const { return false; }
    RectTransform& GetRect() const { return *RectOf(GetObject()); }
    void OnEnable() override;
    void OnDisable() override;

private:
    class Queue;

    bool dirty_ = false;
};

/// How a layout group treats one child.
class LayoutElement : public Component {
public:
    /// The group leaves it where it is.
    bool ignore = false;
    /// Above 0: its length in a row or column is this share, by weight, of what the others leave.
    float flexible = 0;
    FIELDS(ignore, flexible)
};

/// Places its active children, in order. They keep their own sizes unless a field says otherwise.
class LayoutGroup : public Layout {
public:
    Insets padding;
    /// Where the children go when they do not fill the rectangle.
    Alignment align = Alignment::Center;
    /// The rectangle takes the width, or height, that its children need.
    bool fitWidth = false;
    bool fitHeight = false;
    FIELDS(padding, align, fitWidth, fitHeight)

protected:
    /// Fits the rectangle to a block of that size, and returns the block's place in it.
    Rect PlaceBlock(Vec2 size);
    static void Place(RectTransform& child, Rect place);
    Vec2 InnerSize() const { return GetRect().Size() - padding.Total(); }
    const std::vector<Ref<RectTransform>>& GatherChildren();

private:
    bool HaveChildrenChanged() const override;

    std::vector<Ref<RectTransform>> children_;
    std::vector<Ref<Transform>> activeChildren_;
};

class LineLayout : public LayoutGroup {
public:
    float spacing = 0;
    /// The children are made as high as a row, or as wide as a column.
    bool stretch = false;
    /// The children share the length equally.
    bool share = false;
    FIELDS(spacing, stretch, share)

protected:
    explicit LineLayout(bool vertical) : vertical_(vertical) {}

private:
    void Arrange() override;
    /// Swaps x and y in a column, so that x is always along the line.
    Vec2 Turn(Vec2 v) const { return vertical_ ? Vec2{v.y, v.x} : v; }
    std::vector<Vec2> MeasureChildren(const std::vector<Ref<RectTransform>>& children) const;

    bool vertical_;
};

/// From left to right.
class RowLayout : public LineLayout {
public:
    RowLayout() : LineLayout(false) {}
};

/// From top to bottom.
class ColumnLayout : public LineLayout {
public:
    ColumnLayout() : LineLayout(true) {}
};

/// Equal cells, row by row from the top left.
class GridLayout : public LayoutGroup {
public:
    /// With none, the size of the first child; and the children keep their own.
    std::optional<Vec2> cellSize;
    Vec2 spacing;
    /// 0 for as many as fit.
    int columns = 0;
    FIELDS(cellSize, spacing, columns)

private:
    void Arrange() override;
};

/// Sizes its rectangle to a label: the one on its object or the first one under it.
class SizeFitter : public Layout {
public:
    bool width = false;
    bool height = false;
    /// Added to the label's preferred size.
    Vec2 padding;
    Vec2 min;
    Vec2 max{1e6f, 1e6f};
    FIELDS(width, height, padding, min, max)

private:
    void Arrange() override;
    bool MeasuresText() const override { return true; }
};

}  // namespace engine
