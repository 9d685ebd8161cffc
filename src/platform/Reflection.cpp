/*
 * Looks up registered types by name or C++ type and walks their single chain of bases to find
 * fields, methods and conversions. A call by name takes the object's dynamic type, finds the
 * method and the type declaring it, moves the pointer up to that type and invokes. Descriptions
 * live in one process-wide registry, and a type is recognised by the address of its TypeInfo.
 */
#include "platform/Reflection.h"

#include "platform/Log.h"

namespace platform {

const TypeInfo* TypeInfo::Base() const {
    // A base that is not registered yet stays null and is looked up again next time, so a derived
    // type may be registered first. typeid(void) marks a type without a base.
    if (!base && baseType != typeid(void)) base = TypeRegistry::Instance().Find(baseType);
    return base;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldInfo& f : t->fields)
            if (f.name == field) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const MethodInfo& m : t->methods)
            if (m.name == method) {
                if (owner) *owner = t;
                return &m;
            }
    return nullptr;
}

void* TypeInfo::CastTo(void* self, const TypeInfo& target) const {
    const TypeInfo* t = this;
    while (t && t != &target) {
        if (!t->toBase) return nullptr;
        // A base can sit at an offset inside the derived object, so each step may change the
        // address.
        self = t->toBase(self);
        t = t->Base();
    }
    return t ? self : nullptr;
}

const EnumMember* TypeInfo::FindEnum(std::string_view member) const {
    for (const EnumMember& m : enumMembers)
        if (m.name == member) return &m;
    return nullptr;
}

const EnumMember* TypeInfo::FindEnum(int value) const {
    for (const EnumMember& m : enumMembers)
        if (m.value == value) return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    // The TypeInfo is on the heap and keeps its address when the vector grows, so the raw pointers
    // in both maps stay valid.
    types_.push_back(std::move(info));
    byName_[name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

bool TypeRegistry::Call(Object& object, std::string_view method, const Value& arg) const {
    const TypeInfo* type = OfObject(object);
    if (!type) return false;
    const TypeInfo* owner = nullptr;
    const MethodInfo* m = type->FindMethod(method, &owner);
    if (!m) return false;
    // invoke expects a pointer to the declaring type, which may be a base of the object's own.
    void* self = type->CastTo(type->fromObject(&object), *owner);
    if (!self) return false;
    m->invoke(self, arg);
    return true;
}

} // namespace platform
