/*
 * Parses JSON through the library's SAX interface, so that a failure can be located in the
 * document. Parse hands a DocumentBuilder to sax_parse, which calls it for each token: values go
 * through Add, containers through Open and Close. The stack of open containers gives both the
 * place to insert the next value and its JSON pointer. A callback that returns false stops the
 * parse, and the first failure recorded becomes the LoadError.
 */
#include "platform/JsonText.h"

#include "platform/Serialization.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

std::string JsonPointerStep(std::string_view key) {
    std::string step;
    step.reserve(key.size() + 1);
    step += '/';
    // A single pass keeps the added "~" from being escaped again: "a/b~c" gives "/a~1b~0c".
    for (char c : key) {
        if (c == '~')
            step += "~0";
        else if (c == '/')
            step += "~1";
        else
            step += c;
    }
    return step;
}

namespace {

// Builds the document while it is read, knowing at every moment where in it the reader is, so a
// failure of any kind names its JSON pointer. Containers are kept on an explicit stack: reading
// never recurses.
template <class Json> class DocumentBuilder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    explicit DocumentBuilder(const std::string& shownName) : shownName_(shownName) {}

    Json& document() { return root_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool v) { return Add(v) != nullptr; }
    bool number_integer(number_integer_t v) { return Add(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Add(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Add(v) != nullptr; }
    bool string(string_t& v) { return Add(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return Add(Json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& k) {
        // Stored before the check so that the pointer in the message ends in the repeated key. The
        // check itself is needed because Add would silently overwrite the earlier value.
        key_ = std::move(k);
        if (stack_.back().container->contains(key_)) {
            Fail(kNoPlace, fmt::format("the key \"{}\" appears twice", key_));
            return false;
        }
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& ex) {
        if (ex.id == 406) // out_of_range: a number that does not fit in a double
            Fail(position, fmt::format("the number {} is beyond the range of a double", token));
        else
            Fail(position, fmt::format("malformed JSON: {}", ex.what()));
        return false;
    }

    static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
    void Fail(std::size_t position, const std::string& what) {
        // The first failure is the closest to the cause, so later ones do not replace it.
        if (!error_.empty()) return;
        error_ = fmt::format("{}: {}: {}", shownName_, Pointer(), what);
        if (position != kNoPlace) error_ += fmt::format(" (at byte {})", position);
    }

private:
    struct Level {
        // Points into the parent container. Arrays, and the objects of ordered_json, may move
        // their elements when they grow, but a parent gains nothing while its child is open, so
        // the pointers on the stack stay valid.
        Json* container;
        std::string step; // this container's step from its parent
    };

    // The pointer of the value about to be read.
    std::string Pointer() const {
        std::string pointer;
        for (const Level& level : stack_)
            pointer += level.step;
        if (!stack_.empty()) {
            const Json& top = *stack_.back().container;
            // The next index in an array is its current size: after 1 and 2 in {"a": [1, 2, ...]}
            // the pointer is "/a/2".
            pointer += top.is_array() ? "/" + std::to_string(top.size()) : JsonPointerStep(key_);
        }
        return pointer.empty() ? "/" : pointer;
    }

    // Stores the value as the root, the next array element or the member under key_, and returns
    // its address. That is never null, so the scalar callbacks always let the parse go on.
    template <class V> Json* Add(V&& value) {
        if (stack_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        Json& top = *stack_.back().container;
        if (top.is_array()) {
            top.push_back(Json(std::forward<V>(value)));
            return &top.back();
        }
        Json& slot = top[key_];
        slot = Json(std::forward<V>(value));
        return &slot;
    }

    bool Open(Json empty) {
        // Refused before it is added: with 1024 containers open, the next one fails and the
        // pointer names its place.
        if (static_cast<int>(stack_.size()) >= kMaxJsonDepth) {
            Fail(kNoPlace, fmt::format("nested deeper than {} levels", kMaxJsonDepth));
            return false;
        }
        // Taken before Add, which grows the array: a container at index 2 would otherwise be
        // recorded as "/3".
        std::string step;
        if (!stack_.empty()) {
            const Json& top = *stack_.back().container;
            step = top.is_array() ? "/" + std::to_string(top.size()) : JsonPointerStep(key_);
        }
        Json* added = Add(std::move(empty));
        stack_.push_back({added, std::move(step)});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    // Held by reference, so the name must outlive the builder.
    const std::string& shownName_;
    Json root_;
    std::vector<Level> stack_;
    // One key serves all levels, because Open copies it into the child's step before the child's
    // own keys overwrite it.
    string_t key_;
    std::string error_;
};

template <class Json> Json Parse(const std::string& text, const std::string& shownName) {
    DocumentBuilder<Json> builder(shownName);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& e) {
        builder.Fail(DocumentBuilder<Json>::kNoPlace, fmt::format("malformed JSON: {}", e.what()));
    }
    if (!ok || builder.failed()) {
        if (!builder.failed()) builder.Fail(DocumentBuilder<Json>::kNoPlace, "malformed JSON");
        throw LoadError(builder.error());
    }
    // document() returns a reference, so without the move the whole tree would be copied.
    return std::move(builder.document());
}

} // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& shownName) {
    return Parse<nlohmann::json>(text, shownName);
}

nlohmann::ordered_json ParseOrderedJsonText(const std::string& text, const std::string& shownName) {
    return Parse<nlohmann::ordered_json>(text, shownName);
}

} // namespace platform
