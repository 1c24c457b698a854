/*
 * Builds a live tree of objects from a document, then fills in their components. The constructor
 * runs Assemble down the tree, making each transform, object and component, and notes in unread_
 * which fields belong to which component. ReadFields must come after that, because ContentResolver
 * finds references by walking the finished tree by name. The raw pointers in unread_ are good only
 * while the document and the components live.
 */
#include "engine/content/object_reader.h"

#include <fmt/format.h>

#include <cctype>
#include <sstream>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// ReadProperty accepts rect and children because they are listed, but sets nothing for them:
// MakeTransform and Assemble handle those two. A new property needs an entry here as well as its
// own branch.
const std::vector<std::string> kObjectKeys = {"name",     "active", "layer", "tag",     "position",
                                              "rotation", "scale",  "rect",  "children"};

// The case of the first letter decides, so 'Camera' is a component and 'layer' a property. The
// cast is needed because isupper is undefined for negative char values.
bool NamesComponent(const std::string& key) {
    return std::isupper(static_cast<unsigned char>(key[0]));
}

Ref<Entity> FindComponent(const Object& object, const ReferenceType& type) {
    for (const auto& component : object.Components()) {
        if (type.accepts(*component)) return component.get();
    }
    return nullptr;
}

void ReadProperty(Object& object, const std::string& key, const Value& value) {
    if (std::ranges::find(kObjectKeys, key) == kObjectKeys.end()) {
        value.Fail(fmt::format("an object has no property '{}'; {}", key, Suggest(key, kObjectKeys)));
    }
    // Null leaves the setting as it was, so a null layer keeps the one taken from the parent.
    if (value.IsNull()) return;
    Transform& transform = *object.GetTransform();
    if (key == "name") object.SetName(FromValue<std::string>(value));
    if (key == "active") World::SetActiveFlag(object, value.AsBool());
    if (key == "layer") object.SetLayer(FromValue<Layer>(value));
    if (key == "tag") object.SetTag(value.AsString());
    // The qualified name calls Transform's own version even when the object has a derived
    // transform.
    if (key == "position") transform.Transform::SetLocalPosition(FromValue<Vec3>(value));
    if (key == "rotation") transform.SetLocalRotation(FromValue<Quat>(value));
    if (key == "scale") transform.SetLocalScale(FromValue<Vec3>(value));
}

void CollectNames(const Transform& transform, std::vector<std::string>& names) {
    names.push_back(transform.GetObject()->Name());
    for (const Transform* child : transform.Children()) CollectNames(*child, names);
}

// Climbs to the root first, so that the suggestion draws on the names of the whole tree.
[[noreturn]] void FailToFind(const std::string& name, Ref<Transform> from, const Value& reference) {
    while (from->Parent()) from = from->Parent();
    std::vector<std::string> names;
    CollectNames(*from, names);
    reference.Fail(
        fmt::format("no object '{}' is to be found for '{}'; {}", name, reference.AsString(), Suggest(name, names)));
}

}  // namespace

ObjectReader::ObjectReader(Content& content, const std::string& name, const Value& document) : content_(content) {
    root_ = &Assemble(name, document, nullptr);
}

Object& ObjectReader::Assemble(const std::string& name, const Value& description, Transform* parent) {
    Object& object = App().GetWorld().Assemble(name, MakeTransform(description), parent);
    // Set before the description is read, so that the object's own layer key overrides it.
    if (parent) object.SetLayer(parent->GetObject()->GetLayer());
    if (description.IsNull()) return object;

    for (const auto& [key, value] : description.AsMap()) {
        if (IsRemoval(value)) continue;
        if (NamesComponent(key)) {
            AddComponent(object, key, value);
        } else {
            ReadProperty(object, key, value);
        }
    }
    // Children wait for the loop to end, wherever their key stands in the map, because each takes
    // its parent's layer when it is made.
    if (const Value* children = description.Find("children"); children && !children->IsNull()) {
        for (const auto& [childName, child] : children->AsMap()) {
            if (!IsRemoval(child)) Assemble(childName, child, object.GetTransform().Get());
        }
    }
    return object;
}

std::unique_ptr<Transform> ObjectReader::MakeTransform(const Value& description) {
    const Value* rect = description.Find("rect");
    if (!rect) return std::make_unique<Transform>();
    auto transform = TypeInfo::Require("RectTransform", *rect).CreateAs<Transform>(*rect);
    // Queued ahead of the object's components, so ReadFields fills the transform before them.
    unread_.push_back({transform.get(), rect});
    return transform;
}

void ObjectReader::AddComponent(Object& object, const std::string& typeName, const Value& fields) {
    auto component = TypeInfo::Require(typeName, fields).CreateAs<Component>(fields);
    if (dynamic_cast<Transform*>(component.get())) fields.Fail("write position, rotation, scale or rect instead");
    const Value* enabled = fields.Find("enabled");
    // The pointer is taken before the move below empties the unique_ptr.
    unread_.push_back({component.get(), &fields});
    World::Attach(object, std::move(component), !enabled || enabled->AsBool());
}

// Validation waits until all fields are read, so a component's Validate can look at others that
// its references lead to.
void ObjectReader::ReadFields() {
    for (const auto& [component, fields] : unread_) {
        ContentResolver resolver(content_, component->GetTransform());
        ReadContext context{.strict = true, .resolver = &resolver};
        const TypeInfo& type = TypeInfo::Of(*component);
        if (fields->Find("enabled")) {
            // AddComponent has already used this key, and a strict read treats a key that names no
            // field as an error. It is erased from a copy because the document is const.
            Value own = *fields;
            own.Erase("enabled");
            type.ReadFields(own, *component, context);
        } else {
            type.ReadFields(*fields, *component, context);
        }
    }
    for (const auto& [component, fields] : unread_) {
        BlameOn(*fields, [component = component] { component->Validate(); });
    }
}

// Walks a path step by step. For 'Arm/Hand', FindOutwards looks for Arm around from_, then Hand is
// sought below Arm. For '../Door', the search for Door starts at the parent. A '..' above the root
// finds nothing and fails.
Ref<Entity> ContentResolver::Resolve(const Value& reference, const ReferenceType& type) {
    if (!from_ || !reference.IsString() || reference.AsString().starts_with('/'))
        return content_.Resolve(reference, type);

    Ref<Transform> found;
    std::istringstream steps(reference.AsString());
    for (std::string step; std::getline(steps, step, '/');) {
        const Ref<Transform> at = found ? found : from_;
        found = step == "." ? at : step == ".." ? at->Parent() : found ? at->FindDescendant(step) : FindOutwards(step);
        if (!found) FailToFind(step, from_, reference);
    }
    return found ? SelectAs(*found->GetObject(), type, reference) : nullptr;
}

// The nearest scope wins, and within a scope its descendants come before the scope itself.
Ref<Transform> ContentResolver::FindOutwards(const std::string& name) const {
    for (Ref<Transform> scope = from_; scope; scope = scope->Parent()) {
        if (const Ref<Transform> found = scope->FindDescendant(name)) return found;
        if (scope->GetObject()->Name() == name) return scope;
    }
    return nullptr;
}

Ref<Entity> ContentResolver::ResolveEnclosing(const Value& where, const ReferenceType& type) {
    for (Ref<Transform> scope = from_; scope; scope = scope->Parent()) {
        if (const Ref<Entity> found = FindComponent(*scope->GetObject(), type)) return found;
    }
    where.Fail(fmt::format("there is no {} on or above this object; name a target", TypeName(type.type)));
}

// The entity is tried before its components, so asking for an Object gives the object itself. A
// component of the wrong type fails, without a search among its neighbours.
Ref<Entity> SelectAs(Entity& entity, const ReferenceType& type, const Value& where) {
    if (type.accepts(entity)) return &entity;
    const auto* object = dynamic_cast<const Object*>(&entity);
    if (const Ref<Entity> component = object ? FindComponent(*object, type) : nullptr) return component;

    const std::string wanted = TypeName(type.type);
    if (!object) where.Fail(fmt::format("'{}' is a {}; name a {}", where.AsString(), TypeName(typeid(entity)), wanted));
    where.Fail(fmt::format("'{}' has no {}; add one or name another object", where.AsString(), wanted));
}

}  // namespace engine
