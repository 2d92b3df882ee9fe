#pragma once
// One JSON value as a parser reports it, and its checked conversion into the record's member
// types. Both readers report through this one type, so a text read by either fills the record
// and fails alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace KeltoKit::GameSave::json {

struct ObjectStart {};
struct ArrayStart {};
// One value as a parser reports it. An object or array arrives as its start; its content
// follows as further events.
using Value = std::variant<std::nullptr_t, bool, int64_t, uint64_t, double, std::string_view,
                           ObjectStart, ArrayStart>;

bool isContainer(const Value& value);

// Each `store` puts `value` into `out`, or returns what is wrong with it.
const char* store(const Value& value, std::string& out);
const char* store(const Value& value, bool& out);
const char* store(const Value& value, int32_t& out);
const char* store(const Value& value, float& out);

}  // namespace KeltoKit::GameSave::json
