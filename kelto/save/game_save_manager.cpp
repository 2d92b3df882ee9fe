/*
 * Ties the record to the app's life: creation loads it, start fills in the player id and launch
 * count, and later events write it through SaveData. Currency changes only set a flag, which the
 * end of the frame turns into one write. Quit keeps the JSON text it saved, so destruction need
 * not write an unchanged record again.
 */
#include "kelto/save/game_save_manager.h"

#include "engine/device.h"
#include "engine/log.h"
#include "kelto/events/game_event.h"
#include "kelto/save/game_save_json.h"

namespace KeltoKit::GameSave {

bool GameSaveManager::SaveData() {
  if (!dataSaver) {
    engine::log::error(describe() + ": SaveData before the creation step (Awake); nothing written");
    return false;
  }
  // Cleared before the write, so a failed one is not repeated every frame; the next currency
  // change sets it again.
  currencyChanged_ = false;
  if (!dataSaver->Save(gameSave)) return false;
  OnDataSaved();
  return true;
}

UserPref& GameSaveManager::GetUserPref(const std::string& key, float value) {
  return gameSave.GetUserPref(key, value);
}

ItemSave& GameSaveManager::GetItemSave(const std::string& id) { return gameSave.GetItemSave(id); }

AchievementSave& GameSaveManager::GetAchievementSave(const std::string& id) {
  return gameSave.GetAchievementSave(id);
}

PlayerLog& GameSaveManager::GetPlayerLog() { return gameSave.GetPlayerLog(); }

void GameSaveManager::setNoAds(bool enabled) {
  gameSave.setNoAds(enabled);
  SaveData();
}

void GameSaveManager::Awake() {
  gameSave = GameSave();
  dataSaver = std::make_unique<EncryptedJsonSaver>();
  // A failed load leaves the fresh record in place, so the answer needs no check here.
  dataSaver->Load(gameSave);
  Manager::GameEvent::CurrencyUpdated.add(this, &GameSaveManager::OnCurrencyUpdated);
}

void GameSaveManager::LateUpdate() {
  if (currencyChanged_) SaveData();
}

void GameSaveManager::OnCurrencyUpdated(int, int) { currencyChanged_ = true; }

void GameSaveManager::Start() {
  if (gameSave.playerId().empty()) gameSave.setPlayerId(GetPlayerId());
  gameSave.playerLog().Log();
}

void GameSaveManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void GameSaveManager::OnApplicationQuit() {
  // Taken before SaveData, because OnDataSaved handlers may change the record; OnDestroy then
  // finds a different text and writes again.
  std::string json = toJson(gameSave);
  jsonSavedAtQuit_ = SaveData() ? std::move(json) : std::string();
}

void GameSaveManager::OnDestroy() {
  Manager::GameEvent::CurrencyUpdated.remove(this, &GameSaveManager::OnCurrencyUpdated);
  if (!jsonSavedAtQuit_.empty() && toJson(gameSave) == jsonSavedAtQuit_) return;
  SaveData();
}

std::string GameSaveManager::GetPlayerId() { return engine::device().uniqueId; }

}  // namespace KeltoKit::GameSave
