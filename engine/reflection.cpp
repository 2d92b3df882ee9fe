/*
 * Moves reflected objects between memory and JSON, copies them, and keeps the registry of class
 * descriptions that lists their fields and operations. readFields, writeFields and copyFields walk
 * a field list, and the codecs convert the single values. Bad input ends in LoadContext::fail,
 * which throws a LoadError that starts with the place in the JSON. References to nodes are the
 * exception to reading in one pass: they are handed to resolveLater and assigned afterwards, so a
 * reference may point to a node that is read after it.
 */
#include "engine/reflection.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/reflection_json.h"

#include "engine/component.h"
#include "engine/log.h"

namespace engine {

// ---- load context ----------------------------------------------------------------------------

std::string LoadContext::where() const {
  // Joins the segments with dots, except before an index: "nodes", "[2]", "color" give
  // "nodes[2].color". Empty segments leave no trace.
  std::string text;
  for (const std::string& segment : path_) {
    if (segment.empty()) continue;
    if (!text.empty() && !segment.starts_with('[')) text += '.';
    text += segment;
  }
  return text.empty() ? "top level" : text;
}

// Never returns. The checks in this file rely on that and carry on after a fail() as if the input
// were good.
void LoadContext::fail(std::string_view reason) const { throw LoadError(where() + ": " + std::string(reason)); }

// A plain LoadContext refuses whatever would need nodes or asset files. The two lookups, findNode
// and hasAssetFile, answer "not found" instead of throwing, so that a caller can ask without
// failing.
void LoadContext::resolveLater(std::function<void()>) { fail("references to nodes are not allowed here"); }
Node* LoadContext::findNode(std::string_view) { return nullptr; }
Node* LoadContext::loadTemplate(std::string_view) { fail("template references are not allowed here"); }
std::shared_ptr<void> LoadContext::loadRecordAsset(std::string_view, std::type_index, const RecordReader&) {
  fail("asset references are not allowed here");
}
std::string LoadContext::checkAssetFile(std::string_view) { fail("asset references are not allowed here"); }
bool LoadContext::hasAssetFile(std::string_view) { return false; }
std::string LoadContext::assetFilePath(std::string_view) { fail("asset references are not allowed here"); }

// ---- fields ----------------------------------------------------------------------------------

void readFields(void* object, const std::vector<std::unique_ptr<FieldInfo>>& fields, const Json& json,
                LoadContext& context, std::string_view ownerName) {
  if (!json.is_object()) context.fail("expected an object, found " + jsonTypeName(json));
  // Goes by the keys in the JSON, not by the fields: a field without a key keeps the value it had,
  // while a key without a field is an error, so a misspelt name does not pass unnoticed.
  for (const auto& [key, value] : json.items()) {
    auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f->name() == key; });
    if (field == fields.end()) context.fail(std::string(ownerName) + " has no field \"" + key + "\"");
    // Opened only after the unknown-key check, so that error names the owner's place, while errors
    // from the field's own read name the field.
    LoadContext::Scope scope(context, key);
    (*field)->read(object, value, context);
  }
}

void writeFields(const void* object, const std::vector<std::unique_ptr<FieldInfo>>& fields, OrderedJson& out) {
  // Set first, so that an object without fields is written as {} and not as null.
  out = OrderedJson::object();
  for (const auto& field : fields) field->write(object, out[field->name()]);
}

// Both pointers must be to objects of the type that `fields` describes; as void pointers they get
// no check from the compiler.
void copyFields(void* to, const void* from, const std::vector<std::unique_ptr<FieldInfo>>& fields,
                const CopyContext& context) {
  for (const auto& field : fields) field->copy(to, from, context);
}

// Worded to follow "found" or "is" in an error message, hence the articles.
std::string jsonTypeName(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    default: return "an unexpected value";
  }
}

// `json` must be a whole number and `min` zero or less, since the unsigned branch never looks at
// `min`. For an unsigned char, 300 fails against the maximum of 255 and -1 fails against the
// minimum of 0.
void checkWholeNumberRange(const Json& json, long long min, unsigned long long max, LoadContext& context) {
  bool inRange = false;
  if (json.is_number_unsigned()) {
    // Read as unsigned because values above the largest long long would turn negative in the other
    // branch.
    inRange = json.get<unsigned long long>() <= max;
  } else {
    auto number = json.get<long long>();
    // The sign is tested before the cast; a negative number cast to unsigned would become huge and
    // look too large.
    inRange = number >= min && (number < 0 || static_cast<unsigned long long>(number) <= max);
  }
  if (!inRange)
    context.fail(json.dump() + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
}

void checkNumberRange(const Json& json, double max, LoadContext& context) {
  // Written as "return when within" so that a NaN, for which the comparison is false, ends in the
  // error too.
  if (std::fabs(json.get<double>()) <= max) return;
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g", max);
  context.fail(json.dump() + " is out of range (-" + limit + " to " + limit + ")");
}

// Fills only as many items of `out` as the array has; the rest keep what the caller put there.
// `out` needs room for maxCount floats, and after a failure the items before the bad one are
// already overwritten.
void readFloats(float* out, std::size_t minCount, std::size_t maxCount, const Json& json, LoadContext& context) {
  if (!json.is_array() || json.size() < minCount || json.size() > maxCount) {
    std::string count = minCount == maxCount ? std::to_string(minCount)
                                             : std::to_string(minCount) + " to " + std::to_string(maxCount);
    context.fail("expected an array of " + count + " numbers");
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (!json[i].is_number()) context.fail("expected an array of numbers, item " + std::to_string(i) + " is " + jsonTypeName(json[i]));
    LoadContext::Scope scope(context, "[" + std::to_string(i) + "]");
    // Must come before the conversion: a double beyond FLT_MAX has no float to become.
    checkNumberRange(json[i], FLT_MAX, context);
    out[i] = json[i].get<float>();
  }
}

// ---- field codecs ----------------------------------------------------------------------------

template <class F>
void FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F>>>::read(F& value, const Json& json, LoadContext& context) {
  // bool has to be tested first because it counts as an integral type as well; in the next branch
  // it would refuse true and accept 0 and 1.
  if constexpr (std::is_same_v<F, bool>) {
    if (!json.is_boolean()) context.fail("expected true or false, found " + jsonTypeName(json));
    value = json.get<bool>();
  } else if constexpr (std::is_integral_v<F>) {
    // Goes by how the number is stored, so 3 is accepted and 3.0 is not.
    if (!json.is_number_integer()) context.fail("expected a whole number, found " + jsonTypeName(json));
    checkWholeNumberRange(json, std::numeric_limits<F>::min(), std::numeric_limits<F>::max(), context);
    value = json.get<F>();
  } else {
    if (!json.is_number()) context.fail("expected a number, found " + jsonTypeName(json));
    // A JSON number is at most a double, so a wider field takes every one of them.
    constexpr long double fieldMax = std::numeric_limits<F>::max();
    constexpr double doubleMax = std::numeric_limits<double>::max();
    // The limit is FLT_MAX for float and the largest double for double and long double. The
    // comparison runs in long double, and only a maximum known to fit is cast down.
    checkNumberRange(json, fieldMax < doubleMax ? static_cast<double>(fieldMax) : doubleMax, context);
    value = json.get<F>();
  }
}

template <class F>
void FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F>>>::write(const F& value, OrderedJson& out) {
  out = value;
}

// The member definitions above are visible in this file alone, so other files can link only
// against the types listed here. A field of another arithmetic type, such as wchar_t, needs a line
// of its own.
template struct FieldCodec<bool>;
template struct FieldCodec<char>;
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;
template struct FieldCodec<float>;
template struct FieldCodec<double>;
template struct FieldCodec<long double>;

void FieldCodec<std::string>::read(std::string& value, const Json& json, LoadContext& context) {
  if (!json.is_string()) context.fail("expected a text, found " + jsonTypeName(json));
  value = json.get<std::string>();
}

void FieldCodec<std::string>::write(const std::string& value, OrderedJson& out) { out = value; }

void FieldCodec<Color>::read(Color& value, const Json& json, LoadContext& context) {
  if (json.is_string()) {
    std::string text = json.get<std::string>();
    // Checked in full before any conversion, because std::stoul would throw its own exception for
    // bad digits instead of a LoadError with the place.
    bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
              std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!ok) context.fail("\"" + text + "\" is not a colour like \"#rrggbb\" or \"#rrggbbaa\"");
    auto channel = [&text](std::size_t at) {
      return static_cast<float>(std::stoul(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // Each pair of hex digits is one channel divided by 255: "#ff8000" gives red 1, green 128/255
    // (about 0.502), blue 0, and alpha 1 because no fourth pair is present.
    value = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  // The last 1 is the alpha of a three-number array. Reading into a local array also leaves
  // `value` untouched when an item is bad.
  float rgba[4] = {1, 1, 1, 1};
  readFloats(rgba, 3, 4, json, context);
  value = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Written as four numbers, not as hex text, which would round each channel to one of 256 steps.
void FieldCodec<Color>::write(const Color& value, OrderedJson& out) { out = {value.r, value.g, value.b, value.a}; }

namespace detail {

std::size_t readArraySize(const Json& json, LoadContext& context) {
  if (!json.is_array()) context.fail("expected an array, found " + jsonTypeName(json));
  return json.size();
}

// Not range-checked: `index` must be below the size that readArraySize returned.
const Json& arrayItem(const Json& json, std::size_t index) { return json[index]; }

void writeNull(OrderedJson& out) { out = nullptr; }

void writeFloats(const float* values, std::size_t count, OrderedJson& out) {
  out = OrderedJson::array();
  for (std::size_t i = 0; i < count; ++i) out.push_back(values[i]);
}

void startArray(OrderedJson& out) { out = OrderedJson::array(); }

// The reference points into the array's own storage, so fill the item before appending another;
// growth may move the items.
OrderedJson& appendItem(OrderedJson& array) {
  array.emplace_back();
  return array.back();
}

// Takes a name, matched exactly, or its position in `names`: with three names, 0 to 2 are valid.
// The result is that position, for the caller to turn into an enum value.
std::size_t readEnumIndex(std::span<const std::string_view> names, const Json& json, LoadContext& context) {
  if (json.is_number_integer()) {
    auto number = json.get<long long>();
    // An unsigned number too large for long long has wrapped to a negative one by now, so the
    // first test refuses it as well.
    if (number < 0 || number >= static_cast<long long>(names.size()))
      context.fail(std::to_string(number) + " is not a known value (0 to " + std::to_string(names.size() - 1) + ")");
    return static_cast<std::size_t>(number);
  }
  if (!json.is_string()) context.fail("expected a name, found " + jsonTypeName(json));
  std::string text = json.get<std::string>();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return i;
  context.fail("\"" + text + "\" is not a known name");
}

// An `index` at or past the end of `names` means that the value has no name; `number` is then
// written in its place.
void writeEnum(std::span<const std::string_view> names, std::size_t index, int number, OrderedJson& out) {
  if (index < names.size()) {
    out = std::string(names[index]);
  } else {
    out = number;
  }
}

// Three forms: null gives no record, {"asset": path} goes to the context's asset loading, and
// anything else is an inline record for `read`.
std::shared_ptr<void> readSharedRecord(const Json& json, LoadContext& context, std::type_index type,
                                       const LoadContext::RecordReader& read) {
  if (json.is_null()) return nullptr;
  // The key "asset" alone decides this, so a record type read through here cannot have a field of
  // that name.
  if (json.is_object() && json.contains("asset")) {
    const Json& path = json["asset"];
    if (!path.is_string() || json.size() != 1) context.fail("an asset reference is {\"asset\": \"path\"}");
    return context.loadRecordAsset(path.get<std::string>(), type, read);
  }
  return read(json, context);
}

}  // namespace detail

// ---- references ------------------------------------------------------------------------------

namespace detail {

// `assign` runs at once for a template, later for a node and not at all for null, so the caller
// has to set the empty value beforehand. A bad shape is reported at once in each case.
void readRefTarget(const Json& json, LoadContext& context, const std::function<void(const RefTarget&)>& assign) {
  if (json.is_null()) return;
  if (!json.is_object()) context.fail("expected a reference ({\"ref\": ...} or {\"asset\": ...}) or null");
  std::string componentName;
  if (json.contains("component")) {
    if (!json["component"].is_string()) context.fail("\"component\" must be a class name");
    componentName = json["component"].get<std::string>();
  }
  for (const auto& [key, _] : json.items())
    if (key != "ref" && key != "asset" && key != "component") context.fail("a reference has no key \"" + key + "\"");

  if (json.contains("asset")) {
    if (!json["asset"].is_string() || json.contains("ref")) context.fail("\"asset\" must be a template path");
    Node* root = context.loadTemplate(json["asset"].get<std::string>());
    assign(RefTarget{root, componentName});
    return;
  }
  if (!json.contains("ref") || !json["ref"].is_string()) context.fail("a reference needs \"ref\" or \"asset\"");
  std::string path = json["ref"].get<std::string>();
  // Taken now because the scopes that make up the place are closed by the time the reference is
  // resolved.
  std::string where = context.where();
  // `context` is held by reference and must outlive the deferred call; the path, names and
  // `assign` are copies.
  context.resolveLater([&context, path, componentName, where, assign] {
    Node* node = context.findNode(path);
    if (!node) throw LoadError(where + ": no node \"" + path + "\" in this file");
    try {
      assign(RefTarget{node, componentName});
    } catch (const LoadError& e) {
      // An error raised inside `assign` starts with the place at resolving time. Everything before
      // its first colon is swapped for the saved place: "top level: node ..." becomes
      // "nodes[2].target: node ...".
      throw LoadError(where + std::string(e.what()).substr(std::string(e.what()).find(':')));
    }
  });
}

// Compares the component's own class name, so the name of a base class finds nothing. With several
// of one class, the first in component order is returned.
Component* findComponentByName(Node& node, std::string_view className) {
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    Component* component = node.component(i);
    if (component->classInfo().name == className) return component;
  }
  return nullptr;
}

void writeRef(const Object* object, OrderedJson& out) {
  if (!object) {
    out = nullptr;
  } else if (auto* node = dynamic_cast<const Node*>(object)) {
    out = {{"ref", node->path()}};
  } else {
    // Relies on an Object being either a Node or a Component; a third kind would make this cast
    // undefined behaviour.
    auto* component = static_cast<const Component*>(object);
    out = {{"ref", component->node().path()}, {"component", component->classInfo().name}};
  }
}

// The fromValue conversions are strict: an empty optional means that the value is of the wrong
// kind. The one widening is from int to float.
template <>
std::optional<bool> fromValue<bool>(const Value& value) {
  if (auto* b = std::get_if<bool>(&value)) return *b;
  return std::nullopt;
}
template <>
std::optional<int> fromValue<int>(const Value& value) {
  if (auto* i = std::get_if<int>(&value)) return *i;
  return std::nullopt;
}
template <>
std::optional<float> fromValue<float>(const Value& value) {
  if (auto* f = std::get_if<float>(&value)) return *f;
  // Needed because a JSON 3 is stored as an int, and an argument of 3 has to serve for a float
  // too. Beyond 2^24 the result may be rounded.
  if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
  return std::nullopt;
}
template <>
std::optional<std::string> fromValue<std::string>(const Value& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  return std::nullopt;
}
template <>
std::optional<Ref<Object>> fromValue<Ref<Object>>(const Value& value) {
  if (auto* r = std::get_if<Ref<Object>>(&value)) return *r;
  // "Nothing" counts as a reference to no object, not as a wrong kind.
  if (std::holds_alternative<std::monostate>(value)) return Ref<Object>();
  return std::nullopt;
}
// Tells two empty results apart: no optional for a value that is not a reference, and a null node
// for a reference that leads to no object. A component stands for the node it belongs to.
template <>
std::optional<Node*> fromValue<Node*>(const Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return static_cast<Node*>(nullptr);
  auto* r = std::get_if<Ref<Object>>(&value);
  if (!r) return std::nullopt;
  Object* object = r->get();
  if (!object) return static_cast<Node*>(nullptr);
  if (auto* node = dynamic_cast<Node*>(object)) return node;
  return &static_cast<Component*>(object)->node();
}

// The same words as in valueTypeName, so that both halves of a "takes ..., not ..." message match.
template <>
const char* argumentKind<bool>() { return "a bool"; }
template <>
const char* argumentKind<int>() { return "a whole number"; }
template <>
const char* argumentKind<float>() { return "a number"; }
template <>
const char* argumentKind<std::string>() { return "a text"; }
template <>
const char* argumentKind<Ref<Object>>() { return "an object"; }
template <>
const char* argumentKind<Node*>() { return "an object"; }

std::string valueTypeName(const Value& value) {
  // Indexed by the variant's position, so the order must follow Value's alternatives; a new
  // alternative needs a name here, or the lookup runs past the end.
  static const char* names[] = {"nothing", "a bool", "a whole number", "a number", "a text", "an object"};
  return names[value.index()];
}

// Only logs, and throws nothing; leaving out the call is up to the caller.
void reportBadArgument(Component& component, std::string_view operation, std::string_view wanted, const Value& value) {
  log::error(component.describe() + "." + std::string(operation) + " takes " + std::string(wanted) +
             ", not " + valueTypeName(value) + "; call skipped");
}

}  // namespace detail

// The kind of the JSON value picks the stored type: 3 becomes an int, 3.0 a float, null "nothing",
// and an object a reference.
void FieldCodec<Value>::read(Value& value, const Json& json, LoadContext& context) {
  switch (json.type()) {
    case Json::value_t::null: value = std::monostate{}; return;
    case Json::value_t::boolean: value = json.get<bool>(); return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      // get<int>() does not check the range itself, so a larger number would be silently cut.
      checkWholeNumberRange(json, INT_MIN, INT_MAX, context);
      value = json.get<int>();
      return;
    case Json::value_t::number_float:
      checkNumberRange(json, FLT_MAX, context);
      value = json.get<float>();
      return;
    case Json::value_t::string: value = json.get<std::string>(); return;
    case Json::value_t::object:
      // Gives the value its final kind right away; a node reference stays empty until it is
      // resolved.
      value = Ref<Object>();
      // Keeps references to `value` and `context`, so both must stay at their addresses until the
      // deferred references are resolved; a value moved by a growing container would leave this
      // writing to freed memory.
      detail::readRefTarget(json, context, [&value, &context](const detail::RefTarget& target) {
        Object* object = target.node;
        if (!target.componentName.empty()) {
          object = detail::findComponentByName(*target.node, target.componentName);
          if (!object) context.fail("node \"" + target.node->path() + "\" has no " + target.componentName);
        }
        value = Ref<Object>(object);
      });
      return;
    default: context.fail("expected a bool, number, text or reference as the argument");
  }
}

void FieldCodec<Value>::write(const Value& value, OrderedJson& out) {
  std::visit(
      [&out](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // An empty reference is written as null and so reads back as "nothing"; fromValue treats
        // the two alike for object and node arguments.
        if constexpr (std::is_same_v<V, std::monostate>) out = nullptr;
        else if constexpr (std::is_same_v<V, Ref<Object>>) detail::writeRef(v.get(), out);
        else out = v;
      },
      value);
}

// A reference to an object that was copied along is turned to its copy; one to an object outside
// the copied set keeps pointing to the original. If A and B are copied together, A's reference to
// B becomes the copy's reference to B's copy.
void FieldCodec<Value>::copy(Value& to, const Value& from, const CopyContext& context) {
  to = from;
  if (auto* ref = std::get_if<Ref<Object>>(&from))
    if (Object* copy = context.copyOf(ref->id())) to = Ref<Object>(copy);
}

// ---- classes ---------------------------------------------------------------------------------

const FieldInfo* ClassInfo::findField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f->name() == fieldName) return f.get();
  return nullptr;
}

const Operation* ClassInfo::findOperation(std::string_view operationName) const {
  for (const auto& op : operations)
    if (op.name == operationName) return &op;
  return nullptr;
}

ClassRegistry& ClassRegistry::shared() {
  // Created at the first call, so classes can be registered from static initialisers in whatever
  // order these run.
  static ClassRegistry registry;
  return registry;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  for (const auto& info : classes_)
    if (info->name == name) return info.get();
  return nullptr;
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
  for (const auto& info : classes_)
    if (info->type == type) return info.get();
  return nullptr;
}

// Stands in for a type that has no registered description: an entry with the type alone, made on
// first request and reused later. It looks only in bare_, and find() does not see these entries.
const ClassInfo& ClassRegistry::bare(std::type_index type) {
  for (const auto& info : bare_)
    if (info->type == type) return *info;
  auto info = std::make_unique<ClassInfo>();
  // The name comes from the compiler and differs between platforms, so it does not suit saved
  // files.
  info->name = type.name();
  info->type = type;
  bare_.push_back(std::move(info));
  // The entry is held by pointer, so the returned reference stays valid when bare_ grows.
  return *bare_.back();
}

void ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
  // Registering the same class again is harmless (every test registers what it needs); another
  // class under a taken name is a programming error.
  for (const auto& existing : classes_) {
    // Tested before the name, since a class registered again has the same name too and would
    // otherwise be logged as a clash. The first registration is the one kept.
    if (existing->type == info->type) return;
    if (existing->name == info->name) {
      log::error("component class name \"" + info->name + "\" is already taken; registration ignored");
      return;
    }
  }
  classes_.push_back(std::move(info));
}

}  // namespace engine
