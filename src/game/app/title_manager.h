#pragma once

#include <string>

#include "engine/ui/fwd.h"
#include "game/app/boot.h"
#include "game/core/engine.h"
#include "game/server/rt_records.h"

namespace engine {
class AudioListener;
class AudioSource;
}  // namespace engine

namespace game {

class UIBar;
class UINumber;

/// Drives the title scene: it readies the player's data, the tables and the sign-in, then loads the world behind itself
/// and leaves. It never waits for ever, except behind a notice that has a button.
class TitleManager : public Component {
public:
    /// Shows a status line, at once or by fading the last one out.
    void SetMessage(std::string msg, bool isFade);

    Ref<AudioListener> audioListener;
    Ref<Label> msgText;
    Ref<UIBar> progressBar;
    Ref<UINumber> progressNumber;
    /// Grows in when the title appears.
    Ref<Image> growImage;
    Ref<Image> fadeImage;
    std::string worldScene = kWorldScene;
    /// A scene may bind these four; the title does nothing with them.
    Ref<AudioSource> changeSceneAudio;
    Ref<Label> versionText;
    Ref<Object> tipObject;
    Ref<Label> tipText;
    FIELDS(audioListener, msgText, progressBar, progressNumber, growImage, fadeImage, worldScene, changeSceneAudio,
           versionText, tipObject, tipText)

private:
    void OnStart() override;

    Routine TitleRoutine();
    void HideEverything();
    Routine IntroRoutine();
    /// False when the game cannot go on; a notice then says why.
    Task<bool> CheckDataAndServerRoutine();
    Task<bool> LoadTablesRoutine(std::string dataVersion);

    Routine SignInRoutine();
    Routine ChooseSaveRoutine(ServerDataPlayer serverPlayer);

    Routine LoadSceneRoutine();
    Routine WaitForWorldRoutine();
    void ShowProgress(float share);
};

}  // namespace game
