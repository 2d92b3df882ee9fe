#pragma once
// The save manager: owns the one save record of the run, loads it from the enciphered save file
// when created, fills in the player id and the daily launch log when it starts, and writes it
// on request, after every frame that changed a currency, and when the app leaves (background,
// quit, destruction).
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "kelto/save/data_saver.h"
#include "kelto/save/game_save.h"

namespace KeltoKit::GameSave {

class GameSaveManager : public engine::Component {
 public:
  // Raised after each successful write of the save file.
  static inline engine::Event<> OnDataSaved;

  // Writes the record, then raises OnDataSaved. False when the write failed: the saver logged
  // it, the previous file is intact and the record stays in memory for the next save. Also
  // false, without a word, in a run that the load found unable to save (it said so once).
  bool SaveData();

  // Forwarded to the record; the entries are live and stay valid while the manager lives.
  UserPref& GetUserPref(const std::string& key, float value);
  ItemSave& GetItemSave(const std::string& id);
  AchievementSave& GetAchievementSave(const std::string& id);
  PlayerLog& GetPlayerLog();

  const std::string& playerId() const { return gameSave.playerId(); }
  bool noAds() const { return gameSave.noAds(); }
  // Sets the flag and saves at once.
  void setNoAds(bool enabled);

  // A fresh record, overwritten from the save file when one can be loaded.
  void Awake() override;
  // A kill soon after a reward kept the level won but lost its coins when currencies waited for
  // the next save; so a frame that changed one ends with a write (one, however many changes).
  void LateUpdate() override;
  // Gives a new player the device's id and counts today's launch (both reach the file with the
  // next save).
  void Start() override;
  // Saving only at destruction lost the run's progress whenever the system killed the app in
  // the background, which it does without further notice; so the record is also written each
  // time the app goes there, and at quit.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  static std::string GetPlayerId();
  void OnCurrencyUpdated(int balance, int currencyIndex);

  GameSave gameSave;
  std::unique_ptr<IDataSaver> dataSaver;
  // The JSON written at quit; the destruction that follows skips its save when the record
  // still reads the same. Empty when quit did not write.
  std::string jsonSavedAtQuit_;
  bool currencyChanged_ = false;  // since the last write
};

}  // namespace KeltoKit::GameSave
