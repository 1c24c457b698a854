#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/animation/state_behaviour.h"
#include "engine/model/skeleton.h"
#include "engine/scene/component.h"

namespace engine {

class ModelRenderer;
class Rig;

/// Plays the states of a `Rig` on the first `ModelRenderer` on or below its object, in scaled time.
/// Each time it is enabled it starts again from the rig's entry state; its parameters and speed are kept.
class Animator : public Component, private Poser {
public:
    /// Fades into a state, from the state's start, over `seconds`. An unknown state is reported and changes nothing.
    void CrossFade(std::string_view state, float seconds);
    /// The same, with the fade given as a share of the new state's length.
    void CrossFadeNormalized(std::string_view state, float share);
    void Play(const std::string& state) { CrossFade(state, 0); }
    bool HasState(std::string_view state) const;
    /// The state last entered, even while it is still fading in. It has no name while the animator is disabled.
    StateInfo CurrentState() const;

    /// A trigger that no transition takes at the next step lapses. A frozen animator takes no steps.
    void SetTrigger(const std::string& name);
    /// Parameters need no declaring, and start at zero.
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1 : 0); }
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetFloat(std::string_view name, float value);
    /// Eases toward `value`, which it all but reaches after `dampTime` seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    float GetFloat(std::string_view name) const;

    /// Where this step's root motion would put the object. Nothing moves it unless a listener of `onMove` does.
    Vec3 RootPosition() const;
    Quat RootRotation() const;

    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> found;
        for (const auto& entry : behaviours) {
            for (const auto& behaviour : entry.second) {
                if (T* match = dynamic_cast<T*>(behaviour.Get())) found.push_back(match);
            }
        }
        return found;
    }

    void Validate() override;

    Ref<Rig> rig;
    /// 0 freezes the figure as it stands.
    float speed = 1;
    /// By the name of the state that they run with.
    std::map<std::string, std::vector<Polymorphic<StateBehaviour>>> behaviours;
    FIELDS(rig, speed, behaviours)

    /// After each step in a state whose clip travels.
    Event<> onMove;
    /// With the name of a clip's event, as the clip passes it.
    Event<std::string> onEvent;

private:
    friend class AnimationSystem;

    /// A state that is playing. All but the last are fading out beneath the ones after them.
    struct Playing {
        int state = 0;
        float time = 0;
        float fade = 0;
        Clip::Moment moment;

        float Weight() const { return time >= fade ? 1 : SmoothStep(time / fade); }
    };

    void OnEnable() override;
    void OnDisable() override;
    BonePose PoseOf(int bone) const override;

    void Step(float deltaTime);
    void TakeTransition();
    void Enter(int state, float fade);
    void AdvanceClips(float seconds);
    /// Events, root motion, behaviours and the end of the clip, for the current state's time since `from`.
    void RunCurrentState(float from);
    void Travel(float from, float to);
    void Tell(void (StateBehaviour::*callback)(Animator&, const StateInfo&), const StateInfo& info);

    Ref<ModelRenderer> renderer_;
    std::vector<int> trackOfBone_;
    std::vector<Playing> playing_;
    /// Changes whenever `playing_` gets a new last state or is emptied, which any callback may cause.
    int entries_ = 0;
    std::vector<Clip::Moment> overlayMoments_;
    double overlayTime_ = 0;
    float overlayWeight_ = 1;
    std::map<std::string, float, std::less<>> parameters_;
    std::vector<std::string> triggers_;
    bool transitionsDue_ = false;
    Clip::Sample travel_;
};

}  // namespace engine
