#pragma once
// The one declaration of a save record's fields. Each record type lists every member, in the
// order they are written, with its JSON key, in a static `fields()`:
//
//   struct UserPref {
//     std::string key;
//     float value = 0.0f;
//     static constexpr auto fields() {
//       return std::tuple{keyField("key", &UserPref::key), field("value", &UserPref::value)};
//     }
//   };
//
// The writer and both readers follow that declaration alone. The records are aggregates, so
// their members can be counted: a declaration that leaves a member out, or lists one twice,
// does not build (see declaredFields).
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace KeltoKit::GameSave {

// A member written under `key`.
template <typename Record, typename Member>
struct Field {
  std::string_view key;
  Member Record::*member;
};

// The string member that names an entry of a list and keys it in its dictionary. It is written
// like any other field.
template <typename Record>
struct KeyField : Field<Record, std::string> {};

// A member kept in memory only: a dictionary that its list is built from around serialization.
template <typename Record, typename Member>
struct Unwritten {
  Member Record::*member;
};

template <typename Record, typename Member>
constexpr Field<Record, Member> field(std::string_view key, Member Record::*member) {
  return {key, member};
}

template <typename Record>
constexpr KeyField<Record> keyField(std::string_view key, std::string Record::*member) {
  return {{key, member}};
}

template <typename Record, typename Member>
constexpr Unwritten<Record, Member> unwritten(Member Record::*member) {
  return {member};
}

template <typename Record>
concept SaveRecord = requires { Record::fields(); };

namespace record_check {

// Converts to the type of any member; only named in unevaluated checks, so never defined.
struct AnyMember {
  template <typename Type>
  operator Type() const;
};
template <size_t>
using AnyMemberAt = AnyMember;

template <typename Record, size_t... Index>
constexpr bool bracesFit(std::index_sequence<Index...>) {
  return requires { Record{AnyMemberAt<Index>{}...}; };
}

// An aggregate takes braces with up to as many values as it has members.
template <typename Record, size_t Count = 0>
constexpr size_t memberCount() {
  if constexpr (bracesFit<Record>(std::make_index_sequence<Count + 1>{}))
    return memberCount<Record, Count + 1>();
  else
    return Count;
}

template <typename Declared, typename Other>
constexpr bool sameMember(const Declared& declared, const Other& other) {
  if constexpr (std::is_same_v<decltype(declared.member), decltype(other.member)>)
    return declared.member == other.member;
  else
    return false;
}

// Each declared member matches itself only.
template <typename Record>
constexpr bool listsEachMemberOnce() {
  return std::apply(
      [](const auto&... declared) {
        size_t matches = 0;
        (
            [&](const auto& one) {
              ((matches += sameMember(one, declared) ? 1u : 0u), ...);
            }(declared),
            ...);
        return matches == sizeof...(declared);
      },
      Record::fields());
}

}  // namespace record_check

// Whether `Record`'s fields() lists each of its members exactly once.
template <SaveRecord Record>
constexpr bool declaresEveryMember() {
  if constexpr (!std::is_aggregate_v<Record>)
    return false;
  else
    return std::tuple_size_v<decltype(Record::fields())> == record_check::memberCount<Record>() &&
           record_check::listsEachMemberOnce<Record>();
}

// The declaration of `Record`, for code that reads or writes it.
template <SaveRecord Record>
constexpr auto declaredFields() {
  static_assert(std::is_aggregate_v<Record>,
                "a save record is an aggregate (public members, no constructors), so that its "
                "members can be counted");
  static_assert(declaresEveryMember<Record>(),
                "a save record's fields() lists each of its members exactly once");
  return Record::fields();
}

template <typename Declared>
constexpr bool isKeyField = false;
template <typename Record>
constexpr bool isKeyField<KeyField<Record>> = true;

// The member that keys `Entry` in its dictionary.
template <SaveRecord Entry>
constexpr std::string Entry::*entryKeyOf() {
  return std::apply(
      [](const auto&... declared) {
        std::string Entry::*key = nullptr;
        (
            [&](const auto& one) {
              if constexpr (isKeyField<std::decay_t<decltype(one)>>) key = one.member;
            }(declared),
            ...);
        return key;
      },
      declaredFields<Entry>());
}

}  // namespace KeltoKit::GameSave
