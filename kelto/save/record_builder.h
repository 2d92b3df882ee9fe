#pragma once
// Filling a save record from the parse events of its JSON text. It is the one place that knows
// what a valid save looks like, and it learns the record's shape from the records' declared
// fields alone; both readers feed it, so a text fills the record and fails with the same reason
// whichever reader parsed it.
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

namespace KeltoKit::GameSave::json {

// How the builder fills one record type: its written fields, made from its declaration.
struct RecordLayout;
struct FieldSlot;

// Fills a fresh record from the events of one JSON text, in the text's order, and remembers what
// is wrong with it, so that it fails as reading field by field did: a key repeated in any object
// first, then a text that is no object, then the first bad value in field order.
class RecordBuilder {
 public:
  explicit RecordBuilder(GameSave& save) : save_(save) { frames_.reserve(8); }

  void key(std::string_view name);
  void value(const Value& value);
  void end() { frames_.pop_back(); }  // of the innermost object or array

  // False with the reason when the text was wrong.
  bool finish(std::string& error);

 private:
  // An open object or array.
  struct Frame {
    enum class Kind : uint8_t {
      Record,   // an object that fills `target`, laid out as `layout`
      List,     // an array that fills the list `target` of the field `list`
      Skipped,  // content that is not read, but whose keys must still not repeat
    };
    Kind kind = Kind::Skipped;
    const RecordLayout* layout = nullptr;
    const FieldSlot* list = nullptr;
    void* target = nullptr;
    int field = -1;           // Record: the field the last key named; -1 for an unknown key
    uint32_t seenFields = 0;  // Record: a bit per field, to catch a repeated key cheaply
    size_t entries = 0;       // List: the entries begun so far
    std::set<std::string, std::less<>> otherKeys;  // keys of no field, so rarely any
  };

  struct Problem {
    std::vector<size_t> order;  // field and entry indexes down to the value: the reading order
    std::string message;
  };

  void intoField(const Frame& record, const Value& value);
  void intoList(Frame& list, const Value& value);
  void openRecord(const RecordLayout& layout, void* record);
  void skip(const Value& value);
  void noteProblem(std::string_view problem);

  GameSave& save_;
  std::vector<Frame> frames_;
  std::optional<std::string> repeatedKey_;
  bool notAnObject_ = false;
  std::optional<Problem> problem_;
};

}  // namespace KeltoKit::GameSave::json
