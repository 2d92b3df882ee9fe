#pragma once
// Platform services (leaderboards, links, networking, quit confirmation, device states). This
// build has none of them: every operation keeps a fixed answer. Nothing creates the component;
// it exists only where a scene holds it.
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "kelto/utils/singleton.h"

namespace KeltoKit::Bridge {

class ServicesManager : public Utils::Singleton<ServicesManager> {
 public:
  // Leaderboard ids per platform, by leaderboard index (designer data, not read yet).
  std::vector<std::string> iOSLeaderboardID;
  std::vector<std::string> androidLeaderboardID;

  void Initialize() {}
  void OpenURL(const std::string& /*url*/) {}
  void OpenLeaderboard(int /*index*/) {}
  void SubmitScore(int /*score*/, int /*index*/) {}
  void LogEvent(const std::string& /*eve*/, const std::string& /*param*/, const std::string& /*value*/) {}
  void SetupNetwork() {}
  bool ConfirmQuit() const { return false; }
  bool IsBlack() const { return false; }
  bool IsWeixinInstalled() const { return true; }

  static void Reflect(engine::Reflection<ServicesManager>& r);
};

}  // namespace KeltoKit::Bridge
