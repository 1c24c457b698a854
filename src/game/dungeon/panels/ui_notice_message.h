#pragma once

#include <string>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

/// A column of short lines that push one another up and fade away.
class UINoticeMessage : public Component {
public:
    struct MessageData {
        enum class State { Show, Hiding, Hided };

        Ref<Label> messageText;
        float timer = 0;
        State state = State::Show;
    };

    void Print(const std::string& message);

    Ref<Label> lineTemplate;
    float showTime = 3;
    /// The step between the lines that `addYs` has no place for.
    float defalutY = 60;
    /// Both lists start with the newest line.
    std::vector<float> addYs{0, 90, 170};
    float defaultHeight = 140;
    std::vector<float> addHeights{90, 75, 50};
    FIELDS(lineTemplate, showTime, defalutY, addYs, defaultHeight, addHeights)

    /// Oldest first.
    std::vector<MessageData> messages;

private:
    void OnUpdate() override;
    void Arrange();
};

}  // namespace game
