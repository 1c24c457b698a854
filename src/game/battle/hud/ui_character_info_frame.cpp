/*
 * Mirrors one hero's record in the frame's portrait, level, bars and status values. Setting
 * prepares the frame for a hero and passes through StatUpdate, which can be called again whenever
 * the record changes. The smaller setters refresh single values between those calls, and the
 * portrait's tint follows the hp bar.
 */
#include "game/battle/hud/ui_character_info_frame.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/hud/portrait.h"
#include "game/battle/hud/ui_character_status_bar.h"
#include "game/battle/hud/ui_cooltime_bar.h"
#include "game/player/user_data_character.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_image_group.h"
#include "game/ui/ui_number.h"

namespace game {
namespace {

constexpr float kSelectedX = 50;
constexpr float kSlideTime = 0.3f;
constexpr Color kFallenTint{0.22f, 0.2f, 0.3f, 1};

}  // namespace

REGISTER_TYPE(UICharacterInfoFrame, Component)

Ref<UICharacterInfoFrame> UICharacterInfoFrame::Setting(const Record& data) {
    // A slide still running from an earlier selection would otherwise carry the frame away from x
    // = 0.
    tween::Kill(pivot);
    pivot->SetAnchoredX(0);
    ShowPortrait(*characterThumbnailImage, data->id);
    bgImageGroup->SetImage(data->id);
    // Clears the timers of lasting effects, which StatUpdate doesn't touch.
    statusBar->Setting();
    StatUpdate(data);
    SetAPCount(data->apCount, data->apMaxCount);
    return this;
}

void UICharacterInfoFrame::StatUpdate(const Record& data) {
    levelNumber->SetValue(data->level);
    SetExp(data);
    SetHP(data);
    // This empties the gauge, so the current cooltime must follow it.
    cooltimeBar->Setting(data->cooltimeMax);
    cooltimeBar->SetValue(data->cooltime);
    statusBar->StatUpdate(data);
}

void UICharacterInfoFrame::Select(bool isSelect) {
    tween::Kill(pivot);
    tween::AnchoredMoveX(pivot, isSelect ? kSelectedX : 0, kSlideTime);
}

void UICharacterInfoFrame::SetExp(const Record& data) {
    expBar->SetValue(static_cast<float>(data->exp), static_cast<float>(data->MaxExp()));
}

void UICharacterInfoFrame::AddExp(float value) {
    expBar->AddValue(value);
}

void UICharacterInfoFrame::SetHP(const Record& data) {
    hpBar->SetValue(static_cast<float>(data->hp), static_cast<float>(data->stats.at(EnumDataStat::Hp)));
}

void UICharacterInfoFrame::AddHP(float value) {
    hpBar->AddValue(value);
}

void UICharacterInfoFrame::OnUpdate() {
    // Checked on each update against the bar's own value, so both SetHP and AddHP affect the tint
    // without setting it themselves.
    characterThumbnailImage->color = hpBar->nowValue > 0 ? Color{} : kFallenTint;
}

void UICharacterInfoFrame::SetCooltimeValue(float value) {
    cooltimeBar->SetValue(value);
}

void UICharacterInfoFrame::SetAPCount(int count, int max) {
    cooltimeBar->SetAPCount(count, max);
}

}  // namespace game
