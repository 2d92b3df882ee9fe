/*
 * Registers the two leaderboard id lists and four of the operations under fixed names; score
 * submission, event logging and the yes/no queries are left out of the registration.
 */
#include "kelto/bridge/services_manager.h"

namespace KeltoKit::Bridge {

void ServicesManager::Reflect(engine::Reflection<ServicesManager>& r) {
  r.field("iOSLeaderboardID", &ServicesManager::iOSLeaderboardID)
      .field("androidLeaderboardID", &ServicesManager::androidLeaderboardID)
      .operation("Initialize", &ServicesManager::Initialize)
      .operation("OpenURL", &ServicesManager::OpenURL)
      .operation("OpenLeaderboard", &ServicesManager::OpenLeaderboard)
      .operation("SetupNetwork", &ServicesManager::SetupNetwork);
}

}  // namespace KeltoKit::Bridge
