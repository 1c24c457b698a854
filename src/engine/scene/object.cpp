/*
 * Builds, copies and destroys objects through the running application's world, and answers
 * questions about the hierarchy by walking transforms. A new object or copy is first assembled,
 * then linked under its parent or into the active scene, and last refreshed, which is when it can
 * become active. Destruction is only queued here.
 */
#include "engine/scene/object.h"

#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Ref<Object> BringIn(Object& object, Ref<Transform> parent) {
    World& world = App().GetWorld();
    world.Link(object, parent.Get(), &App().GetScenes().Active());
    world.Refresh(object);
    return &object;
}

}  // namespace

Ref<Object> Object::Create(std::string name, Ref<Transform> parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

Ref<Object> Object::CreateWithTransform(std::string name, std::unique_ptr<Transform> transform, Ref<Transform> parent) {
    return BringIn(App().GetWorld().Assemble(std::move(name), std::move(transform), nullptr), parent);
}

std::string Object::Path() const {
    return transform_->parent_ ? transform_->parent_->object_->Path() + "/" + name_ : name_;
}

void Object::SetLayerRecursively(Layer layer) {
    layer_ = layer;
    for (const Transform* child : transform_->children_) child->object_->SetLayerRecursively(layer);
}

void Object::SetActive(bool active) {
    // Compares the object's own flag, not its state in the hierarchy, so a change under an
    // inactive parent is still recorded.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    App().GetWorld().Refresh(*this);
}

Scene* Object::GetScene() const {
    // Only the root's `rootOf_` counts, so children follow their root to another scene without
    // being updated.
    return transform_->parent_ ? transform_->parent_->object_->GetScene() : rootOf_;
}

void Object::Attach(std::unique_ptr<Component> component) {
    World::Attach(*this, std::move(component), true);
}

void Object::Awaken(Component& component) {
    App().GetWorld().Awaken(component);
}

Ref<Object> Instantiate(Ref<Object> original, Ref<Transform> parent) {
    return BringIn(App().GetWorld().AssembleCopy(*original), parent);
}

Ref<Object> Instantiate(Ref<Object> original, Ref<Transform> parent, Vec3 localPosition, Quat localRotation) {
    Object& copy = App().GetWorld().AssembleCopy(*original);
    World& world = App().GetWorld();
    world.Link(copy, parent.Get(), &App().GetScenes().Active());
    // The pose has to be set before the refresh, which can run callbacks that read it.
    copy.GetTransform()->SetLocalPosition(localPosition);
    copy.GetTransform()->SetLocalRotation(localRotation);
    world.Refresh(copy);
    return &copy;
}

void Destroy(Ref<Object> object) {
    if (!object) return;
    if (!object->GetScene()) throw Error("the template " + object->Path() + " can't be destroyed");
    App().GetWorld().DestroyLater(object);
}

void DestroyComponent(Ref<Component> component) {
    if (!component) return;
    // `Path`, `GetScene` and the searches all go through `transform_`, so an object can't live
    // without it.
    if (component == component->GetTransform()) throw Error("a transform goes only with its object");
    App().GetWorld().DestroyLater(component);
}

void KeepAcrossScenes(Ref<Object> object) {
    // The parent must go first, because `GetScene` ignores the own scene of an object that has
    // one.
    object->GetTransform()->SetParent(nullptr);
    App().GetWorld().Link(*object, nullptr, &App().GetScenes().Persistent());
}

std::vector<Ref<Object>> RootObjects() {
    Scenes& scenes = App().GetScenes();
    std::vector<Ref<Object>> roots;
    for (const auto& scene : scenes.Loaded()) roots.insert(roots.end(), scene->Roots().begin(), scene->Roots().end());
    // Kept objects come last, so a search over the roots tries the loaded scenes first.
    roots.insert(roots.end(), scenes.Persistent().Roots().begin(), scenes.Persistent().Roots().end());
    return roots;
}

}  // namespace engine
