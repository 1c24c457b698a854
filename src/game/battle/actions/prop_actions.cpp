// Spawning and removing a card's props: particle effects, missiles and trails.

#include "engine/particles/particle_system.h"
#include "engine/particles/particle_trail.h"
#include "engine/tween/tween.h"
#include "game/battle/actions/battle_action.h"
#include "game/battle/actions/card_fsm.h"
#include "game/battle/bullet.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"

namespace game {

// Base of the three spawning actions, which all spawn a prop, pose it and then hand it to Keep.
// Keep is what ties the prop to the graph and the card, so a prop that skipped it would have
// nobody to send it back.
class SpawnAction : public BattleAction {
protected:
    /// A prop that the graph keeps no variable for could never be removed, so it goes back by itself.
    void Keep(Ref<Object> prop, const ObjectVar& variable) {
        constexpr float kUnkeptSeconds = 5;
        // The early return also skips the card's Hold, so an unkept prop belongs to its timer
        // alone.
        if (!variable.IsSet()) return Recycle(prop, kUnkeptSeconds);
        Set(variable, prop);
        // PMCARemoveEffect undoes this with Release. Without a CardFSM beside the graph, the
        // variable is the only thing that keeps the prop.
        if (const auto card = GetObject()->GetComponent<CardFSM>()) card->Hold(prop);
    }

    // An attached prop is spawned under the anchor with the offset handed on. A loose one gets a
    // fixed world place, with the offset along the world axes: an anchor at (2, 0, 1) and an
    // offset of (0, 1, 0) give (2, 1, 1).
    static Ref<Object> SpawnAt(Ref<Object> original, Ref<Transform> anchor, bool isAttach, Vec3 offset) {
        return isAttach ? ObjectPool::Spawn(original, anchor, offset)
                        : ObjectPool::Spawn(original, anchor->Position() + offset);
    }
};

// Puts a prop on one of a character's handlers, such as a hand or foot, and can let it grow into
// view.
class PMCAAttachObject : public SpawnAction {
public:
    CharacterVar owner{"owner"};
    ObjectVar objectTemplate;
    BattleCharacter::HandlerKind handlerKind = BattleCharacter::HandlerKind::Foot;
    bool isAttach = true;
    Vec3 localPosition;
    Vec3 rotation;
    ObjectVar targetToRotation;
    float scale = 1;
    float showTime = 0;
    Ease showEase = Ease::Linear;
    ObjectVar saveObject;
    FIELDS(owner, objectTemplate, handlerKind, isAttach, localPosition, rotation, targetToRotation, scale, showTime,
           showEase, saveObject)

private:
    void OnEnter() override {
        if (Get(owner) && Get(objectTemplate)) Attach(Get(owner));
        // Finishes even when there was no owner or template, so the graph goes on without the
        // prop.
        Finish();
    }

    void Attach(Ref<BattleCharacter> holder) {
        const Ref<Transform> handler = holder->GetHandlerTransform(handlerKind);
        // A figure without that handler carries the prop at its own transform instead.
        const Ref<Object> prop =
            SpawnAt(Get(objectTemplate), handler ? handler : holder->GetTransform(), isAttach, localPosition);
        const Ref<Transform> pose = prop->GetTransform();
        Aim(pose);
        // A prop with a show time starts at 0 and the tween brings it to full scale; with a show
        // time of 0 it has its scale at once.
        pose->SetLocalScale(showTime > 0 ? 0 : scale);
        if (showTime > 0) tween::Scale(pose, scale, showTime).SetEase(showEase);
        Keep(prop, saveObject);
    }

    // An aim object overrides the fixed angles. A character is looked at in its centre rather than
    // at its transform's position; the angles are local, so they count from the anchor when the
    // prop is attached.
    void Aim(Ref<Transform> pose) const {
        const Ref<Object> aim = Get(targetToRotation);
        if (!aim) return pose->SetLocalEulerAngles(rotation);
        const auto character = aim->GetComponent<BattleCharacter>();
        pose->LookAt(character ? character->CenterPosition() : aim->GetTransform()->Position());
    }
};

// Like PMCAAttachObject, but anchored to any transform and without the growing.
class PMCACreateEffect : public SpawnAction {
public:
    ObjectVar effectTemplate;
    Var<Ref<Transform>> owner{"owner"};
    bool isAttach = true;
    Vec3 position;
    Vec3 rotation;
    Var<Ref<Transform>> target;
    float scale = 1;
    ObjectVar saveEffect;
    FIELDS(effectTemplate, owner, isAttach, position, rotation, target, scale, saveEffect)

private:
    void OnEnter() override {
        if (Get(owner) && Get(effectTemplate)) Create(Get(owner));
        Finish();
    }

    void Create(Ref<Transform> anchor) {
        const Ref<Object> effect = SpawnAt(Get(effectTemplate), anchor, isAttach, position);
        const Ref<Transform> pose = effect->GetTransform();
        if (Get(target)) {
            // The direction runs from the anchor, not from the effect, so the position offset does
            // not tilt it.
            pose->SetRotation(Quat::LookRotation(Get(target)->Position() - anchor->Position()));
        } else {
            pose->SetLocalEulerAngles(rotation);
        }
        pose->SetLocalScale(scale);
        Keep(effect, saveEffect);
    }
};

// Spawns a loose prop, never attached, from a point, an offset or both.
class PMCASpawnObject : public SpawnAction {
public:
    ObjectVar spawnTemplate;
    Var<Ref<Transform>> spawnPoint;
    Var<Vec3> position;
    Var<Vec3> rotation;
    ObjectVar storeObject;
    FIELDS(spawnTemplate, spawnPoint, position, rotation, storeObject)

private:
    void OnEnter() override {
        const Ref<Transform> point = Get(spawnPoint);
        // Without a point the position counts from the world's origin; with a point at (1, 0, 0),
        // a position of (0, 2, 0) gives (1, 2, 0).
        const Vec3 place = (point ? point->Position() : Vec3{}) + Get(position);
        // A rotation that is set wins over the point's own.
        const Quat facing = point && !rotation.IsSet() ? point->Rotation() : Quat::Euler(Get(rotation));
        if (Get(spawnTemplate)) Keep(ObjectPool::Spawn(Get(spawnTemplate), place, facing), storeObject);
        Finish();
    }
};

// The counterpart of SpawnAction's Keep: takes the prop from the card, then sends it back.
class PMCARemoveEffect : public BattleAction {
public:
    ObjectVar savedEffect;
    float removeTime = 0;
    FIELDS(savedEffect, removeTime)

private:
    void OnEnter() override {
        if (Get(savedEffect)) Remove(Get(savedEffect));
        // Cleared at once, though the prop may linger for the remove time, so running the action
        // again finds nothing to remove twice.
        Set(savedEffect, nullptr);
        Finish();
    }

    void Remove(Ref<Object> prop) const {
        if (const auto card = GetObject()->GetComponent<CardFSM>()) card->Release(prop);
        // A bullet sees to its own removal, so the particle stop and the Recycle below are left
        // out for it.
        if (const auto bullet = prop->GetComponent<Bullet>()) return bullet->Remove(removeTime);
        FXHelper::Stop(prop->GetComponent<ParticleSystem>());
        Recycle(prop, removeTime);
    }
};

// Lets the graph set off a bullet on a target; with either of them empty it just finishes.
class PMCABulletCollision : public BattleAction {
public:
    Var<Ref<Bullet>> bullet;
    Var<Ref<Transform>> target{"target"};
    FIELDS(bullet, target)

private:
    void OnEnter() override {
        if (Get(bullet) && Get(target)) Get(bullet)->Explosion(Get(target));
        Finish();
    }
};

class PMCATrailSetTarget : public BattleAction {
public:
    Var<Ref<ParticleTrail>> trailObject;
    ObjectVar target{"target"};
    FIELDS(trailObject, target)

private:
    void OnEnter() override {
        // Only the trail is checked. An empty target is passed on as it is.
        if (Get(trailObject)) Get(trailObject)->SetTarget(Get(target));
        Finish();
    }
};

REGISTER_TYPE(PMCAAttachObject, GraphAction)
REGISTER_TYPE(PMCACreateEffect, GraphAction)
REGISTER_TYPE(PMCASpawnObject, GraphAction)
REGISTER_TYPE(PMCARemoveEffect, GraphAction)
REGISTER_TYPE(PMCABulletCollision, GraphAction)
REGISTER_TYPE(PMCATrailSetTarget, GraphAction)

}  // namespace game
