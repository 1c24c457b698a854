// Moving and turning the characters, and what they throw.

#include "engine/animation/animator.h"
#include "engine/tween/tween.h"
#include "game/battle/actions/battle_action.h"
#include "game/battle/bullet.h"
#include "game/core/object_pool.h"

namespace game {
namespace {

constexpr float kFadeSeconds = 0.1f;

Vec3 Between(Ref<Transform> from, Ref<Transform> to) {
    return to->Position() - from->Position();
}

/// The move that brings `mover` within a hand's breadth of `target`.
Vec3 OffsetToReach(Ref<BattleCharacter> mover, Ref<BattleCharacter> target) {
    // At a distance of 5 with radii of 0.5 and 0.7, the move is 5 - 1.3 = 3.7 toward the target.
    // If the two stand closer than 1.3, the length turns negative and the mover backs away to the
    // same gap.
    constexpr float kGap = 0.1f;
    const Vec3 direction = Between(mover->GetTransform(), target->GetTransform());
    return direction.Normalized() * (direction.Length() - (mover->Radius() + target->Radius() + kGap));
}

/// A tween that somebody kills ends the wait as well.
Routine Await(Tween tween) {
    // Wraps the tween in a routine, the form in which the actions here hand a wait to FinishAfter.
    co_await tween;
}

}  // namespace

class PMCAAttackAction : public BattleAction {
public:
    std::string actionName;
    CharacterVar owner{"owner"};
    FIELDS(actionName, owner)

private:
    void OnEnter() override {
        if (const auto actor = Get(owner)) actor->animator->CrossFade(actionName, kFadeSeconds);
        Finish();
    }
};

/// Finishes at once, while the dash goes on.
class PMCADashToTarget : public BattleAction {
public:
    CharacterVar owner{"owner"};
    CharacterVar target{"target"};
    ObjectVar dustEffect;
    FIELDS(owner, target, dustEffect)

private:
    // The body sets off after the delay and arrives 0.048 + 0.432 = 0.48 seconds after the action
    // began. A graph that strikes on arrival has to wait that long itself.
    static constexpr float kDelay = 0.048f;
    static constexpr float kSeconds = 0.432f;
    static constexpr float kDustSeconds = 3;

    void OnEnter() override {
        // A card aimed at its own user makes no dash, since there would be no direction to run or
        // to face.
        if (Get(target) && Get(target) != Get(owner)) Dash(Get(owner), Get(target));
        Finish();
    }

    void Dash(Ref<BattleCharacter> runner, Ref<BattleCharacter> goal) const {
        const Ref<Transform> body = runner->GetTransform();
        // The offset is measured now and applied as a relative move, so a target that shifts
        // during the dash is not followed. The move and the turn share one delay and one length,
        // while the animation starts blending at once.
        tween::MoveBy(body, OffsetToReach(runner, goal), kSeconds).SetDelay(kDelay);
        tween::Rotate(body, Quat::LookRotation(Between(body, goal->GetTransform())), kSeconds).SetDelay(kDelay);
        runner->animator->CrossFade("DashForward", kFadeSeconds);
        // The dust is optional. It is spawned where the run begins and stays there while the body
        // moves off.
        if (Get(dustEffect)) Recycle(ObjectPool::Spawn(Get(dustEffect), body->Position()), kDustSeconds);
    }
};

class PMCAFlashToTarget : public BattleAction {
public:
    CharacterVar owner{"owner"};
    CharacterVar target{"target"};
    Ease ease = Ease::OutQuad;
    float moveTime = 0;
    FIELDS(owner, target, ease, moveTime)

private:
    void OnEnter() override {
        if (!Get(target)) return Finish();
        const Vec3 offset = OffsetToReach(Get(owner), Get(target));
        // Unlike the dash, this holds the graph until the move has ended. It leaves the owner's
        // rotation as it was.
        FinishAfter(Await(tween::MoveBy(Get(owner)->GetTransform(), offset, moveTime).SetEase(ease)));
    }
};

class PMCAMoveObjectToTarget : public BattleAction {
public:
    NESTED_ENUM(TweenKind, Move, Jump)

    /// What is moved.
    Var<Ref<Transform>> owner;
    CharacterVar target{"target"};
    TweenKind tweenKind = TweenKind::Move;
    float jumpPower = 0;
    float moveTime = 0;
    Ease ease = Ease::Linear;
    FIELDS(owner, target, tweenKind, jumpPower, moveTime, ease)

private:
    void OnEnter() override {
        // With either end missing there is no path to fly, so the action finishes at once and
        // nothing explodes.
        if (!Get(owner) || !Get(target)) return Finish();
        FinishAfter(Fly(Get(owner), Get(target)));
    }

    Routine Fly(Ref<Transform> mover, Ref<BattleCharacter> goal) {
        const Vec3 direction = Between(mover, goal->GetTransform());
        // Stops at the target's radius, then adds its collider centre. From the origin to a target
        // at (0, 0, 10) with radius 1 and centre (0, 1, 0), the end is (0, 1, 9). The point is
        // fixed at the start, so a target that moves is not tracked.
        const Vec3 end =
            mover->Position() + direction.Normalized() * (direction.Length() - goal->Radius()) + goal->ColliderCenter();
        const Tween flight = tweenKind == TweenKind::Jump ? tween::Jump(mover, end, jumpPower, 1, moveTime)
                                                          : tween::Move(mover, end, moveTime);
        co_await flight.SetEase(ease);
        // The mover is tested again because it may have been destroyed during the flight. One that
        // carries no Bullet simply arrives.
        if (const Ref<Bullet> bullet = mover ? mover->GetComponent<Bullet>() : nullptr) bullet->Explosion(mover);
    }
};

class PMCARotateToTarget : public BattleAction {
public:
    Var<Ref<Transform>> owner{"owner"};
    Var<Ref<Transform>> target{"target"};
    float rotationTime = 0;
    FIELDS(owner, target, rotationTime)

private:
    void OnEnter() override {
        // Facing oneself gives no direction, so that case is left out. The turn goes on after the
        // action has finished.
        if (Get(target) && Get(target) != Get(owner)) {
            tween::Rotate(Get(owner), Quat::LookRotation(Between(Get(owner), Get(target))), rotationTime);
        }
        Finish();
    }
};

class PMCAReturnToPosition : public BattleAction {
public:
    CharacterVar owner{"owner"};
    float jumpHeight = 1.5f;
    FIELDS(owner, jumpHeight)

private:
    static constexpr float kJumpDelay = 0.08f;
    static constexpr float kJumpSeconds = 0.7f;
    static constexpr float kTurnDelay = 0.4f;
    static constexpr float kTurnSeconds = 0.3f;
    // Must outlast both tweens: the jump runs from 0.08 to 0.78 seconds and the turn from 0.4 to
    // 0.7. If either is made longer than this, the graph goes on while the character is still
    // moving.
    static constexpr float kSeconds = 1;

    void OnEnter() override { FinishAfter(JumpBack(Get(owner))); }

    Routine JumpBack(Ref<BattleCharacter> jumper) {
        const Ref<Transform> body = jumper->GetTransform();
        jumper->animator->CrossFade("DashBack", kFadeSeconds);
        tween::Jump(body, jumper->savePosition, jumpHeight, 1, kJumpSeconds).SetDelay(kJumpDelay);
        tween::Rotate(body, jumper->saveRotation, kTurnSeconds).SetDelay(kTurnDelay);
        // Waits by the clock and not on the tweens, so a jump that is killed early still takes the
        // full second.
        co_await WaitSeconds(kSeconds);
    }
};

class PMCAReturnToRotation : public BattleAction {
public:
    CharacterVar owner{"owner"};
    float runTime = 0.1f;
    FIELDS(owner, runTime)

private:
    void OnEnter() override {
        // The graph is held until the character faces its saved rotation again or the tween is
        // killed. The position is not touched.
        FinishAfter(Await(tween::Rotate(Get(owner)->GetTransform(), Get(owner)->saveRotation, runTime)));
    }
};

class PMCATweenScale : public BattleAction {
public:
    Var<Ref<Transform>> target{"target"};
    Var<Vec3> scale;
    float time = 1;
    Ease ease = Ease::Linear;
    FIELDS(target, scale, time, ease)

private:
    void OnEnter() override {
        // Starts the change and lets the graph go on, so a state that needs the final size must
        // wait for `time` by other means.
        if (Get(target)) tween::Scale(Get(target), Get(scale), time).SetEase(ease);
        Finish();
    }
};

REGISTER_TYPE(PMCAAttackAction, GraphAction)
REGISTER_TYPE(PMCADashToTarget, GraphAction)
REGISTER_TYPE(PMCAFlashToTarget, GraphAction)
REGISTER_TYPE(PMCAMoveObjectToTarget, GraphAction)
REGISTER_TYPE(PMCARotateToTarget, GraphAction)
REGISTER_TYPE(PMCAReturnToPosition, GraphAction)
REGISTER_TYPE(PMCAReturnToRotation, GraphAction)
REGISTER_TYPE(PMCATweenScale, GraphAction)

}  // namespace game
