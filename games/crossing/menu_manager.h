#pragma once
// The stand-alone menu of the car crossing game: shows the stored level, and serves the play,
// more-games and share buttons.
//
// Sharing goes to the host activity as one call, the chooser already described by its parts:
//   "startActivity"(chooser title, intent action, MIME type, extra name, value, extra name, value)
// with the Android names of the send action and of the subject and text extras.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/task.h"
#include "engine/ui/text.h"

inline constexpr const char* kShareChooserTitle = "Share Via";
inline constexpr const char* kIntentActionSend = "android.intent.action.SEND";
inline constexpr const char* kIntentExtraSubject = "android.intent.extra.SUBJECT";
inline constexpr const char* kIntentExtraText = "android.intent.extra.TEXT";
inline constexpr const char* kShareMimeType = "text/plain";

class MenuManager : public engine::Component {
 public:
  std::string RateUsUrl;  // the page the more-games button opens
  engine::Ref<engine::Text> CurrentLevelText;
  std::string ShareText = "Install this amazing Game";  // the share subject
  std::string ShareLink = "https://crossing.keltokit.invalid/install";  // the shared text body

  // Reads the stored level (1 when absent) and shows it.
  void Start() override;

  void LoadLevel();
  void MoreGames();
  void OnAndroidTextSharingClick();
  void Share() {}
  void OniOSTextSharingClick() {}

  int currentLevel() const { return CurrentLevel; }

  static void Reflect(engine::Reflection<MenuManager>& r);

 private:
  engine::Task shareText();

  int CurrentLevel = 0;
};
