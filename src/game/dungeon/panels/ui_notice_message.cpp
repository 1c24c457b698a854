/*
 * Stacks short messages and retires each when its time is up. Print adds a line and lays out the
 * whole column again, while OnUpdate takes each line from Show through Hiding to Hided, then
 * returns its label to the pool and drops its entry.
 */
#include "game/dungeon/panels/ui_notice_message.h"

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/object_pool.h"

namespace game {
namespace {

constexpr float kMoveTime = 0.3f;
constexpr float kFadeOutTime = 0.3f;
constexpr Vec3 kPunch{0.3f, 0, 0};

}  // namespace

REGISTER_TYPE(UINoticeMessage, Component)

void UINoticeMessage::Print(const std::string& message) {
    const Ref<Label> line = Spawn(lineTemplate, GetTransform());
    line->SetText(message);
    line->SetAlpha(1);
    RectOf(line)->SetSizeDelta({0, defaultHeight});
    messages.push_back({line, showTime});
    Arrange();
}

void UINoticeMessage::Arrange() {
    float y = 0;
    for (std::size_t age = 0; age < messages.size(); ++age) {
        const Ref<RectTransform> line = RectOf(messages[messages.size() - 1 - age].messageText);
        // With the default values, ages 0 to 4 get y 0, 90, 170, 230 and 290: past the end of
        // addYs, each line builds on the y of the one before.
        y = age < addYs.size() ? addYs[age] : y + defalutY;
        // Older lines share the last height, so addHeights must not be empty.
        const Vec2 size{0, addHeights[std::min(age, addHeights.size() - 1)]};

        tween::Kill(line);
        if (age == 0) {
            line->SetAnchoredPosition({0, y});
            line->SetSizeDelta(size);
            tween::PunchScale(line, kPunch, kMoveTime);
        } else {
            tween::AnchoredMoveY(line, y, kMoveTime);
            tween::SizeDelta(line, size, kMoveTime);
        }
    }
}

void UINoticeMessage::OnUpdate() {
    using State = MessageData::State;
    for (MessageData& message : messages) {
        message.timer -= Time::Delta();
        if (message.state == State::Show && message.timer <= 0) {
            message.state = State::Hiding;
            tween::Fade(message.messageText, 0, kFadeOutTime);
        } else if (message.state == State::Hiding && !tween::IsTweening(message.messageText)) {
            message.state = State::Hided;
            Recycle(message.messageText);
        }
    }
    // Removed after the loop, since erasing inside it would invalidate its iterators. With one
    // showTime for all, the oldest lines go first, so the others keep their places.
    std::erase_if(messages, [](const MessageData& message) { return message.state == State::Hided; });
}

}  // namespace game
