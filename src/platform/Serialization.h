#pragma once

#include "platform/Color.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/Sprite.h"

#include <deque>
#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class SceneObject;
class Component;
class Transform;
class DataAsset;

// A broken data file: the message names the file, the JSON pointer and what was expected.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Maps the objects of a cloned subtree to their copies, so references inside it follow the clone.
class RefRemap {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    Object* Find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// State of one file being loaded: where we are (for errors) and the references to resolve
// once every object of the file exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailAt(const std::string& pointer, const std::string& what) const;

    // Paths resolve from the roots of the file (a stage's root objects, or a template's root).
    void SetRoots(std::vector<SceneObject*> roots, bool templateFile);
    SceneObject* ResolvePath(const std::string& path) const;

    void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    void ResolveDeferred();

    // A field written "name+" adds its entries to the list it has (from a template or a base)
    // instead of replacing it. The list codec takes the request.
    void RequestAppend(bool append) { append_ = append; }
    bool TakeAppend() { return std::exchange(append_, false); }
    // A list is written once per file: its entries' references are resolved at the end of the
    // file, into the places the entries have then, so a second write (which moves or drops them)
    // is refused. False when the list was written before in this file.
    bool FirstWriteOf(const void* list) { return writtenLists_.insert(list).second; }

    // Keeps the JSON pointer right while the loader descends.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer_.size()) {
            ctx.pointer_ += '/';
            ctx.pointer_ += key;
        }
        Scope(LoadContext& ctx, size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { ctx_.pointer_.resize(size_); }

    private:
        LoadContext& ctx_;
        size_t size_;
    };

private:
    std::string file_;
    std::string pointer_;
    std::vector<SceneObject*> roots_;
    bool templateFile_ = false;
    std::vector<std::function<void()>> deferred_;
    bool append_ = false;
    std::set<const void*> writtenLists_;
};

// Reads and checks one JSON value of a field. These keep the JSON parser itself out of this
// header, which every registered type includes.
std::string JsonTypeName(const nlohmann::json& j);
void ExpectType(const nlohmann::json& j, bool ok, const char* expected, LoadContext& ctx);
bool JsonIsNull(const nlohmann::json& j);
bool ReadBool(const nlohmann::json& j, LoadContext& ctx);
// An integer within [min, max]; anything else fails naming the range.
long long ReadInteger(const nlohmann::json& j, LoadContext& ctx, long long min, long long max);
// A number no larger in magnitude than `maxMagnitude` (the range of the field's type).
double ReadNumber(const nlohmann::json& j, LoadContext& ctx, double maxMagnitude);
std::string ReadString(const nlohmann::json& j, LoadContext& ctx);
// The length of an array (anything else fails) and its elements.
size_t ReadArraySize(const nlohmann::json& j, LoadContext& ctx);
const nlohmann::json& ArrayItem(const nlohmann::json& j, size_t index);
// Reads every key of an object as a field of `type` (its bases included) into `self`, a pointer
// to that type; keys in `skip` belong to the caller. An unknown key fails.
void ReadFields(const TypeInfo& type, void* self, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skip);
void ReadRecord(const TypeInfo& type, void* record, const nlohmann::json& j, LoadContext& ctx);
void CopyRecord(const TypeInfo& type, void* dst, const void* src);
void RemapRecord(const TypeInfo& type, void* record, const RefRemap& remap);
int ReadEnum(const TypeInfo& type, const nlohmann::json& j, LoadContext& ctx);
// {"ref": "path"} (optionally with "component"), resolved later; writes the target into `out`.
void ReadObjectRef(const nlohmann::json& j, LoadContext& ctx, std::type_index wanted,
                   std::function<void(Object*)> assign);
std::shared_ptr<DataAsset> ReadAssetRef(const nlohmann::json& j, LoadContext& ctx, std::type_index wanted);

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// How one field type is read from JSON and how its references follow a clone.
// Types with their own needs (callback lists) specialise it.
template <class T, class = void> struct FieldCodec {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            out = ReadBool(j, ctx);
        } else if constexpr (std::is_enum_v<T>) {
            const TypeInfo* info = TypeRegistry::Instance().Of<T>();
            if (!info) ctx.Fail("an enumeration that is not registered");
            out = static_cast<T>(ReadEnum(*info, j, ctx));
        } else if constexpr (std::is_integral_v<T>) {
            constexpr auto kMax = std::numeric_limits<long long>::max();
            constexpr long long max = static_cast<unsigned long long>(std::numeric_limits<T>::max()) > kMax
                                          ? kMax
                                          : static_cast<long long>(std::numeric_limits<T>::max());
            out = static_cast<T>(ReadInteger(j, ctx, std::numeric_limits<T>::min(), max));
        } else if constexpr (std::is_floating_point_v<T>) {
            out = static_cast<T>(ReadNumber(j, ctx, static_cast<double>(std::numeric_limits<T>::max())));
        } else if constexpr (std::is_same_v<T, std::string>) {
            out = ReadString(j, ctx);
        } else if constexpr (IsVector<T>::value) {
            const bool append = ctx.TakeAppend();
            if (!ctx.FirstWriteOf(&out))
                ctx.Fail("a list written twice in one file (a template with parameters, a stage base "
                         "with parameters and the file itself); write its entries in one place");
            const size_t size = ReadArraySize(j, ctx);
            const size_t start = append ? out.size() : 0;
            if (!append) out.clear();
            out.resize(start + size);
            for (size_t i = 0; i < size; ++i) {
                LoadContext::Scope scope(ctx, i);
                FieldCodec<typename T::value_type>::Read(ArrayItem(j, i), out[start + i], ctx);
            }
        } else if constexpr (IsRef<T>::value) {
            using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
            if (JsonIsNull(j)) {
                out.Reset();
                return;
            }
            ReadObjectRef(j, ctx, typeid(Target), [&out](Object* o) { out = static_cast<Target*>(o); });
        } else if constexpr (IsSharedPtr<T>::value) {
            using Asset = typename T::element_type;
            if (JsonIsNull(j)) {
                out.reset();
                return;
            }
            out = std::static_pointer_cast<Asset>(ReadAssetRef(j, ctx, typeid(Asset)));
        } else {
            const TypeInfo* info = TypeRegistry::Instance().Of<T>();
            if (!info) ctx.Fail("a record type that is not registered");
            ReadRecord(*info, &out, j, ctx);
        }
    }

    static void Remap(T& value, const RefRemap& remap) {
        if constexpr (IsRef<T>::value) {
            if (Object* to = remap.Find(value.Get())) {
                using Target = std::remove_pointer_t<decltype(value.Get())>;
                value = static_cast<Target*>(to);
            }
        } else if constexpr (IsVector<T>::value) {
            for (auto& v : value)
                FieldCodec<typename T::value_type>::Remap(v, remap);
        } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string> &&
                             !IsSharedPtr<T>::value) {
            if (const TypeInfo* info = TypeRegistry::Instance().Of<T>()) RemapRecord(*info, &value, remap);
        }
    }

    static void Copy(T& dst, const T& src) {
        if constexpr (std::is_copy_assignable_v<T>) {
            dst = src;
        } else {
            const TypeInfo* info = TypeRegistry::Instance().Of<T>();
            if (info) CopyRecord(*info, &dst, &src);
        }
    }
};

template <> struct FieldCodec<glm::vec2> {
    static void Read(const nlohmann::json& j, glm::vec2& out, LoadContext& ctx);
    static void Remap(glm::vec2&, const RefRemap&) {}
    static void Copy(glm::vec2& d, const glm::vec2& s) { d = s; }
};
template <> struct FieldCodec<glm::vec3> {
    static void Read(const nlohmann::json& j, glm::vec3& out, LoadContext& ctx);
    static void Remap(glm::vec3&, const RefRemap&) {}
    static void Copy(glm::vec3& d, const glm::vec3& s) { d = s; }
};
template <> struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx);
    static void Remap(Color&, const RefRemap&) {}
    static void Copy(Color& d, const Color& s) { d = s; }
};
template <> struct FieldCodec<Sprite> {
    static void Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx);
    static void Remap(Sprite&, const RefRemap&) {}
    static void Copy(Sprite& d, const Sprite& s) { d = s; }
};

} // namespace platform
