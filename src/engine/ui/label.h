#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/placement.h"
#include "engine/ui/text/font.h"

namespace engine {

/// Text in any language, with <color>, <size>, <b> and <i> tags. It is shaped only when it is measured or drawn.
class Label : public Graphic {
public:
    Label();
    ~Label() override;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);

    /// The width of its longest line at full size, unwrapped.
    float PreferredWidth() const;
    /// Its height at full size, wrapped to its present width.
    float PreferredHeight() const;
    /// Whether it sticks out of its rectangle even after shrinking.
    bool Overflows() const;
    /// How wide one line of other, untagged text would be in this label.
    float Measure(std::string_view plainText) const;

    void Paint(Painter& painter) override;

    Font font = Font::Body;
    bool bold = false;
    Alignment align = Alignment::Center;
    bool wrap = false;
    /// When set, text that does not fit shrinks until it does, or down to this size.
    float minFontSize = 0;
    float lineSpacing = 1;
    /// Off for what players type.
    bool richText = true;
    float outline = 0;
    Color outlineColor = Color::Hex(0x0B0916);
    FIELDS(text_, fontSize_, font, bold, align, wrap, minFontSize, lineSpacing, richText, outline, outlineColor)

private:
    struct Cache;

    Cache& Shaped() const;
    Cache& Arranged() const;
    void Changed();

    std::string text_;
    float fontSize_ = 32;
    mutable std::unique_ptr<Cache> cache_;
};

}  // namespace engine
