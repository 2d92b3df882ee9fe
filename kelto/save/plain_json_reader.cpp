/*
 * A recursive-descent parser that moves one cursor, at_, forward over the text and sends events to
 * the builder as soon as it has them. Values, objects and arrays call each other through
 * readValue, and a false from any step passes straight up and ends the read. Events sent before a
 * failure are not taken back, so another attempt at the same text needs a fresh builder and
 * record.
 */
#include "kelto/save/plain_json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#include "engine/utf8.h"
#include "kelto/save/json_value.h"

namespace KeltoKit::GameSave::json {
namespace {

class PlainJsonReader {
 public:
  PlainJsonReader(std::string_view text, RecordBuilder& builder)
      : at_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

  bool read() {
    skipSpace();
    if (!readValue(0)) return false;
    skipSpace();
    // Anything left after the one top-level value, as in "{} x", fails the read.
    return at_ == end_;
  }

 private:
  // Well beyond any save; deeper text goes to nlohmann, which needs no call stack for depth.
  static constexpr int kMaxDepth = 64;

  // `depth` counts the containers already open, so the outermost object is read at depth 1, the
  // 64th nested level still passes and the 65th gives up.
  bool readValue(int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return readObject(depth + 1);
      case '[': return readArray(depth + 1);
      case '"': {
        std::string_view text;
        if (!readString(text)) return false;
        builder_.value(text);
        return true;
      }
      case 't': return readLiteral("true", true);
      case 'f': return readLiteral("false", false);
      case 'n': return readLiteral("null", nullptr);
      default: return readNumber();
    }
  }

  bool readObject(int depth) {
    if (depth > kMaxDepth) return false;
    ++at_;
    // The builder opens a frame for this start, and the end call below closes it, so the two must
    // stay paired on the successful path.
    builder_.value(ObjectStart{});
    skipSpace();
    if (!take('}')) {
      do {
        skipSpace();
        std::string_view key;
        // A comma leads back here, so a trailing one as in {"a":1,} fails: the next character is a
        // brace, not a quote.
        if (at_ == end_ || *at_ != '"' || !readString(key)) return false;
        // `key` may be a view of scratch_, which the value's own string can overwrite, so it must
        // be handed over before the value is read.
        builder_.key(key);
        skipSpace();
        if (!take(':')) return false;
        skipSpace();
        if (!readValue(depth)) return false;
        skipSpace();
      } while (take(','));
      if (!take('}')) return false;
    }
    builder_.end();
    return true;
  }

  bool readArray(int depth) {
    if (depth > kMaxDepth) return false;
    ++at_;
    builder_.value(ArrayStart{});
    skipSpace();
    if (!take(']')) {
      do {
        skipSpace();
        // After a trailing comma, as in [1,], this meets the bracket, which falls through to
        // readNumber and fails there.
        if (!readValue(depth)) return false;
        skipSpace();
      } while (take(','));
      if (!take(']')) return false;
    }
    builder_.end();
    return true;
  }

  bool readLiteral(std::string_view word, const Value& value) {
    // The length is compared first so that memcmp cannot run past the end of the text. Only the
    // word itself is matched: "truex" passes here and fails in the caller on the x.
    if (static_cast<size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()))
      return false;
    at_ += word.size();
    builder_.value(value);
    return true;
  }

  // The JSON number grammar; the text is converted as nlohmann does: integers without a sign
  // as unsigned, with a minus sign as signed, anything with a fraction or exponent as double.
  bool readNumber() {
    const char* start = at_;
    const bool negative = take('-');
    // For "01" this takes the 0 and leaves the 1, which the caller then rejects because it is
    // neither a comma nor a closing bracket.
    if (!take('0') && !skipDigits()) return false;  // a leading 0 stands alone
    bool whole = true;
    if (take('.')) {
      whole = false;
      if (!skipDigits()) return false;
    }
    if (take('e') || take('E')) {
      whole = false;
      if (!take('+')) take('-');
      if (!skipDigits()) return false;
    }
    // For example, "-5" goes out as int64_t, "5" as uint64_t, and both "5.0" and "5e0" as double.
    if (whole && negative) return convert<int64_t>(start);
    if (whole) return convert<uint64_t>(start);
    return convert<double>(start);
  }

  template <typename Number>
  bool convert(const char* start) {
    Number number{};
    // from_chars needs no terminating null and ignores the locale. Comparing `end` with at_ makes
    // sure it used exactly the characters the grammar above accepted.
    const auto [end, problem] = std::from_chars(start, at_, number);
    if (problem != std::errc() || end != at_) return false;  // out of range: nlohmann decides
    if constexpr (std::is_floating_point_v<Number>)
      if (!std::isfinite(number)) return false;
    builder_.value(number);
    return true;
  }

  // A string's content: a view of the text when nothing is escaped, else decoded into scratch_.
  bool readString(std::string_view& out) {
    ++at_;  // the opening quote
    const char* start = at_;
    // Stops at the closing quote, at the first backslash or at the end of the text; only a
    // backslash leads on to the copying path.
    while (at_ != end_ && *at_ != '"' && *at_ != '\\')
      if (!skipCharacter()) return false;
    if (at_ == end_) return false;
    if (*at_ == '"') {
      out = std::string_view(start, static_cast<size_t>(at_ - start));
      ++at_;
      return true;
    }
    // The plain run before the first backslash is copied, and whatever an earlier string left in
    // scratch_ is dropped, which ends the life of any view of it.
    scratch_.assign(start, at_);
    while (at_ != end_ && *at_ != '"') {
      if (*at_ == '\\') {
        if (!readEscape()) return false;
        continue;
      }
      const char* character = at_;
      if (!skipCharacter()) return false;
      scratch_.append(character, at_);
    }
    if (at_ == end_) return false;
    ++at_;
    out = scratch_;
    return true;
  }

  // One character inside a string: printable ASCII or a whole valid UTF-8 sequence.
  bool skipCharacter() {
    const auto byte = static_cast<unsigned char>(*at_);
    if (byte < 0x20) return false;  // control characters must be escaped
    if (byte < 0x80) {
      ++at_;
      return true;
    }
    // The decoder sees the rest of the text, and the cursor then moves by the whole sequence, so a
    // continuation byte is not examined as a character of its own.
    const engine::Utf8Sequence sequence =
        engine::decodeUtf8(std::string_view(at_, static_cast<size_t>(end_ - at_)));
    if (!sequence.valid) return false;
    at_ += sequence.length;
    return true;
  }

  bool readEscape() {
    ++at_;  // the backslash
    if (at_ == end_) return false;
    // The cursor is already past the letter when the switch runs, so readUnicodeEscape starts at
    // the first hex digit.
    const char escaped = *at_++;
    switch (escaped) {
      case '"': scratch_ += '"'; return true;
      case '\\': scratch_ += '\\'; return true;
      case '/': scratch_ += '/'; return true;
      case 'b': scratch_ += '\b'; return true;
      case 'f': scratch_ += '\f'; return true;
      case 'n': scratch_ += '\n'; return true;
      case 'r': scratch_ += '\r'; return true;
      case 't': scratch_ += '\t'; return true;
      case 'u': return readUnicodeEscape();
      default: return false;
    }
  }

  // \uXXXX outside the surrogates, as UTF-8; surrogate pairs are left to nlohmann.
  bool readUnicodeEscape() {
    // Four characters must remain, because the loop below reads them without checking for the end.
    if (end_ - at_ < 4) return false;
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      const char digit = *at_++;
      code <<= 4;
      if (digit >= '0' && digit <= '9') code |= static_cast<uint32_t>(digit - '0');
      else if (digit >= 'a' && digit <= 'f') code |= static_cast<uint32_t>(digit - 'a' + 10);
      else if (digit >= 'A' && digit <= 'F') code |= static_cast<uint32_t>(digit - 'A' + 10);
      else return false;
    }
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    if (code < 0x80) {
      scratch_ += static_cast<char>(code);
    } else if (code < 0x800) {
      scratch_ += static_cast<char>(0xC0 | (code >> 6));
      scratch_ += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      scratch_ += static_cast<char>(0xE0 | (code >> 12));
      scratch_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      scratch_ += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  // The cursor moves only on a match, so the same call serves for optional characters, such as a
  // sign, and for required ones.
  bool take(char expected) {
    if (at_ == end_ || *at_ != expected) return false;
    ++at_;
    return true;
  }

  // False when there is no digit at all, which is what rejects "1.", "1e" and a lone minus sign.
  bool skipDigits() {
    const char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != start;
  }

  void skipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  const char* at_;
  const char* end_;
  RecordBuilder& builder_;
  // Shared by keys and string values, so it holds just the latest escaped string; reusing it also
  // keeps its capacity.
  std::string scratch_;
};

}  // namespace

bool readPlainJson(std::string_view text, RecordBuilder& builder) {
  // The reader and its scratch_ are gone when this returns, so the builder must have copied any
  // decoded text it keeps.
  return PlainJsonReader(text, builder).read();
}

}  // namespace KeltoKit::GameSave::json
