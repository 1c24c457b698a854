/*
 * Keeps the table of types that REGISTER_TYPE fills while static variables are initialised, and
 * answers lookups in it by content name or by C++ type. A TypeInfo describes only what its own
 * class adds, so reading, copying, repointing and listing fields walk from the type up through
 * Base(). That link is resolved on first use, because a derived type may register before its base.
 */
#include "engine/data/types.h"

#include <fmt/format.h>

#include <cstdlib>
#include <typeindex>

#include "engine/base/log.h"

namespace engine {
namespace {

// byType points into the nodes of byName, which std::map never moves on insertion, so entries must
// not be erased.
struct Registry {
    std::map<std::string, TypeInfo, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

Registry& Types() {
    // Built on the first call, so a registration finds the table ready whatever order the source
    // files are initialised in.
    static Registry registry;
    return registry;
}

}  // namespace

bool TypeInfo::Add(TypeInfo info) {
    // Copied first, because info is moved from on the next line and the error message still needs
    // the name.
    const std::string name = info.name_;
    const auto [entry, isNew] = Types().byName.emplace(name, std::move(info));
    if (!isNew) {
        LogError("two types are registered as '" + name + "'; rename one");
        std::abort();
    }
    Types().byType[*entry->second.type_] = &entry->second;
    return true;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    const auto found = Types().byName.find(name);
    return found == Types().byName.end() ? nullptr : &found->second;
}

const TypeInfo* TypeInfo::Find(const std::type_info& type) {
    const auto found = Types().byType.find(type);
    return found == Types().byType.end() ? nullptr : found->second;
}

const TypeInfo& TypeInfo::Require(std::string_view name, const Value& where) {
    if (const TypeInfo* type = Find(name)) return *type;
    std::vector<std::string> names;
    for (const auto& entry : Types().byName) names.push_back(entry.first);
    where.Fail(fmt::format("no type is registered as '{}'; {}", name, Suggest(name, names)));
}

const TypeInfo& TypeInfo::Of(const Reflected& instance) {
    if (const TypeInfo* type = Find(typeid(instance))) return *type;
    throw Error(TypeName(typeid(instance)) + " can't be copied; give it a REGISTER_TYPE");
}

const TypeInfo* TypeInfo::Base() const {
    // Null is the right answer for a type directly under Reflected or Entity, and it ends the
    // walk. Another base must be registered by the time it is first asked for.
    if (base_ || *baseType_ == typeid(Reflected) || *baseType_ == typeid(Entity)) return base_;
    base_ = Find(*baseType_);
    if (!base_) throw Error(fmt::format("{}, the base of {}, needs a REGISTER_TYPE", TypeName(*baseType_), name_));
    return base_;
}

std::unique_ptr<Reflected> TypeInfo::Create() const {
    if (!create_) throw Error(name_ + " is abstract or has no default constructor; use a type derived from it");
    return std::unique_ptr<Reflected>(create_());
}

void TypeInfo::ReadFields(const Value& map, Reflected& instance, ReadContext& context) const {
    if (readWhole_) return readWhole_(map, instance, context);
    if (map.IsNull()) return;
    if (!map.IsMap()) map.Fail("expected the fields of " + name_ + ", as {name: value}");
    // The check runs once against the names of the whole chain; done per level, it would reject
    // fields that belong to another level.
    if (context.strict) RejectUnknownKeys(map, AllFieldNames(), name_);
    for (const TypeInfo* type = this; type; type = type->Base()) {
        if (type->read_) type->read_(map, instance, context);
    }
}

void TypeInfo::CopyFields(const Reflected& from, Reflected& to) const {
    for (const TypeInfo* type = this; type; type = type->Base()) {
        if (type->copy_) type->copy_(const_cast<Reflected&>(from), to);
    }
}

void TypeInfo::RepointFields(Reflected& instance, const CopyMap& copies) const {
    for (const TypeInfo* type = this; type; type = type->Base()) {
        if (type->repoint_) type->repoint_(instance, copies);
    }
}

std::vector<std::string> TypeInfo::AllFieldNames() const {
    std::vector<std::string> names;
    // The type's own fields come before its bases', which decides the field that an action's short
    // form in a graph fills.
    for (const TypeInfo* type = this; type; type = type->Base()) {
        names.insert(names.end(), type->fieldNames_.begin(), type->fieldNames_.end());
    }
    return names;
}

const Operation& TypeInfo::RequireOperation(std::string_view name, const Value& where) const {
    std::vector<std::string> names;
    for (const TypeInfo* type = this; type; type = type->Base()) {
        for (const Operation& operation : type->operations_) {
            if (operation.name == name) return operation;
            names.push_back(operation.name);
        }
    }
    where.Fail(fmt::format("the REGISTER_TYPE of {} lists no operation '{}'; {}", name_, name, Suggest(name, names)));
}

}  // namespace engine
