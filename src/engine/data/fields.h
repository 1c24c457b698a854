#pragma once

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "engine/base/enum.h"
#include "engine/base/ref.h"
#include "engine/data/value.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/shapes.h"

/// Lists a type's stored members, once, in the public section beside them. The list drives reading (`Read`), writing
/// (`ToValue`) and copying a template. A registered type lists only its own members; a plain record that derives from
/// another lists the inherited ones too.
///
/// A member may be a number, bool, string, enum, vector, colour, `Ref`, `Value`, another type with `FIELDS`, or an
/// optional, `shared_ptr`, vector, array or map of those. Any other type joins in by having members
/// `void ReadFrom(const Value&, ReadContext&)`, `Value ToValue() const` and, if it holds `Ref`s,
/// `void Repoint(const CopyMap&)`, whichever of them it needs.
#define FIELDS(...)                            \
    static constexpr const char* FieldList() { \
        return #__VA_ARGS__;                   \
    }                                          \
    template <class Visitor>                   \
    void VisitFields(Visitor&& visitor) {      \
        visitor(__VA_ARGS__);                  \
    }

namespace engine {

/// What a `Ref` field can hold.
struct ReferenceType {
    const std::type_info& type;
    bool (*accepts)(Entity& entity);

    template <class T>
    static ReferenceType Of() {
        return {typeid(T), [](Entity& entity) { return dynamic_cast<T*>(&entity) != nullptr; }};
    }
};

/// Turns the references that content writes into entities.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// Throws when there is no such entity.
    virtual Ref<Entity> Resolve(const Value& reference, const ReferenceType& type) = 0;
    /// The nearest component of a type, on the object being read or above it. Throws when there is none.
    virtual Ref<Entity> ResolveEnclosing(const Value& where, const ReferenceType& type) = 0;
};

struct ReadContext {
    /// Whether a key that names no field is an error, as in content, or skipped, as in a save or a reply.
    bool strict = false;
    ReferenceResolver* resolver = nullptr;

    ReferenceResolver& Resolver(const Value& where) const;
};

/// From the objects and components of a template to those of its copy.
class CopyMap {
public:
    void Add(const Entity& original, const Entity& copy) { copies_[original.GetHandle().slot] = copy.GetHandle(); }
    /// Handles to anything outside the template stay as they are.
    Handle Map(Handle handle) const;

private:
    std::unordered_map<std::uint32_t, Handle> copies_;
};

template <class T>
concept HasFields = requires { T::FieldList(); };

/// Reads `value` into `out`. Missing keys leave members as they are; null empties whatever can be empty.
/// Throws a `DataError` for a value of the wrong kind or range.
template <class T>
void Read(const Value& value, T& out, ReadContext& context);

template <class T>
T FromValue(const Value& value, ReadContext context = {}) {
    T out{};
    Read(value, out, context);
    return out;
}

/// Members are written in the order of their list, enums as numbers.
template <class T>
Value ToValue(const T& in);

/// Points the handles within a copied value at the copy's own objects. What a `shared_ptr` holds stays shared.
template <class T>
void Repoint(T& value, const CopyMap& copies);

std::vector<std::string> SplitFieldList(std::string_view list);

template <HasFields T>
const std::vector<std::string>& FieldNames() {
    static const std::vector<std::string> names = SplitFieldList(T::FieldList());
    return names;
}

/// Calls `visit(name, member)` for each listed member.
template <HasFields T, class Visit>
void ForEachField(T& record, Visit&& visit) {
    record.VisitFields([&](auto&... members) {
        [[maybe_unused]] const std::string* name = FieldNames<T>().data();
        (visit(*name++, members), ...);
    });
}

/// Throws, with the likely remedy, for a key of the map that is not among `known`.
void RejectUnknownKeys(const Value& map, const std::vector<std::string>& known, const std::string& ownerName);

}  // namespace engine

#include "engine/data/fields_detail.h"
