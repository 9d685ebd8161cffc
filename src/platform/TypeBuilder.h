#pragma once

#include "platform/Serialization.h"

#include <string>
#include <type_traits>

namespace platform {

namespace detail {

// Drops const and reference, so a const std::string& parameter is treated as std::string.
template <class A> using Bare = std::remove_cvref_t<A>;

template <class A> constexpr ArgKind ArgKindOf() {
    using B = Bare<A>;
    // Tested before the integers, because bool also counts as an integral type.
    if constexpr (std::is_same_v<B, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_enum_v<B>)
        return ArgKind::Enum;
    else if constexpr (std::is_integral_v<B>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<B>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
        return ArgKind::String;
    else
        return ArgKind::ObjectRef;
}

// The parameter type decides which member of the Value is read. Int and Float convert into each
// other, so Float 2.9 gives an int parameter 2, but other mismatches read a member left at its
// default: Bool true gives an int parameter 0. An object of another class becomes null. A
// string_view result points into v and is valid only while v lives.
template <class A> Bare<A> ConvertArg(const Value& v) {
    using B = Bare<A>;
    if constexpr (std::is_same_v<B, bool>)
        return v.kind == Value::Kind::Int ? v.i != 0 : v.b;
    else if constexpr (std::is_enum_v<B>)
        return static_cast<B>(v.i);
    else if constexpr (std::is_integral_v<B>)
        return static_cast<B>(v.kind == Value::Kind::Float ? v.f : v.i);
    else if constexpr (std::is_floating_point_v<B>)
        return static_cast<B>(v.kind == Value::Kind::Int ? static_cast<float>(v.i) : v.f);
    else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>)
        return B(v.s);
    else if constexpr (std::is_pointer_v<B>)
        return dynamic_cast<B>(v.object.Get());
    else if constexpr (IsRef<B>::value) {
        using Target = std::remove_pointer_t<decltype(std::declval<B>().Get())>;
        return B(dynamic_cast<Target*>(v.object.Get()));
    }
}

template <class A> std::type_index PointeeType() {
    using B = Bare<A>;
    if constexpr (std::is_pointer_v<B>)
        return typeid(std::remove_pointer_t<B>);
    else if constexpr (IsRef<B>::value)
        return typeid(std::remove_pointer_t<decltype(std::declval<B>().Get())>);
    else
        return typeid(void);
}

// Goes through T first because a base may sit at another address inside T; casting the void
// pointer straight to B would skip that adjustment.
template <class T, class B> void* UpcastTo(void* p) {
    return static_cast<B*>(static_cast<T*>(p));
}

} // namespace detail

// Builds the TypeInfo of one type inside its registration block.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {
        if constexpr (std::is_base_of_v<Object, T>) {
            // The dynamic_cast yields null for an object of another class, and otherwise the exact
            // T address that the field and method lambdas expect.
            info_.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info_.create = []() -> Object* { return new T(); };
        }
    }

    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // There is one base slot, so a second call replaces the first.
        info_.baseType = typeid(B);
        info_.toBase = &detail::UpcastTo<T, B>;
        return *this;
    }

    // (U = T keeps the declaration valid for enumerations, which have no members.)
    template <class F, class U = T> TypeBuilder& Field(std::string name, F U::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.isList = IsVector<F>::value;
        field.read = [member](void* o, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<U*>(o)->*member, ctx);
        };
        field.copy = [member](void* d, const void* s) {
            FieldCodec<F>::Copy(static_cast<U*>(d)->*member, static_cast<const U*>(s)->*member);
        };
        field.remap = [member](void* o, const RefRemap& remap) {
            FieldCodec<F>::Remap(static_cast<U*>(o)->*member, remap);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    template <class R, class C> TypeBuilder& Method(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = std::move(name);
        // Value is fully qualified because this class has a method of that name, which hides the
        // struct. Any result of the call is dropped.
        m.invoke = [fn](void* o, const ::platform::Value&) { (static_cast<T*>(o)->*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    template <class R, class C, class A> TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = std::move(name);
        m.argKind = detail::ArgKindOf<A>();
        m.argType = detail::PointeeType<A>();
        // PointeeType gives void for an enumeration, so its own type is recorded here instead.
        if constexpr (std::is_enum_v<detail::Bare<A>>) m.argType = typeid(detail::Bare<A>);
        m.invoke = [fn](void* o, const ::platform::Value& v) {
            (static_cast<T*>(o)->*fn)(detail::ConvertArg<A>(v));
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // Enumerations: one line per member.
    TypeBuilder& Value(std::string name, T value) {
        info_.isEnum = true;
        info_.enumMembers.push_back({std::move(name), static_cast<int>(value)});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> bool RegisterType(const char* name, void (*block)(TypeBuilder<T>&)) {
    // The entry exists before the block runs and is filled in place through the builder's
    // reference.
    TypeInfo& info = TypeRegistry::Instance().Add(name, typeid(T));
    TypeBuilder<T> builder(info);
    block(builder);
    return true;
}

// Usage, once per type, in the type's own .cpp:
//   REGISTER_TYPE(MenuManager) { type.Base<Component>().Field("disabledObjects",
//   &MenuManager::disabledObjects); }
#define REGISTER_TYPE_NAMED(T, NAME, ID)                                                                     \
    static void RegisterBlock_##ID(::platform::TypeBuilder<T>& type);                                        \
    [[maybe_unused]] static const bool registered_##ID =                                                     \
        ::platform::RegisterType<T>(NAME, &RegisterBlock_##ID);                                              \
    static void RegisterBlock_##ID([[maybe_unused]] ::platform::TypeBuilder<T>& type)
// T also becomes part of an identifier, so it must be a plain name. A qualified one such as
// Outer::Inner needs REGISTER_TYPE_NAMED with an ID of its own.
#define REGISTER_TYPE(T) REGISTER_TYPE_NAMED(T, #T, T)

} // namespace platform
