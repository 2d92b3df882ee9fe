#pragma once
// The fallback reader of the save's JSON text: nlohmann's parser, for the texts the fast reader
// gives up on. It decides what is JSON and words the error when a text is not.
#include <string>
#include <string_view>

#include "kelto/save/record_builder.h"

namespace KeltoKit::GameSave::json {

// Hands the parse events of `json` to `builder`; false with nlohmann's reason in `error` when
// the text is not JSON.
bool readWithNlohmann(std::string_view json, RecordBuilder& builder, std::string& error);

}  // namespace KeltoKit::GameSave::json
