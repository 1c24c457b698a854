/*
 * Reads the calls that content ties to an event and makes them when it is raised, in the order
 * written. Names, types and arguments are settled while reading, so invoking only follows stored
 * targets and operations.
 */
#include "engine/content/binding.h"

namespace engine {

void Bindings::Invoke(const Argument& argument) const {
    for (const Call& call : calls_) {
        // A target may be gone by the time the event is raised; its call is then skipped and the
        // others still run.
        if (Entity* target = call.target.Get()) {
            // An argument written in content wins over the one that the event carries.
            Guarded(target, [&] { call.operation->invoke(*target, call.argument ? *call.argument : argument); });
        }
    }
}

void Bindings::ReadFrom(const Value& value, ReadContext& context) {
    // Reading replaces earlier calls, so a null value clears them.
    calls_.clear();
    if (value.IsList()) {
        for (const Value& entry : value.AsList()) calls_.push_back(ReadCall(entry, context));
    } else if (!value.IsNull()) {
        calls_.push_back(ReadCall(value, context));
    }
}

Bindings::Call Bindings::ReadCall(const Value& value, ReadContext& context) {
    if (value.IsMap()) RejectUnknownKeys(value, {"call", "target", "argument"}, "a binding");
    const Value& name = value.IsMap() ? value.At("call") : value;
    const std::size_t dot = name.AsString().find('.');
    if (dot == std::string::npos) name.Fail("write the operation as Type.Operation");

    const TypeInfo& type = TypeInfo::Require(name.AsString().substr(0, dot), name);
    ReferenceResolver& resolver = context.Resolver(value);
    const Value* target = value.Find("target");
    Call call;
    call.operation = &type.RequireOperation(name.AsString().substr(dot + 1), name);
    call.target = target ? resolver.Resolve(*target, type.AsReferenceType())
                         : resolver.ResolveEnclosing(name, type.AsReferenceType());

    // An argument written as null counts as none, and the event's own is passed.
    if (const Value* argument = value.Find("argument"); argument && !argument->IsNull()) {
        if (!call.operation->readArgument) argument->Fail(name.AsString() + " takes no argument; remove it");
        call.argument = call.operation->readArgument(*argument, context);
    }
    return call;
}

// Entities passed as arguments need the same treatment as targets, or a copy's calls would still
// hand over the entity of the original.
void Bindings::Repoint(const CopyMap& copies) {
    for (Call& call : calls_) {
        engine::Repoint(call.target, copies);
        if (call.argument) engine::Repoint(call.argument->entity, copies);
    }
}

}  // namespace engine
