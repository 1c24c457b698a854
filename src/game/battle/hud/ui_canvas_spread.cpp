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
    Vec2 heroPlateSize{180, 150};
    /// A hero's plate lacks a row and a column, and closes up by this much.
    Vec2 heroPlateShift;
    /// The top right corner, which plates leave to the buttons there.
    Vec2 cornerSize;
    /// How much of the remaining way a plate goes in a second, as a rate of decay.
    float speed = 12;
    FIELDS(plateSize, heroPlateSize, heroPlateShift, cornerSize, speed)

private:
    static constexpr int kPasses = 8;
    static constexpr float kUnlimited = std::numeric_limits<float>::max();

    struct Plate {
        UIBattleCharacterCanvas* canvas;
        Vec2 home;
        Vec2 size;
        float x;
    };

    void OnLateUpdate() override {
        Collect();
        for (int pass = 0; pass < kPasses; ++pass) {
            PushApart();
            LeaveCorner();
        }
        const float share = 1 - std::exp(-speed * Time::UnscaledDelta());
        for (const Plate& plate : plates_) Steer(plate, share);
    }

    void Collect() {
        plates_.clear();
        for (const Transform* child : GetTransform()->Children()) {
            const auto canvas = child->GetObject()->FindComponent<UIBattleCharacterCanvas>();
            if (!canvas || !canvas->hpBar->GetObject()->IsActiveInHierarchy()) continue;
            const Vec2 home = child->LocalPosition().XY();
            plates_.push_back({canvas, home, canvas->team == BattleTeam::My ? heroPlateSize : plateSize, home.x});
        }
        std::ranges::sort(plates_, {}, &Plate::x);
    }

    void PushApart() {
        for (auto left = plates_.begin(); left != plates_.end(); ++left) {
            for (auto right = left + 1; right != plates_.end(); ++right) {
                const float rise = right->home.y - left->home.y;
                if (rise >= left->size.y || -rise >= right->size.y) continue;
                const float overlap = std::max(0.0f, (left->size.x + right->size.x) / 2 - (right->x - left->x));
                left->x -= overlap / 2;
                right->x += overlap / 2;
            }
        }
    }

    void LeaveCorner() {
        const Vec2 corner = HalfScreen() - cornerSize;
        for (Plate& plate : plates_) {
            const bool isUnderCorner = plate.home.y + plate.size.y > corner.y && plate.home.x < HalfScreen().x;
            if (isUnderCorner) plate.x = std::min(plate.x, corner.x - plate.size.x / 2);
        }
    }

    Vec2 HalfScreen() const { return RectOf(GetObject())->Size() / 2 / GetTransform()->LocalScale().x; }

    void Steer(const Plate& plate, float share) const {
        const UIBattleCharacterCanvas& canvas = *plate.canvas;
        const float canvasScale = canvas.GetTransform()->LocalScale().x;
        const float scale = canvasScale * canvas.pivot->LocalScale().x;
        const Vec2 size = plate.size * canvasScale * (canvas.team == BattleTeam::My ? 1 : canvas.plate->LocalScale().x);
        const float top = plate.home.y + canvas.pivot->AnchoredPosition().y * canvasScale + size.y;
        const Vec2 halfScreen = HalfScreen();
        // The plate of somebody who is out of sight leaves with them.
        const float reach = std::abs(plate.home.x) < halfScreen.x ? halfScreen.x - size.x / 2 : kUnlimited;
        Vec2 shift{std::clamp(plate.x, -reach, reach) - plate.home.x, std::min(0.0f, halfScreen.y - top)};
        if (canvas.team == BattleTeam::My) shift += heroPlateShift;
        canvas.plate->SetAnchoredPosition(Lerp(canvas.plate->AnchoredPosition(), shift / scale, share));
    }

    std::vector<Plate> plates_;
};

REGISTER_TYPE(UICanvasSpread, Component)

}  // namespace game
