#pragma once
// Filling a save record from the parse events of its JSON text. It is the one place that knows
// what a valid save looks like; both readers feed it, so a text fills the record and fails with
// the same reason whichever reader parsed it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kelto/save/game_save.h"
#include "kelto/save/json_value.h"
#include "kelto/save/record_fields.h"

namespace KeltoKit::GameSave::json {

// Fills a fresh record from the events of one JSON text, in the text's order, and remembers what
// is wrong with it, so that it fails as reading field by field did: a key repeated in any object
// first, then a text that is no object, then the first bad value in field order.
class RecordBuilder {
 public:
  explicit RecordBuilder(GameSave& save) : save_(save) { frames_.reserve(8); }

  void key(std::string_view name);
  void value(const Value& value);
  void end() { frames_.pop_back(); }  // of the innermost object or array

  // Hands over the top-level fields; false with the reason when the text was wrong.
  bool finish(std::string& error);

 private:
  // An open object or array.
  struct Frame {
    enum class Kind : uint8_t {
      Record,   // an object of `shape`
      List,     // an array of `shape` entries
      Skipped,  // content that is not read, but whose keys must still not repeat
    };
    Kind kind = Kind::Skipped;
    Shape shape = Shape::Save;
    int field = -1;           // Record: the field the last key named; -1 for an unknown key
    uint32_t seenFields = 0;  // Record: a bit per field, to catch a repeated key cheaply
    size_t entries = 0;       // List: the entries begun so far
    std::set<std::string, std::less<>> otherKeys;  // keys of no field, so rarely any
  };

  struct Problem {
    std::vector<size_t> order;  // field and entry indexes down to the value: the reading order
    std::string message;
  };

  template <typename Visit>
  decltype(auto) withRecord(Shape shape, Visit visit);
  int fieldIndex(Shape shape, std::string_view key);
  void intoField(Shape shape, int field, const Value& value);
  void intoList(Frame& list, const Value& value);
  void addEntry(Shape shape);
  void open(Frame::Kind kind, Shape shape);
  void skip(const Value& value);
  void noteProblem(std::string_view problem);

  GameSave& save_;
  TopLevel top_;
  std::vector<Frame> frames_;
  std::optional<std::string> repeatedKey_;
  bool notAnObject_ = false;
  std::optional<Problem> problem_;
};

}  // namespace KeltoKit::GameSave::json
