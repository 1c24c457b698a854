#pragma once

#include "engine/data/fields.h"

/// Lets content name, create and copy a component, an asset or any other `Reflected` type. Write it once, in the type's
/// source file, inside its namespace: `REGISTER_TYPE(UIPopupAlertBox, UIPopup, CBButtonClick)`.
///
/// `Base` is the nearest registered base (`Component`, `Asset` or `Reflected` at the top); its fields and operations
/// are inherited. The remaining arguments are public operations, with no parameter or one, that content may bind events
/// to.
#define REGISTER_TYPE(Type, Base, ...)                                                               \
    [[maybe_unused]] static const bool kRegistered##Type = ::engine::TypeInfo::Register<Type, Base>( \
        #Type, {__VA_OPT__(ENGINE_EXPAND(ENGINE_OPERATIONS(Type, __VA_ARGS__)))});

#define ENGINE_OPERATIONS(Type, name, ...)             \
    ::engine::Operation::Of<Type, &Type::name>(#name), \
        __VA_OPT__(ENGINE_OPERATIONS_AGAIN ENGINE_PARENS(Type, __VA_ARGS__))
#define ENGINE_OPERATIONS_AGAIN() ENGINE_OPERATIONS
#define ENGINE_PARENS ()
#define ENGINE_EXPAND(...) ENGINE_EXPAND_8(ENGINE_EXPAND_8(ENGINE_EXPAND_8(ENGINE_EXPAND_8(__VA_ARGS__))))
#define ENGINE_EXPAND_8(...) \
    ENGINE_EXPAND_1(ENGINE_EXPAND_1(ENGINE_EXPAND_1(ENGINE_EXPAND_1(ENGINE_EXPAND_1(__VA_ARGS__)))))
#define ENGINE_EXPAND_1(...) __VA_ARGS__

namespace engine {

/// What an event hands to a bound operation: a plain value or an entity.
struct Argument {
    Value value;
    Ref<Entity> entity;
};

namespace detail {

template <class Class, class Result>
void ParameterOf(Result (Class::*)());
template <class Class, class Result>
void ParameterOf(Result (Class::*)() const);
template <class Class, class Result, class Parameter>
std::remove_cvref_t<Parameter> ParameterOf(Result (Class::*)(Parameter));

template <class T>
void Unpack(const Argument& argument, Ref<T>& out) {
    out = argument.entity.As<T>();
}

template <class T>
void Unpack(const Argument& argument, T& out) {
    out = FromValue<T>(argument.value);
}

}  // namespace detail

/// A member function that content can bind an event to.
struct Operation {
    std::string name;
    void (*invoke)(Reflected& target, const Argument& argument) = nullptr;
    /// Checks and reads an argument written in content. Null for an operation without a parameter.
    Argument (*readArgument)(const Value& value, ReadContext& context) = nullptr;

    template <class T, auto Member>
    static Operation Of(const char* name) {
        using Parameter = decltype(detail::ParameterOf(Member));
        if constexpr (std::is_void_v<Parameter>) {
            return {name, [](Reflected& target, const Argument&) { (static_cast<T&>(target).*Member)(); }, nullptr};
        } else {
            const auto invoke = [](Reflected& target, const Argument& argument) {
                Parameter parameter{};
                detail::Unpack(argument, parameter);
                (static_cast<T&>(target).*Member)(parameter);
            };
            const auto read = [](const Value& value, ReadContext& context) {
                [[maybe_unused]] const auto parameter = FromValue<Parameter>(value, context);
                if constexpr (detail::kIsA<Parameter, Ref>) {
                    return Argument{{}, Ref<Entity>::FromHandle(parameter.GetHandle())};
                } else {
                    return Argument{value, {}};
                }
            };
            return {name, invoke, read};
        }
    }
};

/// What is known at run time of a type given to `REGISTER_TYPE`.
class TypeInfo {
public:
    /// Null for an unknown name or type.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    /// Throws, with the likely remedy, for a name that content got wrong.
    static const TypeInfo& Require(std::string_view name, const Value& where);
    /// Throws when the instance's own type is not registered.
    static const TypeInfo& Of(const Reflected& instance);

    const std::string& Name() const { return name_; }
    bool IsInstance(Entity& entity) const { return AsReferenceType().accepts(entity); }
    ReferenceType AsReferenceType() const { return {*type_, accepts_}; }

    /// Throws for an abstract type.
    std::unique_ptr<Reflected> Create() const;
    /// Throws at `where` when the type is not a `T`.
    template <class T>
    std::unique_ptr<T> CreateAs(const Value& where) const {
        std::unique_ptr<Reflected> instance = Create();
        if (!dynamic_cast<T*>(instance.get())) where.Fail("'" + name_ + "' is not a kind of " + TypeName(typeid(T)));
        return std::unique_ptr<T>(static_cast<T*>(instance.release()));
    }

    /// These four cover the bases' fields too. A type with a `ReadFrom` member reads itself instead.
    void ReadFields(const Value& map, Reflected& instance, ReadContext& context) const;
    void CopyFields(const Reflected& from, Reflected& to) const;
    void RepointFields(Reflected& instance, const CopyMap& copies) const;
    std::vector<std::string> AllFieldNames() const;

    /// Throws, with the likely remedy, when neither the type nor a base has it.
    const Operation& RequireOperation(std::string_view name, const Value& where) const;

    template <class T, class Base>
    static bool Register(const char* name, std::vector<Operation> operations);

private:
    static bool Add(TypeInfo info);
    const TypeInfo* Base() const;

    template <class T>
    void DescribeFields();

    std::string name_;
    const std::type_info* type_ = nullptr;
    const std::type_info* baseType_ = nullptr;
    mutable const TypeInfo* base_ = nullptr;
    std::vector<std::string> fieldNames_;
    std::vector<Operation> operations_;
    bool (*accepts_)(Entity&) = nullptr;
    Reflected* (*create_)() = nullptr;
    void (*readWhole_)(const Value&, Reflected&, ReadContext&) = nullptr;
    void (*read_)(const Value&, Reflected&, ReadContext&) = nullptr;
    void (*copy_)(Reflected&, Reflected&) = nullptr;
    void (*repoint_)(Reflected&, const CopyMap&) = nullptr;
};

template <class T, class Base>
bool TypeInfo::Register(const char* name, std::vector<Operation> operations) {
    static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<Reflected, Base>);
    TypeInfo info;
    info.name_ = name;
    info.type_ = &typeid(T);
    info.baseType_ = &typeid(Base);
    info.operations_ = std::move(operations);
    info.accepts_ = ReferenceType::Of<T>().accepts;
    if constexpr (std::is_default_constructible_v<T>) info.create_ = []() -> Reflected* { return new T(); };
    if constexpr (requires(T& self, ReadContext& context) { self.ReadFrom(Value(), context); }) {
        info.readWhole_ = [](const Value& value, Reflected& self, ReadContext& context) {
            static_cast<T&>(self).ReadFrom(value, context);
        };
    }
    if constexpr (HasFields<T> && HasFields<Base>) {
        // A type without a list of its own would otherwise repeat its base's.
        if constexpr (&T::FieldList != &Base::FieldList) info.DescribeFields<T>();
    } else if constexpr (HasFields<T>) {
        info.DescribeFields<T>();
    }
    return Add(std::move(info));
}

template <class T>
void TypeInfo::DescribeFields() {
    fieldNames_ = FieldNames<T>();
    read_ = [](const Value& map, Reflected& self, ReadContext& context) {
        detail::ReadMembers(map, static_cast<T&>(self), context);
    };
    if constexpr (!requires { T::kNeverCopied; }) {
        copy_ = [](Reflected& from, Reflected& to) {
            static_cast<T&>(from).VisitFields([&](auto&... sources) {
                static_cast<T&>(to).VisitFields([&](auto&... targets) { ((targets = sources), ...); });
            });
        };
        repoint_ = [](Reflected& self, const CopyMap& copies) {
            static_cast<T&>(self).VisitFields([&](auto&... members) { (Repoint(members, copies), ...); });
        };
    }
}

/// A field that holds any registered kind of `T`, written in content as `Kind` or `{Kind: {field: value}}`.
/// Copying it makes a new instance with the same fields.
template <class T>
class Polymorphic {
public:
    Polymorphic() = default;
    explicit Polymorphic(std::unique_ptr<T> instance) : instance_(std::move(instance)) {}
    Polymorphic(const Polymorphic& other) {
        if (!other) return;
        const TypeInfo& type = TypeInfo::Of(*other);
        instance_.reset(static_cast<T*>(type.Create().release()));
        type.CopyFields(*other, *instance_);
    }
    Polymorphic(Polymorphic&&) noexcept = default;
    Polymorphic& operator=(Polymorphic other) noexcept {
        instance_ = std::move(other.instance_);
        return *this;
    }

    T* Get() const { return instance_.get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *instance_; }
    explicit operator bool() const { return instance_ != nullptr; }

    void ReadFrom(const Value& value, ReadContext& context) {
        if (value.IsMap() && value.AsMap().size() != 1) value.Fail("write one entry, as {Kind: {field: value}}");
        const TypeInfo& type = TypeInfo::Require(value.IsMap() ? value.AsMap()[0].key : value.AsString(), value);
        instance_ = type.CreateAs<T>(value);
        if (value.IsMap()) type.ReadFields(value.AsMap()[0].value, *instance_, context);
    }
    void Repoint(const CopyMap& copies) {
        if (instance_) TypeInfo::Of(*instance_).RepointFields(*instance_, copies);
    }

private:
    std::unique_ptr<T> instance_;
};

}  // namespace engine
