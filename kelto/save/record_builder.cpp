#include "kelto/save/record_builder.h"

#include <string>
#include <utility>
#include <variant>

namespace KeltoKit::GameSave::json {
namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

// Calls `visit` with the record that objects of `shape` fill now. The open entry of a list is
// always its last one: the record's lists do not nest in themselves.
template <typename Visit>
decltype(auto) RecordBuilder::withRecord(Shape shape, Visit visit) {
  switch (shape) {
    case Shape::Save: break;
    case Shape::PlayerLog: return visit(save_.playerLog());
    case Shape::History: return visit(save_.playerLog().ultraRewardClaimHistories.back());
    case Shape::Pref: return visit(save_.prefs.back());
    case Shape::Item: return visit(save_.items.back());
    case Shape::Achievement: return visit(save_.achievements.back());
  }
  return visit(top_);
}

int RecordBuilder::fieldIndex(Shape shape, std::string_view key) {
  return withRecord(shape, [key](auto& record) {
    const auto fields = fieldsOf(record);
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].key == key) return static_cast<int>(i);
    return -1;
  });
}

void RecordBuilder::addEntry(Shape shape) {
  switch (shape) {
    case Shape::History: save_.playerLog().ultraRewardClaimHistories.emplace_back(); return;
    case Shape::Pref: save_.prefs.emplace_back(); return;
    case Shape::Item: save_.items.emplace_back(); return;
    case Shape::Achievement: save_.achievements.emplace_back(); return;
    case Shape::Save:
    case Shape::PlayerLog: return;  // never in a list
  }
}

void RecordBuilder::key(std::string_view name) {
  Frame& object = frames_.back();
  if (object.kind == Frame::Kind::Record) {
    object.field = fieldIndex(object.shape, name);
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
    if (std::holds_alternative<ObjectStart>(value)) return open(Frame::Kind::Record, Shape::Save);
    notAnObject_ = true;
    return skip(value);
  }
  Frame& frame = frames_.back();
  if (frame.kind == Frame::Kind::Record && frame.field >= 0)
    return intoField(frame.shape, frame.field, value);
  if (frame.kind == Frame::Kind::List) return intoList(frame, value);
  skip(value);
}

void RecordBuilder::intoField(Shape shape, int field, const Value& value) {
  const Target target = withRecord(
      shape, [field](auto& record) { return fieldsOf(record)[static_cast<size_t>(field)].target; });
  std::visit(Overloaded{[&](NestedObject nested) {
                          if (std::holds_alternative<ObjectStart>(value))
                            return open(Frame::Kind::Record, nested.shape);
                          noteProblem("is not an object");
                          skip(value);
                        },
                        [&](NestedArray nested) {
                          if (std::holds_alternative<ArrayStart>(value))
                            return open(Frame::Kind::List, nested.shape);
                          noteProblem("is not an array");
                          skip(value);
                        },
                        [&](auto* out) {
                          if (const char* problem = store(value, *out)) {
                            noteProblem(problem);
                            skip(value);
                          }
                        }},
             target);
}

void RecordBuilder::intoList(Frame& list, const Value& value) {
  ++list.entries;
  if (!std::holds_alternative<ObjectStart>(value)) {
    noteProblem("is not an object");
    return skip(value);
  }
  const Shape shape = list.shape;  // `list` does not survive the push below
  addEntry(shape);
  open(Frame::Kind::Record, shape);
}

void RecordBuilder::open(Frame::Kind kind, Shape shape) {
  Frame& frame = frames_.emplace_back();
  frame.kind = kind;
  frame.shape = shape;
}

void RecordBuilder::skip(const Value& value) {
  if (isContainer(value)) open(Frame::Kind::Skipped, Shape::Save);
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
      const std::string_view key = withRecord(frame.shape, [&frame](auto& record) {
        return fieldsOf(record)[static_cast<size_t>(frame.field)].key;
      });
      found.order.push_back(static_cast<size_t>(frame.field));
      if (!path.empty()) path += '.';
      path += key;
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
  save_.setPlayerId(std::move(top_.playerId));
  save_.setNoAds(top_.noAds);
  return true;
}

}  // namespace KeltoKit::GameSave::json
