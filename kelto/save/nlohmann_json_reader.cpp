/*
 * Runs nlohmann's event parser over the text and turns its callbacks into calls on a
 * RecordBuilder, so no JSON tree is built. A value the builder objects to does not stop the parse;
 * only text that is not JSON does. A true result therefore means well-formed text, and the
 * builder's finish still has to be asked whether the record is good.
 */
#include "kelto/save/nlohmann_json_reader.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "kelto/save/json_value.h"

namespace KeltoKit::GameSave::json {
namespace {

// Hands nlohmann's parse events to a RecordBuilder, and keeps nlohmann's reason when the text
// is not JSON.
class NlohmannEvents {
 public:
  using Json = nlohmann::json;

  explicit NlohmannEvents(RecordBuilder& builder) : builder_(builder) {}

  bool null() { return forward(nullptr); }
  bool boolean(bool flag) { return forward(flag); }
  bool number_integer(Json::number_integer_t number) { return forward(int64_t{number}); }
  bool number_unsigned(Json::number_unsigned_t number) { return forward(uint64_t{number}); }
  bool number_float(Json::number_float_t number, const Json::string_t&) {
    return forward(double{number});
  }
  // The view covers the parser's own string, so it holds only during this call.
  bool string(Json::string_t& text) { return forward(std::string_view(text)); }
  bool binary(Json::binary_t&) { return true; }  // JSON text has none
  bool start_object(std::size_t) { return forward(ObjectStart{}); }
  bool key(Json::string_t& name) {
    builder_.key(name);
    return true;
  }
  bool end_object() { return end(); }
  bool start_array(std::size_t) { return forward(ArrayStart{}); }
  bool end_array() { return end(); }
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    reason_ = error.what();
    return false;
  }

  const std::string& reason() const { return reason_; }

 private:
  // Returns true whatever the builder made of the value, since false would end the parse early and
  // leave no reason to report.
  bool forward(const Value& value) {
    builder_.value(value);
    return true;
  }
  bool end() {
    builder_.end();
    return true;
  }

  RecordBuilder& builder_;
  std::string reason_;
};

}  // namespace

bool readWithNlohmann(std::string_view json, RecordBuilder& builder, std::string& error) {
  NlohmannEvents events(builder);
  // By default sax_parse also treats anything but whitespace after the value as an error, which
  // arrives through parse_error.
  if (!nlohmann::json::sax_parse(json.data(), json.data() + json.size(), &events)) {
    error = events.reason();
    return false;
  }
  return true;
}

}  // namespace KeltoKit::GameSave::json
