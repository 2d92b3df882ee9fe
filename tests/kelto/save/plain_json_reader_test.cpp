// The fast single-pass reader against nlohmann, over a table of a few thousand texts made from
// valid saves: bytes deleted, repeated, changed or cut off, keys renamed, values swapped for
// others, members and entries moved, dropped or repeated, odd numbers, escapes and UTF-8 in
// strings, and deep nesting. Whatever the fast reader reads, nlohmann must read too, with the
// same record or the same reason; and the fast reader may leave valid text to nlohmann only in
// the cases it documents.
#include "kelto/save/plain_json_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kelto/save/game_save_json.h"
#include "kelto/save/nlohmann_json_reader.h"
#include "kelto/save/record_builder.h"
#include "save_test_support.h"

namespace {
using KeltoKit::GameSave::fromJson;
using KeltoKit::GameSave::GameSave;
using KeltoKit::GameSave::toJson;
using KeltoKit::GameSave::json::readPlainJson;
using KeltoKit::GameSave::json::readWithNlohmann;
using KeltoKit::GameSave::json::RecordBuilder;
using OrderedJson = nlohmann::ordered_json;

struct Text {
  std::string json;
  std::string how;  // the mutation, for the failure message
  // Valid JSON that the fast reader documents leaving to nlohmann: a byte-order mark, an escaped
  // surrogate, a number beyond what it converts, deep nesting.
  bool fastReaderMayGiveUp = false;
};

// What one reader made of a text.
struct Reading {
  bool parsed = false;  // the reader went through the whole text
  bool filled = false;  // and the builder took it as a save
  std::string error;
  std::string record;  // the record written back, once filled
};

Reading readWith(const std::function<bool(RecordBuilder&, std::string&)>& read) {
  Reading reading;
  GameSave save;
  RecordBuilder builder(save);
  reading.parsed = read(builder, reading.error);
  if (reading.parsed) {
    reading.filled = builder.finish(reading.error) && save.OnAfterDeserialize(&reading.error);
    if (reading.filled) reading.record = toJson(save);
  }
  return reading;
}

// ---- the valid texts mutated ---------------------------------------------------------------

// The sample spread over lines indented with tabs, its keys sorted.
std::string prettySample() { return nlohmann::json::parse(save_test::kSampleJson).dump(1, '\t'); }

// A token of a valid JSON text: where it starts and how long it is.
struct Token {
  size_t start;
  size_t length;
};

struct Tokens {
  std::vector<Token> strings;  // quotes included
  std::vector<Token> keys;     // the strings followed by a colon
  std::vector<Token> numbers;
  std::vector<Token> literals;  // true, false, null
};

Tokens tokensOf(std::string_view json) {
  Tokens tokens;
  for (size_t at = 0; at < json.size();) {
    const char c = json[at];
    const size_t start = at;
    if (c == '"') {
      for (++at; json[at] != '"'; ++at)
        if (json[at] == '\\') ++at;
      ++at;
      tokens.strings.push_back({start, at - start});
      size_t next = at;
      while (next < json.size() &&
             std::string_view(" \t\n\r").find(json[next]) != std::string_view::npos)
        ++next;
      if (next < json.size() && json[next] == ':') tokens.keys.push_back({start, at - start});
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      while (at < json.size() &&
             std::string_view("+-.eE0123456789").find(json[at]) != std::string_view::npos)
        ++at;
      tokens.numbers.push_back({start, at - start});
    } else if (c == 't' || c == 'f' || c == 'n') {
      while (at < json.size() && json[at] >= 'a' && json[at] <= 'z') ++at;
      tokens.literals.push_back({start, at - start});
    } else {
      ++at;
    }
  }
  return tokens;
}

std::string replaced(std::string_view json, Token token, std::string_view with) {
  std::string out(json.substr(0, token.start));
  out += with;
  out += json.substr(token.start + token.length);
  return out;
}

// Mutations at every `step`th byte of `base`.
void addByteMutations(std::vector<Text>& texts, const std::string& base, const std::string& name,
                      size_t step) {
  // Bytes that matter to a JSON reader, and a few that are never valid; JSON's spaces and some
  // that are not.
  static constexpr std::string_view kBytes =
      "{}[],:\"\\ 0123456789-+.eEtrufalsnx/\x01\x1f\x7f\x80\xc3\xff";
  static constexpr std::string_view kSpaces[] = {" ", "\n", "\r", "\t", "\v", "\f", "\xc2\xa0"};
  for (size_t i = 0; i < base.size(); i += step) {
    const std::string at = name + " at byte " + std::to_string(i);
    texts.push_back({std::string(base).erase(i, 1), "deleted " + at});
    texts.push_back({std::string(base).insert(i, 1, base[i]), "repeated " + at});
    texts.push_back({base.substr(0, i), "cut " + at});
    for (size_t k = 0; k < 2; ++k) {
      std::string changed = base;
      changed[i] = kBytes[(i * 7 + k * 13) % kBytes.size()];
      texts.push_back({changed, "changed " + at});
    }
    texts.push_back(
        {std::string(base).insert(i, kSpaces[i % std::size(kSpaces)]), "space in " + at});
  }
  texts.push_back({"\xef\xbb\xbf" + base, "byte-order mark before " + name, true});
}

void addKeyRenames(std::vector<Text>& texts, const std::string& base) {
  const Tokens tokens = tokensOf(base);
  std::vector<std::string> names = {"\"\"", "\"future\"", "\"_PLAYERID\""};
  for (const Token& key : tokens.keys) {
    std::string name = base.substr(key.start, key.length);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (size_t k = 0; k < tokens.keys.size(); ++k)
    for (const std::string& name : names)
      texts.push_back(
          {replaced(base, tokens.keys[k], name), "key " + std::to_string(k) + " named " + name});
}

void addNumberChanges(std::vector<Text>& texts, const std::string& base) {
  struct Number {
    std::string_view text;
    bool fastReaderMayGiveUp = false;
  };
  static const Number kNumbers[] = {
      {"0"}, {"-0"}, {"1"}, {"-1"}, {"1.0"}, {"-0.0"}, {"1.5"}, {"1e2"}, {"1E2"}, {"1e+2"},
      {"1e-2"}, {"2147483647"}, {"2147483648"}, {"-2147483648"}, {"-2147483649"},
      {"9223372036854775807"}, {"9223372036854775808"}, {"-9223372036854775808"},
      {"-9223372036854775809", true}, {"18446744073709551615"}, {"18446744073709551616", true},
      {"123456789012345678901234567890", true}, {"3.4028235e38"}, {"3.4028236e38"},
      {"3.40282357e38"}, {"-3.40282357e38"}, {"1e39"}, {"1e308"}, {"1e309", true}, {"1e-45"},
      {"1e-46"}, {"1e-400", true}, {"0.1"}, {"0.30000000000000004"}, {"01"}, {"-"}, {"1."},
      {".5"}, {"+1"}, {"1e"}, {"1e+"}, {"--1"}, {"0x10"}, {"NaN"}, {"Infinity"}, {"-Infinity"},
      {"1_0"}};
  const Tokens tokens = tokensOf(base);
  for (size_t k = 0; k < tokens.numbers.size(); ++k)
    for (const Number& number : kNumbers)
      texts.push_back({replaced(base, tokens.numbers[k], number.text),
                       "number " + std::to_string(k) + " as " + std::string(number.text),
                       number.fastReaderMayGiveUp});
  for (size_t k = 0; k < tokens.literals.size(); ++k)
    for (std::string_view literal :
         {"true", "false", "null", "tru", "True", "nul", "falsey", "0", "\"true\""})
      texts.push_back({replaced(base, tokens.literals[k], literal),
                       "literal " + std::to_string(k) + " as " + std::string(literal)});
}

void addStringChanges(std::vector<Text>& texts, const std::string& base) {
  struct Insert {
    std::string_view text;
    bool fastReaderMayGiveUp = false;
  };
  static const Insert kInserts[] = {
      // Escapes, good and bad.
      {"\\\""}, {"\\\\"}, {"\\/"}, {"\\b"}, {"\\f"}, {"\\n"}, {"\\r"}, {"\\t"}, {"\\u0041"},
      {"\\u00e9"}, {"\\u20AC"}, {"\\uFFFF"}, {"\\u0000"}, {"\\u001f"}, {"\\uD83D\\uDE00", true},
      {"\\uD800", true}, {"\\uDC00", true}, {"\\uD800\\u0041", true}, {"\\u12"}, {"\\u12G4"},
      {"\\x41"}, {"\\U0041"}, {"\\a"}, {"\\'"}, {"\\"},
      // Raw bytes: control characters, valid UTF-8 and broken UTF-8.
      {"\x01"}, {"\x1f"}, {"\x7f"}, {"\xc3\xa9"}, {"\xe2\x82\xac"}, {"\xf0\x9f\x98\x80"},
      {"\xef\xbb\xbf"}, {"\xc0\x80"}, {"\xed\xa0\x80"}, {"\xf4\x90\x80\x80"}, {"\xe4\xb8"},
      {"\xff"}};
  const Tokens tokens = tokensOf(base);
  for (size_t k = 0; k < tokens.strings.size(); ++k)
    for (const Insert& insert : kInserts) {
      const size_t inside = tokens.strings[k].start + 1;
      texts.push_back({std::string(base).insert(inside, insert.text),
                       "string " + std::to_string(k) + " given " + std::string(insert.text),
                       insert.fastReaderMayGiveUp});
    }
}

// Every value replaced by values of each other type, every member and entry dropped, repeated or
// moved, on the parsed sample written back compactly.
void addTreeChanges(std::vector<Text>& texts, const OrderedJson& sample) {
  const OrderedJson kValues[] = {nullptr, true, 0, -1, 1.5, "s", OrderedJson::array(),
                                 OrderedJson::object(), OrderedJson::array({OrderedJson::object()}),
                                 2147483648LL};
  std::vector<OrderedJson::json_pointer> paths;
  std::function<void(const OrderedJson&, const OrderedJson::json_pointer&)> collect =
      [&](const OrderedJson& node, const OrderedJson::json_pointer& path) {
        paths.push_back(path);
        if (node.is_object())
          for (const auto& [key, child] : node.items()) collect(child, path / key);
        if (node.is_array())
          for (size_t i = 0; i < node.size(); ++i) collect(node[i], path / i);
      };
  collect(sample, OrderedJson::json_pointer());
  for (const auto& path : paths) {
    for (const OrderedJson& value : kValues) {
      OrderedJson changed = sample;
      changed[path] = value;
      texts.push_back({changed.dump(), path.to_string() + " = " + value.dump()});
    }
    const OrderedJson& node = sample[path];
    if (path.empty()) continue;
    const auto parentPath = path.parent_pointer();
    const OrderedJson& parent = sample[parentPath];
    if (parent.is_array()) {
      const size_t index = std::stoul(path.back());
      OrderedJson without = sample, twice = sample, first = sample;
      without[parentPath].erase(index);
      texts.push_back({without.dump(), path.to_string() + " dropped"});
      twice[parentPath].insert(twice[parentPath].begin() + static_cast<long>(index), node);
      texts.push_back({twice.dump(), path.to_string() + " repeated"});
      auto& entries = first[parentPath];
      OrderedJson moved = entries[index];
      entries.erase(index);
      entries.insert(entries.begin(), moved);
      texts.push_back({first.dump(), path.to_string() + " moved first"});
    } else {
      OrderedJson without = sample, last = sample;
      without[parentPath].erase(path.back());
      texts.push_back({without.dump(), path.to_string() + " dropped"});
      last[parentPath].erase(path.back());
      last[parentPath][path.back()] = node;
      texts.push_back({last.dump(), path.to_string() + " moved last"});
    }
  }
}

void addDeepNesting(std::vector<Text>& texts) {
  const std::string rest = save_test::kSampleJson.substr(1);  // after the opening brace
  for (size_t depth : {1u, 2u, 10u, 61u, 62u, 63u, 64u, 65u, 100u, 1000u, 5000u}) {
    const bool deep = depth >= 60;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    for (size_t i = 0; i < depth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(depth, '}');
    const std::string at = " nested " + std::to_string(depth) + " deep";
    texts.push_back({"{\"future\":" + arrays + "," + rest, "arrays" + at, deep});
    texts.push_back({"{\"future\":" + objects + "," + rest, "objects" + at, deep});
    texts.push_back({R"({"prefs":[{"key":"k","value":1,"x":)" + arrays + "}]}",
                     "arrays in an entry" + at, deep});
    texts.push_back({R"({"_playerLog":)" + arrays + "}", "arrays as the log" + at, deep});
    texts.push_back(
        {"{\"future\":" + std::string(depth, '[') + "," + rest, "unclosed arrays" + at});
    texts.push_back({arrays, "only arrays" + at, deep});
  }
}

std::vector<Text> mutatedSaves() {
  std::vector<Text> texts;
  const std::string pretty = prettySample();
  for (const std::string* base : {&save_test::kSampleJson, &save_test::kFreshJson, &pretty})
    texts.push_back({*base, "unchanged"});
  addStringChanges(texts, save_test::kSampleJson);
  addByteMutations(texts, save_test::kSampleJson, "the sample", 1);
  addByteMutations(texts, pretty, "the spaced sample", 3);
  addKeyRenames(texts, save_test::kSampleJson);
  addNumberChanges(texts, save_test::kSampleJson);
  addTreeChanges(texts, OrderedJson::parse(save_test::kSampleJson));
  addDeepNesting(texts);
  return texts;
}

// ---- the comparison ------------------------------------------------------------------------

// What is wrong with how the two readers and fromJson treat `text`; empty when they agree.
// `filled` tells whether nlohmann's reading made a record of it.
std::string disagreement(const Text& text, bool& filled) {
  const Reading fast = readWith(
      [&](RecordBuilder& builder, std::string&) { return readPlainJson(text.json, builder); });
  const Reading slow = readWith([&](RecordBuilder& builder, std::string& error) {
    return readWithNlohmann(text.json, builder, error);
  });
  filled = slow.filled;
  if (fast.parsed) {
    if (!slow.parsed) return "the fast reader read what nlohmann refuses (" + slow.error + ")";
    if (fast.filled != slow.filled || fast.error != slow.error || fast.record != slow.record)
      return "the readers differ: fast \"" + fast.error + "\" " + fast.record + ", nlohmann \"" +
             slow.error + "\" " + slow.record;
  } else if (slow.parsed && !text.fastReaderMayGiveUp) {
    return "the fast reader gave up on plain valid text";
  }
  GameSave target = save_test::makeSampleSave();
  std::string error;
  const bool read = fromJson(text.json, target, &error);
  if (read != slow.filled)
    return "fromJson " + std::string(read ? "read" : "refused") + " it: " + error;
  if (read && toJson(target) != slow.record)
    return "fromJson gave another record: " + toJson(target);
  if (!read && (error.empty() || toJson(target) != save_test::kSampleJson))
    return "fromJson refused it without a reason or changed the record";
  return "";
}

TEST(PlainJsonReader, ReadsAndRefusesMutatedSavesAsNlohmannDoes) {
  const std::vector<Text> texts = mutatedSaves();
  size_t filled = 0, refused = 0, failures = 0;
  std::string firstFailures;
  for (const Text& text : texts) {
    bool wasFilled = false;
    const std::string problem = disagreement(text, wasFilled);
    if (!problem.empty() && ++failures <= 5)
      firstFailures += "\n" + text.how + ": " + problem + "\n  text: " + text.json.substr(0, 400);
    (wasFilled ? filled : refused) += 1;
  }
  EXPECT_EQ(failures, 0u) << firstFailures;
  // The table is only worth its time if it holds plenty of both.
  EXPECT_GT(texts.size(), 5000u);
  EXPECT_GT(filled, texts.size() / 5);
  EXPECT_GT(refused, texts.size() / 5);
}

}  // namespace
