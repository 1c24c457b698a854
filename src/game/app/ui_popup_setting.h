#pragma once

#include <vector>

#include "engine/ui/fwd.h"
#include "game/ui/ui_popup.h"

namespace game {

class CreditCut;
class UIHelpItem;
class UIImageGroup;
class UISocialLink;
class UISocialLoginButton;
class UIToggleSwitch;

/// The player's options, linked accounts and help pages. What a switch changes reaches the file with the next save.
class UIPopupSetting : public UIPopupOf<UIPopupSetting> {
public:
    void CBButtonChangeQuality();
    void CBToggleFps(bool isOn);
    void CBButtonChangeLanguage();
    void CBButtonCredits();

    Ref<UIToggleSwitch> musicSwitch;
    Ref<UIToggleSwitch> soundSwitch;
    Ref<UIToggleSwitch> fpsSwitch;
    Ref<UIToggleSwitch> repeatAlramSwitch;
    Ref<Label> qualityButtonText;
    Ref<UIImageGroup> languageImageGroup;
    Ref<Label> languageText;
    /// Has one child of its own before the help list is built.
    Ref<Object> rootHelpFrame;
    Ref<UIHelpItem> helpItemTemplate;
    Ref<CreditCut> creditCut;
    /// Each child is a `UISocialLoginButton`.
    Ref<Object> rootSocialButtons;
    Ref<Button> signInButton;
    /// Stands in for the two above while the server is out of reach.
    Ref<Object> offlineNote;
    Ref<UISocialLink> linkFrame;
    FIELDS(musicSwitch, soundSwitch, fpsSwitch, repeatAlramSwitch, qualityButtonText, languageImageGroup, languageText,
           rootHelpFrame, helpItemTemplate, creditCut, rootSocialButtons, signInButton, offlineNote, linkFrame)

    std::vector<Ref<UISocialLoginButton>> socialButtons;

private:
    void OnCreate() override;
    void OnEnterStart() override;

    void OnChangedMusic(bool isOn);
    void OnChangedSound(bool isOn);
    void OnChangedRepeatAlram(bool isOn);
    void ReflashQuality();
    void ReflashLanguage();
    void ReflashHelpList();

    void CollectSocialButtons();
    void ReflashSocialButtonState();
    void OnChangedSocialLogin();
    void OnAuthStart(Ref<UISocialLoginButton> loginButton);
};

}  // namespace game
