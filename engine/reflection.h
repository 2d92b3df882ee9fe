#pragma once
// Reflection: one declaration per class of its designer fields and message-callable operations.
//
//   struct Currency {
//     std::string name;
//     static void Reflect(engine::Reflection<Currency>& r) { r.field("name", &Currency::name); }
//   };
//   class Spinner : public engine::Component {
//     float speed = 90;
//     void Stop();
//     static void Reflect(engine::Reflection<Spinner>& r) {
//       r.field("speed", &Spinner::speed).operation("Stop", &Spinner::Stop);
//     }
//   };
//   engine::registerComponent<Spinner>("Spinner");
//
// That declaration drives loading from JSON, template copying (with references into the
// template remapped to the copy), record serialization, messages and designer-bound calls.
//
// This header is what a Reflect function needs and is included by every component header, so
// the JSON library is only declared here: the field codecs below hand the JSON work to functions
// in reflection.cpp. Code that builds or inspects JSON includes engine/reflection_json.h.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/value.h"

namespace engine {

class Component;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Bad designer data: where in the file and why.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field reader needs from the loader: the position in the file for error messages,
// node lookup by path inside the file, deferred reference resolution and asset loading.
class LoadContext {
 public:
  virtual ~LoadContext() = default;

  [[noreturn]] void fail(std::string_view reason) const;
  std::string where() const;

  // Names one level of the position in the file while alive.
  class Scope {
   public:
    Scope(LoadContext& context, std::string segment) : context_(context) { context_.path_.push_back(std::move(segment)); }
    ~Scope() { context_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& context_;
  };

  // Runs `resolve` once every node of the file exists; errors it raises name this position.
  virtual void resolveLater(std::function<void()> resolve);
  // A node of the file being loaded, by "/"-separated names from a root; nullptr if none.
  virtual Node* findNode(std::string_view path);
  // The root node of a template asset.
  virtual Node* loadTemplate(std::string_view assetPath);
  // A shared record asset, read once per path with `read`.
  using RecordReader = std::function<std::shared_ptr<void>(const Json&, LoadContext&)>;
  virtual std::shared_ptr<void> loadRecordAsset(std::string_view assetPath, std::type_index type, const RecordReader& read);
  // Checks that an asset file (sprite, clip) exists; returns its path.
  virtual std::string checkAssetFile(std::string_view assetPath);
  // Whether an asset file exists, for files that may be left out (false where assets are not allowed).
  virtual bool hasAssetFile(std::string_view assetPath);
  // The file on disk of an asset that checkAssetFile accepted, for readers that open it at once.
  virtual std::string assetFilePath(std::string_view assetPath);

 private:
  std::vector<std::string> path_;
};

// Where template copying maps original objects to their copies.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  // The copy of `original`, or nullptr when it lies outside what is being copied.
  virtual Object* copyOf(ObjectId original) const = 0;
};

// Designer-facing names of an enumeration, indexed by value. Specialize per enum:
//   template <> struct engine::EnumNames<Mode> { static constexpr std::array names{"RUN"sv, "WALK"sv}; };
template <class E>
struct EnumNames;

template <class T>
concept Reflected = requires(T& value) { T::Reflect; };

// How a field of type F is read, written and copied. Each specialization has
//   static void read(F& value, const Json& json, LoadContext& context);  // fails through `context`
//   static void write(const F& value, OrderedJson& out);                  // `out` starts as null
//   static void copy(F& to, const F& from, const CopyContext& context);
// A codec declared in a header defines read and write in a .cpp that includes reflection_json.h.
template <class F, class Enable = void>
struct FieldCodec;

class FieldInfo {
 public:
  explicit FieldInfo(std::string name) : name_(std::move(name)) {}
  virtual ~FieldInfo() = default;
  const std::string& name() const { return name_; }
  virtual void read(void* object, const Json& value, LoadContext& context) const = 0;
  virtual void write(const void* object, OrderedJson& out) const = 0;
  virtual void copy(void* to, const void* from, const CopyContext& context) const = 0;

 private:
  std::string name_;
};

struct Operation {
  std::string name;
  std::function<void(Component&, const Value&)> call;
};

// Filled by a class's Reflect function.
template <class C>
class Reflection {
 public:
  template <class F, class Owner>
    requires std::is_base_of_v<Owner, C>
  Reflection& field(std::string name, F Owner::*member);

  // A message-callable operation taking nothing or one argument (bool, int, float, text, node or
  // object); its result, if any, is ignored.
  template <class R, class Owner, class... Args>
    requires std::is_base_of_v<Owner, C> && (sizeof...(Args) <= 1)
  Reflection& operation(std::string name, R (Owner::*function)(Args...));

  // Adds the fields and operations that a base class declares.
  template <class Base>
    requires std::is_base_of_v<Base, C>
  Reflection& inherit();

  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<Operation> operations;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  void* (*objectOf)(Component*) = nullptr;  // the component as the address its fields expect
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<Operation> operations;

  const FieldInfo* findField(std::string_view fieldName) const;
  const Operation* findOperation(std::string_view operationName) const;
};

// The registered component classes, by name and by C++ type.
class ClassRegistry {
 public:
  static ClassRegistry& shared();
  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(std::type_index type) const;
  // An entry for an unregistered class: its C++ name, no fields, no operations.
  const ClassInfo& bare(std::type_index type);
  void add(std::unique_ptr<ClassInfo> info);

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::vector<std::unique_ptr<ClassInfo>> bare_;
};

template <class T>
void registerComponent(std::string name);

// ---- records ---------------------------------------------------------------------------------

template <class T>
const std::vector<std::unique_ptr<FieldInfo>>& recordFields() {
  static const std::vector<std::unique_ptr<FieldInfo>> fields = [] {
    Reflection<T> reflection;
    T::Reflect(reflection);
    return std::move(reflection.fields);
  }();
  return fields;
}

// Reads the fields of `object` from a JSON object: unknown keys fail, missing keys keep their
// current values.
void readFields(void* object, const std::vector<std::unique_ptr<FieldInfo>>& fields, const Json& json,
                LoadContext& context, std::string_view ownerName);
// Writes every field of `object` into `out` as a JSON object, in declaration order.
void writeFields(const void* object, const std::vector<std::unique_ptr<FieldInfo>>& fields, OrderedJson& out);
void copyFields(void* to, const void* from, const std::vector<std::unique_ptr<FieldInfo>>& fields,
                const CopyContext& context);

// ---- field codecs ----------------------------------------------------------------------------

std::string jsonTypeName(const Json& json);

// Fail the load when the number `json` lies outside [min, max] (whole numbers) or further than
// `max` from zero (numbers): converting it would wrap or be undefined.
void checkWholeNumberRange(const Json& json, long long min, unsigned long long max, LoadContext& context);
void checkNumberRange(const Json& json, double max, LoadContext& context);

// Vectors and colours: arrays of numbers.
void readFloats(float* out, std::size_t minCount, std::size_t maxCount, const Json& json, LoadContext& context);

// The JSON steps of the codec templates below.
namespace detail {
// The length of the array `json`; fails when it is not an array.
std::size_t readArraySize(const Json& json, LoadContext& context);
const Json& arrayItem(const Json& json, std::size_t index);
void writeNull(OrderedJson& out);
void writeFloats(const float* values, std::size_t count, OrderedJson& out);
// `out` becomes an empty array; appendItem adds a null item to it and answers the item.
void startArray(OrderedJson& out);
OrderedJson& appendItem(OrderedJson& array);
// An enumeration value: by name (or index) in, by name out; a value without a name is written
// as its number.
std::size_t readEnumIndex(std::span<const std::string_view> names, const Json& json, LoadContext& context);
void writeEnum(std::span<const std::string_view> names, std::size_t index, int number, OrderedJson& out);
// A shared record: null, {"asset": "path"} read once per path with `read`, or the record inline
// read with `read`.
std::shared_ptr<void> readSharedRecord(const Json& json, LoadContext& context, std::type_index type,
                                       const LoadContext::RecordReader& read);
}  // namespace detail

// Every arithmetic type has its reader and writer in reflection.cpp.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_arithmetic_v<F>>> {
  static void read(F& value, const Json& json, LoadContext& context);
  static void write(const F& value, OrderedJson& out);
  static void copy(F& to, const F& from, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<std::string> {
  static void read(std::string& value, const Json& json, LoadContext& context);
  static void write(const std::string& value, OrderedJson& out);
  static void copy(std::string& to, const std::string& from, const CopyContext&) { to = from; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(E& value, const Json& json, LoadContext& context) {
    value = static_cast<E>(detail::readEnumIndex(EnumNames<E>::names, json, context));
  }
  static void write(const E& value, OrderedJson& out) {
    detail::writeEnum(EnumNames<E>::names, static_cast<std::size_t>(value), static_cast<int>(value), out);
  }
  static void copy(E& to, const E& from, const CopyContext&) { to = from; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void read(V& value, const Json& json, LoadContext& context) { readFloats(&value[0], N, N, json, context); }
  static void write(const V& value, OrderedJson& out) { detail::writeFloats(&value[0], N, out); }
  static void copy(V& to, const V& from, const CopyContext&) { to = from; }
};

// A colour is [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void read(Color& value, const Json& json, LoadContext& context);
  static void write(const Color& value, OrderedJson& out);
  static void copy(Color& to, const Color& from, const CopyContext&) { to = from; }
};

template <class F>
struct FieldCodec<std::vector<F>> {
  static void read(std::vector<F>& value, const Json& json, LoadContext& context) {
    std::vector<F> items(detail::readArraySize(json, context));
    for (std::size_t i = 0; i < items.size(); ++i) {
      LoadContext::Scope scope(context, "[" + std::to_string(i) + "]");
      FieldCodec<F>::read(items[i], detail::arrayItem(json, i), context);
    }
    value = std::move(items);
  }
  static void write(const std::vector<F>& value, OrderedJson& out) {
    detail::startArray(out);
    for (const F& item : value) FieldCodec<F>::write(item, detail::appendItem(out));
  }
  static void copy(std::vector<F>& to, const std::vector<F>& from, const CopyContext& context) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<F>::copy(to[i], from[i], context);
  }
};

template <Reflected R>
struct FieldCodec<R> {
  static void read(R& value, const Json& json, LoadContext& context) {
    readFields(&value, recordFields<R>(), json, context, "record");
  }
  static void write(const R& value, OrderedJson& out) { writeFields(&value, recordFields<R>(), out); }
  static void copy(R& to, const R& from, const CopyContext& context) { copyFields(&to, &from, recordFields<R>(), context); }
};

// A record held as a shared asset: {"asset": "path/to/file.json"} or the record inline.
template <Reflected R>
struct FieldCodec<std::shared_ptr<R>> {
  static void read(std::shared_ptr<R>& value, const Json& json, LoadContext& context) {
    value = std::static_pointer_cast<R>(detail::readSharedRecord(json, context, typeid(R), &makeRecord));
  }
  static void write(const std::shared_ptr<R>& value, OrderedJson& out) {
    if (value) {
      writeFields(value.get(), recordFields<R>(), out);
    } else {
      detail::writeNull(out);
    }
  }
  static void copy(std::shared_ptr<R>& to, const std::shared_ptr<R>& from, const CopyContext&) { to = from; }

 private:
  static std::shared_ptr<void> makeRecord(const Json& json, LoadContext& context) {
    auto record = std::make_shared<R>();
    readFields(record.get(), recordFields<R>(), json, context, "record");
    return record;
  }
};

// References to nodes and components:
//   {"ref": "Root/Child"}                        a node of the same file
//   {"ref": "Root/Child", "component": "Button"} a component on it (by class name)
//   {"asset": "templates/Dialog.json"}           the root of a template ("component" works too)
//   null                                         nothing
namespace detail {
struct RefTarget {
  Node* node = nullptr;
  std::string componentName;  // empty: the node itself, or the first component of the wanted type
};
void readRefTarget(const Json& json, LoadContext& context, const std::function<void(const RefTarget&)>& assign);
Component* findComponentByName(Node& node, std::string_view className);
void writeRef(const Object* object, OrderedJson& out);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static void read(Ref<T>& value, const Json& json, LoadContext& context) {
    value.reset();
    detail::readRefTarget(json, context, [&value, &context](const detail::RefTarget& target) {
      value = resolve(target, context);
    });
  }
  static void write(const Ref<T>& value, OrderedJson& out) { detail::writeRef(value.get(), out); }
  static void copy(Ref<T>& to, const Ref<T>& from, const CopyContext& context) {
    Object* copy = context.copyOf(from.id());
    to = copy ? Ref<T>(static_cast<T*>(copy)) : from;
  }

 private:
  static T* resolve(const detail::RefTarget& target, LoadContext& context) {
    if constexpr (std::is_same_v<T, Node>) {
      if (!target.componentName.empty()) context.fail("a node reference names no component");
      return target.node;
    } else if constexpr (std::is_same_v<T, Object>) {
      if (target.componentName.empty()) return target.node;
      Component* component = detail::findComponentByName(*target.node, target.componentName);
      if (!component) context.fail("node \"" + target.node->path() + "\" has no " + target.componentName);
      return component;
    } else {
      T* found = nullptr;
      if (target.componentName.empty()) {
        found = target.node->getComponent<T>();
      } else {
        found = dynamic_cast<T*>(detail::findComponentByName(*target.node, target.componentName));
      }
      if (!found) context.fail("node \"" + target.node->path() + "\" has no component of the wanted type");
      return found;
    }
  }
};

// The argument of a designer-bound call: a JSON scalar or a reference.
template <>
struct FieldCodec<Value> {
  static void read(Value& value, const Json& json, LoadContext& context);
  static void write(const Value& value, OrderedJson& out);
  static void copy(Value& to, const Value& from, const CopyContext& context);
};

// ---- implementation details ------------------------------------------------------------------

namespace detail {
template <class C, class F, class Owner>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, F Owner::*member) : FieldInfo(std::move(name)), member_(member) {}
  void read(void* object, const Json& value, LoadContext& context) const override {
    FieldCodec<F>::read(static_cast<C*>(object)->*member_, value, context);
  }
  void write(const void* object, OrderedJson& out) const override {
    FieldCodec<F>::write(static_cast<const C*>(object)->*member_, out);
  }
  void copy(void* to, const void* from, const CopyContext& context) const override {
    FieldCodec<F>::copy(static_cast<C*>(to)->*member_, static_cast<const C*>(from)->*member_, context);
  }

 private:
  F Owner::*member_;
};

// A base class's field seen through the derived class (the object pointer is adjusted).
template <class C, class Base>
class BaseField final : public FieldInfo {
 public:
  explicit BaseField(std::unique_ptr<FieldInfo> field) : FieldInfo(field->name()), field_(std::move(field)) {}
  void read(void* object, const Json& value, LoadContext& context) const override {
    field_->read(base(object), value, context);
  }
  void write(const void* object, OrderedJson& out) const override { field_->write(base(const_cast<void*>(object)), out); }
  void copy(void* to, const void* from, const CopyContext& context) const override {
    field_->copy(base(to), base(const_cast<void*>(from)), context);
  }

 private:
  static void* base(void* object) { return static_cast<Base*>(static_cast<C*>(object)); }
  std::unique_ptr<FieldInfo> field_;
};

template <class A>
std::optional<A> fromValue(const Value& value);
// What an operation parameter of type A takes, in the words of valueTypeName ("a whole number").
template <class A>
const char* argumentKind();

std::string valueTypeName(const Value& value);
void reportBadArgument(Component& component, std::string_view operation, std::string_view wanted, const Value& value);
}  // namespace detail

template <class C>
template <class F, class Owner>
  requires std::is_base_of_v<Owner, C>
Reflection<C>& Reflection<C>::field(std::string name, F Owner::*member) {
  fields.push_back(std::make_unique<detail::MemberField<C, F, Owner>>(std::move(name), member));
  return *this;
}

template <class C>
template <class R, class Owner, class... Args>
  requires std::is_base_of_v<Owner, C> && (sizeof...(Args) <= 1)
Reflection<C>& Reflection<C>::operation(std::string name, R (Owner::*function)(Args...)) {
  std::string opName = name;
  operations.push_back({std::move(name), [function, opName](Component& component, const Value& argument) {
                          auto& self = static_cast<Owner&>(static_cast<C&>(component));
                          if constexpr (sizeof...(Args) == 0) {
                            (void)argument;
                            (self.*function)();
                          } else {
                            using A = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
                            std::optional<A> converted = detail::fromValue<A>(argument);
                            if (!converted) {
                              detail::reportBadArgument(component, opName, detail::argumentKind<A>(), argument);
                              return;
                            }
                            (self.*function)(*converted);
                          }
                        }});
  return *this;
}

template <class C>
template <class Base>
  requires std::is_base_of_v<Base, C>
Reflection<C>& Reflection<C>::inherit() {
  Reflection<Base> base;
  Base::Reflect(base);
  for (auto& f : base.fields) fields.push_back(std::make_unique<detail::BaseField<C, Base>>(std::move(f)));
  for (auto& op : base.operations) operations.push_back(std::move(op));
  return *this;
}

template <class T>
void registerComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "registerComponent needs a Component class");
  auto info = std::make_unique<ClassInfo>();
  info->name = std::move(name);
  info->type = typeid(T);
  info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  info->objectOf = [](Component* component) -> void* { return static_cast<T*>(component); };
  if constexpr (Reflected<T>) {
    Reflection<T> reflection;
    T::Reflect(reflection);
    info->fields = std::move(reflection.fields);
    info->operations = std::move(reflection.operations);
  }
  ClassRegistry::shared().add(std::move(info));
}

}  // namespace engine
