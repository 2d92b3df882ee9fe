#pragma once
// The fast reader of the save's JSON text: one pass over the text, no tree, and the strings
// that need no unescaping handed on as views of the text. Loading already derives a key, which
// is slow by design, so the JSON around it must stay cheap next to that.
#include <string_view>

#include "kelto/save/record_builder.h"

namespace KeltoKit::GameSave::json {

// Reads well-formed JSON `text` in one pass and hands each event to `builder`. It gives up
// (false) on anything else, and also on valid text it leaves to nlohmann: a byte-order mark, an
// escaped surrogate, an integer beyond 64 bits, a number that does not convert cleanly, deep
// nesting. So whatever it accepts nlohmann accepts, with the same values.
bool readPlainJson(std::string_view text, RecordBuilder& builder);

}  // namespace KeltoKit::GameSave::json
