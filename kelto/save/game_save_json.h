#pragma once
// The JSON form of the save record: one compact object with the keys in a fixed order.
#include <string>
#include <string_view>

#include "kelto/save/game_save.h"

namespace KeltoKit::GameSave {

// The compact JSON text of `save`. Runs OnBeforeSerialize, and clears the lists again after
// writing, so outside this call the dictionaries stay the only truth.
std::string toJson(GameSave& save);

// Overwrites `save` from `json`. Missing keys keep the values of a fresh record and a missing
// array counts as empty; unknown keys are ignored. Fails (false, reason in `error`, `save`
// unchanged) on bad JSON, a value of the wrong type or out of range, a key repeated inside one
// object, or two entries with the same key in one array.
bool fromJson(std::string_view json, GameSave& save, std::string* error = nullptr);

}  // namespace KeltoKit::GameSave
