#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace platform {

// The deepest nesting of arrays and objects an authored file may have: far beyond what any
// stage needs (an object nested 256 levels deep is about 520 levels of JSON), and shallow enough
// that nothing reading the file can run out of stack.
inline constexpr int kMaxJsonDepth = 1024;

// Parses authored JSON. Every failure (malformed text, a number beyond the range of a double,
// nesting deeper than kMaxJsonDepth) throws LoadError naming `shownName`, the JSON pointer of the
// place and its byte offset.
nlohmann::json ParseJsonText(const std::string& text, const std::string& shownName);
// The same, keeping the keys of every object in the order they are written.
nlohmann::ordered_json ParseOrderedJsonText(const std::string& text, const std::string& shownName);

// One key or index as a step of a JSON pointer ("~" and "/" escaped).
std::string JsonPointerStep(std::string_view key);

} // namespace platform
