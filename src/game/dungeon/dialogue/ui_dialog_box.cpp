#include "game/dungeon/dialogue/ui_dialog_box.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/text/utf8.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dialogue/dialog_manager.h"
#include "game/dungeon/dialogue/little_human.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/character/character_render_textures.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr int kFirstMonsterId = 100;
constexpr float kTextBesidePortraitX = 380;
constexpr float kTextAloneX = 56;
constexpr float kCursorGap = 20;
constexpr float kSpaceWidth = 10;
constexpr float kMenuOpenTime = 0.3f;
constexpr char32_t kOpeningQuote = U'\u201C';
constexpr char32_t kClosingQuote = U'\u201D';

template <class T>
Ref<T> SpawnPooled(Ref<T> original, Ref<Transform> parent) {
    ObjectPool::CreatePool(original, 0);
    return Spawn(original, parent);
}

}  // namespace

REGISTER_TYPE(UIDialogMenuButton, Component, CBButtonClick)
REGISTER_TYPE(UIDialogBox, Component)

Ref<UIDialogMenuButton> UIDialogMenuButton::Setting(const GameDataDialog::_menus& menuData,
                                                    std::function<void(int)> onClick) {
    const auto colors = std::ranges::find(colorTables, menuData.color, &ColorTable::key);
    if (colors == colorTables.end()) throw Error("colorTables has no entry for the menu colour " + menuData.color);
    onClick_ = std::move(onClick);
    clickValue = menuData.value.value();
    buttonImage->sprite = colors->sprite;
    titleText->color = colors->textColor;
    titleText->SetText(menuData.title);
    return this;
}

void UIDialogMenuButton::CBButtonClick() {
    if (const auto onClick = onClick_) onClick(clickValue);
}

Ref<UIDialogBox> UIDialogBox::Setting(int characterId, const std::string& dialogText) {
    Clear(/*isStory=*/true);
    nameTextMesh->SetText(TextHelper::Get(GameDataManager::GetData().gameDataCharacter[characterId].name));
    ShowPortrait(characterId);
    Print(dialogText);
    return this;
}

Ref<UIDialogBox> UIDialogBox::Setting(Ref<LittleHuman> speaker, int dialogId, std::function<void(int)> onMenuClicked) {
    Clear(/*isStory=*/false);
    human = speaker;
    onClickMenuButton = std::move(onMenuClicked);

    const DataContainers& data = GameDataManager::GetData();
    const GameDataLittleHuman& row = data.gameDataLittleHuman[human->id];
    nameTextMesh->SetText(FormatText("{0} <size=28><color=#BEB5B6>{1}</color></size>", row.name, row.job));
    const GameDataDialog& dialog = data.gameDataDialog[dialogId];
    for (const auto& menu : dialog.menus) {
        const auto button = SpawnPooled(menuButtonTemplate, rootMenuFrame);
        menuButtons.push_back(button->Setting(menu, Owned(this, &UIDialogBox::OnClickMenuButton)));
    }
    Print(dialog.dialog);
    return this;
}

void UIDialogBox::Clear(bool isStory) {
    ResetTransform();
    isLineAndStop = isStory;
    human = nullptr;
    onClickMenuButton = nullptr;
    onClosed = nullptr;
    marginX = 0;

    pivotThumbnail->texture = nullptr;
    thumbnailFrame->SetActive(false);
    const float textRight = pivotDialog->AnchoredPosition().x + pivotDialog->Width();
    pivotDialog->SetAnchoredX(isStory ? kTextBesidePortraitX : kTextAloneX);
    pivotDialog->SetWidth(textRight - pivotDialog->AnchoredPosition().x);
    ShowCursor(false);
    ClearText();
    RecycleChildren(rootMenuFrame);
    menuButtons.clear();
}

void UIDialogBox::ResetTransform() {
    RectOf(GetObject())->FillParent();
    GetTransform()->SetLocalRotation({});
    endImage->GetObject()->SetActive(false);
}

void UIDialogBox::ShowPortrait(int characterId) {
    CharacterRenderTextures& portraits = CharacterRenderTextures::Instance();
    if (characterId < kFirstMonsterId) {
        pivotThumbnail->texture = portraits.Thumbnail(characterId);
    } else {
        const auto& present = DungeonManager::Instance().nowBattleSpot->characters;
        const auto speaker = std::ranges::find(present, characterId, [](const auto& one) { return one->ID(); });
        if (speaker == present.end()) return;
        portraits.DialogThumbnailGenerator(*speaker);
        pivotThumbnail->texture = portraits.dialogThumbnailTexture();
    }
    thumbnailFrame->SetActive(true);
}

void UIDialogBox::Print(const std::optional<std::string>& dialogMessage) {
    StopAllRoutines();
    StartRoutine(PrintRoutine(dialogMessage.value_or(originalDialogText)));
}

Routine UIDialogBox::PrintRoutine(std::string dialogMessage) {
    isSkip = isSkipable = false;
    rootMenuFrame->GetObject()->SetActive(false);
    if (!isLineAndStop) audioTyping->Play();

    const std::u32string message = DecodeUtf8(dialogMessage);
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find(U'\n', start), message.size());
        co_await TypingRoutine(message.substr(start, end - start), /*isResetDialog=*/isLineAndStop);
        start = end + 1;
    }
    state = State::End;
    if (isLineAndStop) co_return Close();

    audioTyping->Stop();
    ShowCursor(false);
    rootMenuFrame->GetObject()->SetActive(true);
    rootMenuFrame->SetLocalScale({0, 1, 1});
    tween::ScaleX(rootMenuFrame, 1, kMenuOpenTime).SetEase(Ease::OutBack);
}

Routine UIDialogBox::TypingRoutine(std::u32string lineText, bool isResetDialog) {
    if (isResetDialog) {
        ClearText();
        audioTyping->Play();
    }
    state = State::Typing;
    const Ref<Label> row = AddText({}, /*activeSelf=*/true);
    const Vec2 rowStart = RectOf(row)->AnchoredPosition();
    const Ref<RectTransform> cursor = RectOf(cursorMesh);
    ShowCursor(false);
    cursor->SetHeight(RectOf(row)->Height());

    for (std::size_t typed = 1; typed <= lineText.size(); ++typed) {
        const char32_t letter = lineText[typed - 1];
        row->SetText(EncodeUtf8(std::u32string_view(lineText).substr(0, typed)));
        const float cursorX = rowStart.x + row->PreferredWidth() + kCursorGap + (letter == U' ' ? kSpaceWidth : 0);
        cursor->SetAnchoredPosition({cursorX, rowStart.y});
        if (letter == kClosingQuote) marginX = 0;
        if (letter == kOpeningQuote) marginX = cursorX;

        if (!isSkip) co_await WaitSeconds(typingTime);
        isSkipable = true;
        ShowCursor(true);
        if (const std::u32string rest = lineText.substr(typed); IsRowFull(*row, rest, letter)) {
            co_await TypingRoutine(rest, /*isResetDialog=*/false);
            break;
        }
    }
    if (!isSkip) co_await WaitSeconds(typingEndTime);
    if (!isResetDialog) co_return;

    audioTyping->Stop();
    ShowCursor(false);
    endImage->GetObject()->SetActive(true);
    state = State::LineStop;
    co_await WaitUntil([this] { return state == State::Typing; });
}

// After a space the whole next word has to fit, so that only a word longer than a row is ever split.
bool UIDialogBox::IsRowFull(const Label& row, std::u32string_view rest, char32_t last) const {
    if (rest.empty()) return false;
    const float nextWord = last == U' ' ? row.Measure(EncodeUtf8(rest.substr(0, rest.find(U' ')))) + kSpaceWidth : 0;
    return RectOf(cursorMesh)->AnchoredPosition().x + nextWord + kCursorGap >= rootDialog->Width();
}

void UIDialogBox::ShowCursor(bool isShown) {
    cursorMesh->GetObject()->SetActive(isShown);
}

Ref<Label> UIDialogBox::AddText(std::string text, bool activeSelf) {
    const Ref<Label> row = SpawnPooled(dialogTextTemplate, rootDialog);
    const Ref<RectTransform> rect = RectOf(row);
    rect->SetSizeDelta(RectOf(dialogTextTemplate)->SizeDelta());
    rect->SetAnchoredPosition({marginX, -rect->Height() * static_cast<float>(showTexts.size())});
    row->SetText(std::move(text));
    row->GetObject()->SetActive(activeSelf);
    showTexts.push_back(rect);
    return row;
}

void UIDialogBox::ClearText() {
    for (const Ref<RectTransform> row : showTexts) Recycle(row);
    showTexts.clear();
    endImage->GetObject()->SetActive(false);
    isSkip = isSkipable = false;
}

void UIDialogBox::OnTap(PointerEvent& /*event*/) {
    if (state == State::LineStop) return Next();
    if (state != State::Typing || isSkip || !isSkipable) return;
    isSkip = true;
    ShowCursor(false);
    tween::CompleteAll();
}

void UIDialogBox::Next() {
    if (endImage->GetObject()->IsActiveSelf()) state = State::Typing;
}

void UIDialogBox::Close() {
    CharacterRenderTextures::Instance().DialogThumbnailGeneratorStop();
    pivotThumbnail->texture = nullptr;
    const auto callback = std::exchange(onClosed, nullptr);
    DialogManager::Instance().Pop();
    if (callback) callback();
}

void UIDialogBox::OnClickMenuButton(int clickValue) {
    DialogManager& dialogue = DialogManager::Instance();
    switch (static_cast<EnumDataDialogMenuValue>(clickValue)) {
        case EnumDataDialogMenuValue::Find: return SearchStart();
        case EnumDataDialogMenuValue::Store: return human->OpenStore();
        case EnumDataDialogMenuValue::Close: return dialogue.DialogCount() > 1 ? dialogue.ShowFirstDialog() : Close();
    }
    dialogue.Push(human, clickValue);
}

void UIDialogBox::SearchStart() {
    AskYesNo(TextHelper::Get("탐색확인"), "탐색", "아니오", Owned(this, [this] {
                 GetObject()->SetActive(false);
                 human->Search([] { DialogManager::Instance().ShowFirstDialog(); });
             }));
}

}  // namespace game
