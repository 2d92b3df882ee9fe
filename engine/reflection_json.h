#pragma once
// Reflected values as JSON, for the code that loads, saves and inspects them: the JSON library
// in full, records to and from JSON, and the JSON a field value is written as. Component headers
// include engine/reflection.h only.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/reflection.h"

namespace engine {

template <Reflected T>
void readRecord(T& record, const Json& json, LoadContext& context) {
  readFields(&record, recordFields<T>(), json, context, "record");
}

template <Reflected T>
OrderedJson writeRecord(const T& record) {
  OrderedJson json;
  writeFields(&record, recordFields<T>(), json);
  return json;
}

// The JSON that a field holding `value` is written as.
template <class F>
OrderedJson fieldToJson(const F& value) {
  OrderedJson json;
  FieldCodec<F>::write(value, json);
  return json;
}

namespace detail {
// Stand-alone JSON: references and assets are errors.
class PlainLoadContext final : public LoadContext {};
}  // namespace detail

// Reads a record from stand-alone JSON (no references or assets allowed); on failure `record` is
// unchanged and `error` says where and why.
template <Reflected T>
bool recordFromJson(T& record, const Json& json, std::string* error = nullptr) {
  detail::PlainLoadContext context;
  T fresh = record;
  try {
    readFields(&fresh, recordFields<T>(), json, context, "record");
  } catch (const LoadError& e) {
    if (error) *error = e.what();
    return false;
  }
  record = std::move(fresh);
  return true;
}

}  // namespace engine
