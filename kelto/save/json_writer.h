#pragma once
// Writing the save's JSON text straight into one string. Saving already derives a key, which is
// slow by design; the text around it must stay cheap next to that, and must come out as earlier
// saves have it: compact, with floats laid out as nlohmann lays out a double.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace KeltoKit::GameSave::json {

// `text` as a JSON string: quotes, backslashes and control characters escaped, other characters
// kept as they are. Invalid UTF-8 (a device id, say) is replaced rather than failing the save.
void appendString(std::string& out, std::string_view text);

// `value` laid out as nlohmann writes a double, as earlier saves have it: always with a fraction
// or an exponent ("1.0", never "1"), and with an exponent only below 1e-4 or from 1e15 on.
void appendFloat(std::string& out, float value);

// Appends compact JSON to one string. Keys are written as given: the record's own key names
// need no escaping.
class JsonWriter {
 public:
  explicit JsonWriter(size_t expectedSize) { text_.reserve(expectedSize); }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }

  void key(std::string_view name) {
    separate();
    text_ += '"';
    text_ += name;
    text_ += "\":";
    needsComma_ = false;
  }

  void value(const std::string& text) { scalar([&] { appendString(text_, text); }); }
  void value(bool flag) { scalar([&] { text_ += flag ? "true" : "false"; }); }
  void value(float number) { scalar([&] { appendFloat(text_, number); }); }
  void value(int32_t number) {
    scalar([&] {
      char digits[16];
      text_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    });
  }

  std::string take() { return std::move(text_); }

 private:
  void separate() {
    if (needsComma_) text_ += ',';
  }
  void open(char bracket) {
    separate();
    text_ += bracket;
    needsComma_ = false;
  }
  void close(char bracket) {
    text_ += bracket;
    needsComma_ = true;
  }
  template <typename Write>
  void scalar(Write write) {
    separate();
    write();
    needsComma_ = true;
  }

  std::string text_;
  bool needsComma_ = false;  // a value came last, so the next key or element needs a comma
};

}  // namespace KeltoKit::GameSave::json
