#pragma once

#include <string>
#include <vector>

#include "engine/data/types.h"
#include "engine/scene/fwd.h"

namespace engine {

/// Builds a tree of objects from an expanded document, which must outlive it. Building takes two steps because
/// references may point anywhere in the tree, or through another document back to its root.
class ObjectReader {
public:
    /// Makes the objects and their components.
    ObjectReader(Content& content, const std::string& name, const Value& document);

    Object& Root() const { return *root_; }
    /// Reads and validates every component's fields.
    void ReadFields();

private:
    struct Unread {
        Component* component;
        const Value* fields;
    };

    Object& Assemble(const std::string& name, const Value& description, Transform* parent);
    std::unique_ptr<Transform> MakeTransform(const Value& description);
    void AddComponent(Object& object, const std::string& typeName, const Value& fields);

    Content& content_;
    std::vector<Unread> unread_;
    Object* root_ = nullptr;
};

/// Resolves what one object's components refer to; with no object, what an asset refers to.
class ContentResolver final : public ReferenceResolver {
public:
    ContentResolver(Content& content, Ref<Transform> from) : content_(content), from_(from) {}

    Ref<Entity> Resolve(const Value& reference, const ReferenceType& type) override;
    Ref<Entity> ResolveEnclosing(const Value& where, const ReferenceType& type) override;

private:
    Ref<Transform> FindOutwards(const std::string& name) const;

    Content& content_;
    Ref<Transform> from_;
};

/// Runs `check`, and gives an error that it throws without a place the place of `where`.
template <class Check>
void BlameOn(const Value& where, Check check) {
    try {
        check();
    } catch (const DataError& error) {
        if (error.HasLocation()) throw;
        where.Fail(error.what());
    } catch (const std::exception& error) {
        where.Fail(error.what());
    }
}

/// The entity itself, or the component of it that is of the type. Throws at `where` when it is neither.
Ref<Entity> SelectAs(Entity& entity, const ReferenceType& type, const Value& where);

}  // namespace engine
