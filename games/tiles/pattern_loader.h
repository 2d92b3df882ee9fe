#pragma once
// The pattern library: every pattern template under patternLocation, loaded once per run and
// sorted by kind, handed out at random with the entrance of the last laid piece matched (with
// fallbacks to easier kinds and, in the end, to a connector piece). Single instance.
//
// A library without a Start, Connector or End piece is refused at load with one error line:
// every board needs a start and an end, and every fallback chain ends in a connector.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "games/tiles/pattern.h"

namespace Tesk {

class PatternLoader : public engine::Component {
 public:
  using Templates = std::vector<engine::Ref<engine::Node>>;

  static inline engine::Ref<PatternLoader> instance;
  bool isPersistant = true;
  std::string patternLocation;  // asset folder of the pattern files; empty: the whole tree

  Templates patterns;
  Templates introductoryPatterns, startPatterns, endPatterns, connectorPatterns;
  Templates easyPatterns, mediumPatterns, hardPatterns;
  std::vector<int> easyPatterns_Entrances, mediumPatterns_Entrances, hardPatterns_Entrances;
  Templates enemyEasyPatterns, enemyEasyBossPatterns, enemyMediumPatterns, enemyMediumBossPatterns, enemyHardPatterns,
      enemyHardBossPatterns;
  std::vector<int> enemyEasyPatterns_Entrances, enemyEasyBossPatterns_Entrances, enemyMediumPatterns_Entrances,
      enemyMediumBossPatterns_Entrances, enemyHardPatterns_Entrances, enemyHardBossPatterns_Entrances;
  bool patternsLoaded = false;
  std::vector<int> tempEntranceList;

  void Awake() override;

  // Loads and sorts once: the JSON templates and the text pattern files (.pattern) under
  // patternLocation. Later calls do nothing.
  void LoadPatterns();
  // Sorts one template into the list of its kind (the loader keeps `owned` alive when given).
  void addPattern(engine::Node& original);
  // Whether the library can build boards: it holds a Start, a Connector and an End piece.
  bool usable() const { return usable_; }

  engine::Node* GetStartPattern();
  engine::Node* GetConnectorPattern();
  engine::Node* GetEndPattern();
  engine::Node* GetIntroductoryPattern();
  // `entranceInt`: the topEntrances of the piece laid last, or -1 for any piece.
  engine::Node* GetEasyPattern(int entranceInt);
  engine::Node* GetMediumPattern(int entranceInt);
  engine::Node* GetHardPattern(int entranceInt);
  engine::Node* GetEnemyEasyPattern(int entranceInt);
  engine::Node* GetEnemyEasyBossPattern(int entranceInt);
  engine::Node* GetEnemyMediumPattern(int entranceInt);
  engine::Node* GetEnemyMediumBossPattern(int entranceInt);
  engine::Node* GetEnemyHardPattern(int entranceInt);
  engine::Node* GetEnemyHardBossPattern(int entranceInt);

  // Checks the library after loading: refuses it (logged) without a Start, Connector or End.
  void checkLibrary();

  static void Reflect(engine::Reflection<PatternLoader>& r);

 private:
  engine::Node* plainChoice(const Templates& kind, const char* warning);
  // A random template of `kind` whose bottomEntrances meet `entranceInt`; nullptr when none.
  engine::Node* matchedChoice(const Templates& kind, const std::vector<int>& entrances, int entranceInt);

  std::vector<std::unique_ptr<engine::Node>> owned_;  // templates read from text pattern files
  bool usable_ = false;
};

}  // namespace Tesk
