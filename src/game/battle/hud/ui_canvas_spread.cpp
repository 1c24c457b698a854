#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/rect_transform.h"
#include "game/battle/hud/ui_battle_character_canvas.h"
#include "game/ui/ui_bar.h"

namespace game {

/// Moves the plates of the character canvases under it until none covers another and all are on the screen.
class UICanvasSpread : public Component {
public:
    /// The room that a plate needs, in this object's units.
    Vec2 plateSize{180, 150};
    /// How much of the remaining way a plate goes in a second, as a rate of decay.
    float speed = 12;
    FIELDS(plateSize, speed)

private:
    static constexpr int kPasses = 8;
    static constexpr float kUnlimited = std::numeric_limits<float>::max();

    struct Plate {
        UIBattleCharacterCanvas* canvas;
        Vec2 home;
        float x;
    };

    void OnLateUpdate() override {
        Collect();
        for (int pass = 0; pass < kPasses; ++pass) PushApart();
        const float share = 1 - std::exp(-speed * Time::UnscaledDelta());
        for (const Plate& plate : plates_) Steer(plate, share);
    }

    void Collect() {
        plates_.clear();
        for (const Transform* child : GetTransform()->Children()) {
            const auto canvas = child->GetObject()->FindComponent<UIBattleCharacterCanvas>();
            if (!canvas || !canvas->hpBar->GetObject()->IsActiveInHierarchy()) continue;
            const Vec2 home = child->LocalPosition().XY();
            plates_.push_back({canvas, home, home.x});
        }
        std::ranges::sort(plates_, {}, &Plate::x);
    }

    void PushApart() {
        for (auto left = plates_.begin(); left != plates_.end(); ++left) {
            for (auto right = left + 1; right != plates_.end(); ++right) {
                if (std::abs(right->home.y - left->home.y) >= plateSize.y) continue;
                const float overlap = std::max(0.0f, plateSize.x - (right->x - left->x));
                left->x -= overlap / 2;
                right->x += overlap / 2;
            }
        }
    }

    void Steer(const Plate& plate, float share) const {
        const UIBattleCharacterCanvas& canvas = *plate.canvas;
        const float canvasScale = canvas.GetTransform()->LocalScale().x;
        const float scale = canvasScale * canvas.pivot->LocalScale().x;
        const float top = plate.home.y + canvas.pivot->AnchoredPosition().y * canvasScale + plateSize.y * canvasScale;
        const Vec2 halfScreen = RectOf(GetObject())->Size() / 2 / GetTransform()->LocalScale().x;
        // The plate of somebody who is out of sight leaves with them.
        const float reach =
            std::abs(plate.home.x) < halfScreen.x ? halfScreen.x - plateSize.x / 2 * canvasScale : kUnlimited;
        const Vec2 shift{std::clamp(plate.x, -reach, reach) - plate.home.x, std::min(0.0f, halfScreen.y - top)};
        canvas.plate->SetAnchoredPosition(Lerp(canvas.plate->AnchoredPosition(), shift / scale, share));
    }

    std::vector<Plate> plates_;
};

REGISTER_TYPE(UICanvasSpread, Component)

}  // namespace game
