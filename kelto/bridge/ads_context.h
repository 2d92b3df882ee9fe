#pragma once
// What the ads manager needs of the app around it. The app manager supplies it (kelto/core sits
// above this folder); without one the ads manager behaves as with no app manager at all.
#include <optional>
#include <string>

namespace KeltoKit::Utils {
class WebRequest;
}

namespace KeltoKit::Bridge {

struct AdsConfig;

// The app manager's facts that the update check sends and uses.
struct AdsAppFacts {
  std::string gameId;
  std::string adsChannel;  // empty: no channel in the query
  std::string adsHostUrl;  // the ad-configuration endpoint for the current language
};

class AdsContext {
 public:
  virtual ~AdsContext() = default;

  // Nothing when there is no app manager.
  virtual std::optional<AdsAppFacts> app() const = 0;
  // The player bought no-ads, or timed no-ads is running; false without an app manager.
  virtual bool noAds() const = 0;
  // The settings asset's configuration; nullptr without an app manager or settings.
  virtual const AdsConfig* builtInConfig() const = 0;
  // The HTTP component; nullptr when there is none.
  virtual Utils::WebRequest* webRequest() const = 0;
  // An analytics custom event with one pair; dropped when there is no analytics manager.
  virtual void sendEvent(const std::string& eventId, const std::string& key, const std::string& value) const = 0;
};

}  // namespace KeltoKit::Bridge
