#pragma once

#include "platform/Value.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class LoadContext;
class RefRemap;
struct TypeInfo;

// One authored field of a registered type. `read`, `copy` and `remap` take a pointer to the
// registered type itself (the type that declared the field).
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(void* dst, const void* src)> copy;
    std::function<void(void* object, const RefRemap& remap)> remap;
    bool isList = false; // a std::vector, which "name+" can add to
};

// What a method called by name accepts: nothing, or one value of this kind.
enum class ArgKind { None, Bool, Int, Float, String, Enum, ObjectRef };

struct MethodInfo {
    std::string name;
    ArgKind argKind = ArgKind::None;
    const TypeInfo* argEnum = nullptr;      // for ArgKind::Enum
    std::type_index argType = typeid(void); // for ArgKind::ObjectRef: the pointed-to type
    std::function<void(void* object, const Value& arg)> invoke;
};

struct EnumMember {
    std::string name;
    int value;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    mutable const TypeInfo* base = nullptr; // resolved on first use
    void* (*toBase)(void*) = nullptr;       // pointer to this type -> pointer to its base
    Object* (*create)() = nullptr;          // factory for objects (components, transforms, assets)
    void* (*fromObject)(Object*) = nullptr; // Object* -> pointer to this type (checked)
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<EnumMember> enumMembers;
    bool isEnum = false;

    const TypeInfo* Base() const;
    bool IsA(const TypeInfo& other) const;
    // Searches this type, then its bases. `owner` receives the type that declared it.
    const FieldInfo* FindField(std::string_view field, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(std::string_view method, const TypeInfo** owner = nullptr) const;
    // Converts a pointer to the object's most-derived registered type up to `target`.
    void* CastTo(void* self, const TypeInfo& target) const;
    const EnumMember* FindEnum(std::string_view member) const;
    const EnumMember* FindEnum(int value) const;
};

// Every registered type, by name and by C++ type.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(std::string name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T> const TypeInfo* Of() const { return Find(std::type_index(typeid(T))); }
    // The registered type of a live object (its dynamic type).
    const TypeInfo* OfObject(const Object& object) const { return Find(std::type_index(typeid(object))); }
    // Calls `method` (by name) on `object`, converting `arg`. Returns false when it has no such method.
    bool Call(Object& object, std::string_view method, const Value& arg = {}) const;

private:
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// The enumeration helpers authored data and log lines use.
template <class E> std::string EnumName(E value) {
    const TypeInfo* info = TypeRegistry::Instance().Of<E>();
    const EnumMember* m = info ? info->FindEnum(static_cast<int>(value)) : nullptr;
    return m ? m->name : std::to_string(static_cast<int>(value));
}

} // namespace platform
