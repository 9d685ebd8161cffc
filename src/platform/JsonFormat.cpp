/*
 * Lays out a JSON document by recursion, appending to a single string. Write first tries a value
 * on one line through Inline; when the value is nested too deep or is too wide, it opens it over
 * several lines and calls itself for each child. The columns already taken travel down with the
 * calls.
 */
#include "platform/JsonFormat.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kWidth = 100;
constexpr int kIndent = 2;
constexpr int kMaxInlineDepth = 2;

// Whether `j` holds at most `levels` levels of arrays and objects ([1, 2] holds one; an empty
// one counts as a plain value).
bool Shallow(const Json& j, int levels) {
    if (!j.is_structured() || j.empty()) return true;
    // Starting from 2, {"a": [1]} passes, while in {"a": [[1]]} the inner array arrives here with
    // no level left.
    if (levels == 0) return false;
    for (const Json& v : j)
        if (!Shallow(v, levels - 1)) return false;
    return true;
}

std::string Scalar(const Json& j) {
    // Strict handling throws on text that is not valid UTF-8. Keys come through here too, so they
    // get the same quoting as string values.
    return j.dump(-1, ' ', false, Json::error_handler_t::strict);
}

void Inline(const Json& j, std::string& out) {
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += Scalar(Json(it.key()));
            out += ": ";
            Inline(it.value(), out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& v : j) {
            if (!first) out += ", ";
            first = false;
            Inline(v, out);
        }
        out += ']';
    } else {
        out += Scalar(j);
    }
}

// Writes `j` whose first line already holds `used` columns; `tail` is what follows it on its
// last line (a comma or nothing).
void Write(const Json& j, int indent, size_t used, size_t tail, std::string& out) {
    // Checking depth first avoids rendering a deep subtree at every level only to discard it.
    if (Shallow(j, kMaxInlineDepth)) {
        std::string line;
        Inline(j, line);
        // Scalars and empty containers cannot be split, so they ignore the width. For the rest,
        // with 20 columns used and a comma to follow, 79 characters fit and 80 do not.
        if (!j.is_structured() || j.empty() || used + line.size() + tail <= kWidth) {
            out += line;
            return;
        }
    }
    const bool object = j.is_object();
    const std::string pad(static_cast<size_t>(indent + kIndent), ' ');
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        const size_t start = out.size();
        out += pad;
        if (object) {
            out += Scalar(Json(it.key()));
            out += ": ";
        }
        const bool last = i + 1 == j.size();
        // The padding and key count as used columns, measured in bytes.
        Write(it.value(), indent + kIndent, out.size() - start, last ? 0 : 1, out);
        if (!last) out += ',';
        out += '\n';
    }
    out.append(static_cast<size_t>(indent), ' ');
    out += object ? '}' : ']';
}

} // namespace

std::string FormatJson(const nlohmann::ordered_json& document) {
    std::string out;
    Write(document, 0, 0, 0, out);
    out += '\n';
    return out;
}

} // namespace platform
