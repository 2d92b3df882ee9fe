#include "kelto/save/record_builder.h"

#include <array>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "kelto/save/record_fields.h"

namespace KeltoKit::GameSave::json {

// One written field of a record type, as the builder fills it. Records are reached through
// untyped addresses; the functions here are made for the one member each slot stands for.
struct FieldSlot {
  enum class Kind : uint8_t { Scalar, Record, List };

  std::string_view key;
  Kind kind = Kind::Scalar;
  // Scalar: stores `value` in the field of `record`, or returns what is wrong with it.
  const char* (*store)(void* record, const Value& value) = nullptr;
  // Record: the nested record in `record`; List: the list in `record`.
  void* (*member)(void* record) = nullptr;
  // List: appends a fresh entry to `list` and returns it.
  void* (*addEntry)(void* list) = nullptr;
  // Record: the nested record's layout; List: the entries' layout.
  const RecordLayout& (*nested)() = nullptr;
};

struct RecordLayout {
  const FieldSlot* slots;
  size_t count;

  // The index of the field written under `key`; -1 for none.
  int find(std::string_view key) const {
    for (size_t i = 0; i < count; ++i)
      if (slots[i].key == key) return static_cast<int>(i);
    return -1;
  }
};

namespace {

template <typename>
struct MemberPointer;
template <typename Record, typename Member>
struct MemberPointer<Member Record::*> {
  using Owner = Record;
  using Type = Member;
};

template <typename>
constexpr bool isList = false;
template <typename Entry>
constexpr bool isList<std::vector<Entry>> = true;

template <typename Declared>
constexpr bool isWritten = true;
template <typename Record, typename Member>
constexpr bool isWritten<Unwritten<Record, Member>> = false;

template <SaveRecord Record>
const RecordLayout& layoutOf();

template <auto Member>
const char* storeInto(void* record, const Value& value) {
  using Owner = typename MemberPointer<decltype(Member)>::Owner;
  return store(value, static_cast<Owner*>(record)->*Member);
}

template <auto Member>
void* memberOf(void* record) {
  using Owner = typename MemberPointer<decltype(Member)>::Owner;
  return &(static_cast<Owner*>(record)->*Member);
}

template <typename Entry>
void* addEntry(void* list) {
  return &static_cast<std::vector<Entry>*>(list)->emplace_back();
}

template <auto Member>
constexpr FieldSlot slotFor(std::string_view key) {
  using Type = typename MemberPointer<decltype(Member)>::Type;
  using Kind = FieldSlot::Kind;
  if constexpr (isList<Type>) {
    using Entry = typename Type::value_type;
    return {key, Kind::List, nullptr, &memberOf<Member>, &addEntry<Entry>, &layoutOf<Entry>};
  } else if constexpr (SaveRecord<Type>) {
    return {key, Kind::Record, nullptr, &memberOf<Member>, nullptr, &layoutOf<Type>};
  } else {
    return {key, Kind::Scalar, &storeInto<Member>, nullptr, nullptr, nullptr};
  }
}

// The written fields of `Record`, in declared order.
template <SaveRecord Record>
constexpr auto slotsOf() {
  using Declared = decltype(declaredFields<Record>());
  return []<size_t... Index>(std::index_sequence<Index...>) {
    constexpr size_t written =
        (size_t{isWritten<std::tuple_element_t<Index, Declared>>} + ... + 0);
    static_assert(written <= 32, "a record's written fields fit the builder's bit set");
    std::array<FieldSlot, written> slots{};
    size_t next = 0;
    (
        [&] {
          constexpr auto declared = std::get<Index>(Record::fields());
          if constexpr (isWritten<std::remove_cv_t<decltype(declared)>>)
            slots[next++] = slotFor<declared.member>(declared.key);
        }(),
        ...);
    return slots;
  }(std::make_index_sequence<std::tuple_size_v<Declared>>{});
}

template <SaveRecord Record>
const RecordLayout& layoutOf() {
  static constexpr auto slots = slotsOf<Record>();
  static constexpr RecordLayout layout{slots.data(), slots.size()};
  return layout;
}

}  // namespace

void RecordBuilder::key(std::string_view name) {
  Frame& object = frames_.back();
  if (object.kind == Frame::Kind::Record) {
    object.field = object.layout->find(name);
    if (object.field >= 0) {
      const uint32_t bit = 1u << object.field;
      if ((object.seenFields & bit) && !repeatedKey_) repeatedKey_ = std::string(name);
      object.seenFields |= bit;
      return;
    }
  }
  if (!object.otherKeys.emplace(name).second && !repeatedKey_) repeatedKey_ = std::string(name);
}

void RecordBuilder::value(const Value& value) {
  if (frames_.empty()) {  // the whole text
    if (std::holds_alternative<ObjectStart>(value)) return openRecord(layoutOf<GameSave>(), &save_);
    notAnObject_ = true;
    return skip(value);
  }
  Frame& frame = frames_.back();
  if (frame.kind == Frame::Kind::Record && frame.field >= 0) return intoField(frame, value);
  if (frame.kind == Frame::Kind::List) return intoList(frame, value);
  skip(value);
}

void RecordBuilder::intoField(const Frame& record, const Value& value) {
  const FieldSlot& slot = record.layout->slots[record.field];
  switch (slot.kind) {
    case FieldSlot::Kind::Scalar:
      if (const char* problem = slot.store(record.target, value)) {
        noteProblem(problem);
        skip(value);
      }
      return;
    case FieldSlot::Kind::Record:
      if (std::holds_alternative<ObjectStart>(value))
        return openRecord(slot.nested(), slot.member(record.target));
      noteProblem("is not an object");
      return skip(value);
    case FieldSlot::Kind::List: {
      if (!std::holds_alternative<ArrayStart>(value)) {
        noteProblem("is not an array");
        return skip(value);
      }
      void* list = slot.member(record.target);  // `record` does not survive the push below
      Frame& frame = frames_.emplace_back();
      frame.kind = Frame::Kind::List;
      frame.list = &slot;
      frame.target = list;
      return;
    }
  }
}

void RecordBuilder::intoList(Frame& list, const Value& value) {
  ++list.entries;
  if (!std::holds_alternative<ObjectStart>(value)) {
    noteProblem("is not an object");
    return skip(value);
  }
  const FieldSlot& slot = *list.list;  // `list` does not survive the push below
  openRecord(slot.nested(), slot.addEntry(list.target));
}

void RecordBuilder::openRecord(const RecordLayout& layout, void* record) {
  Frame& frame = frames_.emplace_back();
  frame.kind = Frame::Kind::Record;
  frame.layout = &layout;
  frame.target = record;
}

void RecordBuilder::skip(const Value& value) {
  if (isContainer(value)) frames_.emplace_back();
}

// Notes `problem` of the value arriving now, unless a problem that comes earlier in field order
// is known. Problems are rare, so the path is worked out only here.
void RecordBuilder::noteProblem(std::string_view problem) {
  Problem found;
  std::string path;
  for (const Frame& frame : frames_) {
    if (frame.kind == Frame::Kind::List) {
      found.order.push_back(frame.entries - 1);
      path += "[" + std::to_string(frame.entries - 1) + "]";
    } else {
      found.order.push_back(static_cast<size_t>(frame.field));
      if (!path.empty()) path += '.';
      path += frame.layout->slots[frame.field].key;
    }
  }
  if (problem_ && problem_->order <= found.order) return;
  found.message = "\"" + path + "\" " + std::string(problem);
  problem_ = std::move(found);
}

bool RecordBuilder::finish(std::string& error) {
  if (repeatedKey_) {
    // nlohmann would silently keep the last of repeated keys; in a save a repeated key means a
    // damaged or hand-edited file, so it fails the read instead.
    error = "the key \"" + *repeatedKey_ + "\" appears twice in one object";
    return false;
  }
  if (notAnObject_) {
    error = "the text is not a JSON object";
    return false;
  }
  if (problem_) {
    error = problem_->message;
    return false;
  }
  return true;
}

}  // namespace KeltoKit::GameSave::json
