/*
 * Gathers the board-piece templates once, sorts them by kind and hands out random ones on request.
 * LoadPatterns passes the engine's templates and those read from the pattern folder through
 * addPattern, then checkLibrary decides whether boards can be built from them. It has to run
 * before the getters, which draw from the lists it fills. Where pieces must connect, a getter
 * selects by entrance mask and steps down to an easier kind when nothing fits, ending at a
 * connector.
 */
#include "games/tiles/pattern_loader.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "games/tiles/pattern_text.h"
#include "games/tiles/single_instance.h"

namespace Tesk {

void PatternLoader::Reflect(engine::Reflection<PatternLoader>& r) {
  r.field("isPersistant", &PatternLoader::isPersistant).field("patternLocation", &PatternLoader::patternLocation);
}

void PatternLoader::Awake() { claimSingleInstance(*this, instance, isPersistant); }

void PatternLoader::LoadPatterns() {
  if (patternsLoaded) return;
  engine::log::info("Loading Patterns...");
  engine::Resources& resources = world()->resources();
  for (engine::Node* original : resources.loadAllTemplates(patternLocation)) addPattern(*original);
  for (auto& read : readPatternFolder(resources, patternLocation)) {
    addPattern(*read);
    // The sorted lists only refer to the node, so owned_ has to hold it for as long as it can be
    // chosen.
    owned_.push_back(std::move(read));
  }
  // Set even when checkLibrary goes on to refuse the library: a second call does not load again,
  // and usable_ alone carries the verdict.
  patternsLoaded = true;
  checkLibrary();
}

void PatternLoader::addPattern(engine::Node& original) {
  const auto* pattern = original.getComponent<Pattern>();
  if (!pattern) return;  // a tile or character template living beside the patterns
  patterns.push_back(&original);
  // Appends the template and its mask together, so entrances[i] describes kind[i]; matchedChoice
  // relies on that. Only the bottom mask is kept, because a new piece joins the previous one with
  // its near end. Kinds drawn by plainChoice pass nullptr, as no mask is consulted for them.
  auto sort = [&](Templates& kind, std::vector<int>* entrances) {
    kind.push_back(&original);
    if (entrances) entrances->push_back(pattern->bottomEntrances);
  };
  using Type = Pattern::Type;
  using Enemy = Pattern::EnemyType;
  switch (pattern->type) {
    case Type::Start: sort(startPatterns, nullptr); break;
    case Type::Connector: sort(connectorPatterns, nullptr); break;
    case Type::Easy: sort(easyPatterns, &easyPatterns_Entrances); break;
    case Type::Medium: sort(mediumPatterns, &mediumPatterns_Entrances); break;
    case Type::Hard: sort(hardPatterns, &hardPatterns_Entrances); break;
    case Type::End: sort(endPatterns, nullptr); break;
    case Type::Introductory: sort(introductoryPatterns, nullptr); break;
    case Type::Enemy:
      switch (pattern->enemyType) {
        case Enemy::Easy: sort(enemyEasyPatterns, &enemyEasyPatterns_Entrances); break;
        case Enemy::Easy_Boss: sort(enemyEasyBossPatterns, &enemyEasyBossPatterns_Entrances); break;
        case Enemy::Medium: sort(enemyMediumPatterns, &enemyMediumPatterns_Entrances); break;
        case Enemy::Medium_Boss: sort(enemyMediumBossPatterns, &enemyMediumBossPatterns_Entrances); break;
        case Enemy::Hard: sort(enemyHardPatterns, &enemyHardPatterns_Entrances); break;
        case Enemy::Hard_Boss: sort(enemyHardBossPatterns, &enemyHardBossPatterns_Entrances); break;
      }
      break;
  }
}

void PatternLoader::checkLibrary() {
  std::string missing;
  // Only these three kinds are required. The mask-matched kinds can be empty because their getters
  // end at a connector, and a missing introductory piece just brings a warning when one is asked
  // for.
  for (const auto& [kind, name] : {std::pair{&startPatterns, "Start"}, {&connectorPatterns, "Connector"}, {&endPatterns, "End"}})
    if (kind->empty()) missing += std::string(missing.empty() ? "" : ", ") + name;
  usable_ = missing.empty();
  if (!usable_)
    engine::log::error("pattern library \"" + patternLocation + "\" is refused: it has no " + missing +
                       " piece, and every board needs a start, an end and connectors to fall back on");
}

// Warns and returns nullptr on an empty list, since these kinds have no substitute. matchedChoice
// stays silent there because its callers still have another kind to try.
engine::Node* PatternLoader::plainChoice(const Templates& kind, const char* warning) {
  if (kind.empty()) {
    engine::log::warning(warning);
    return nullptr;
  }
  return kind[static_cast<std::size_t>(engine::Random::shared().range(0, static_cast<int>(kind.size())))].get();
}

// Picks a random piece whose bottom openings share a bit with entranceInt. With entranceInt 6
// (binary 110), a piece with mask 4 fits, as 4 & 6 is 4, while one with mask 1 gives 0 and is
// passed over.
engine::Node* PatternLoader::matchedChoice(const Templates& kind, const std::vector<int>& entrances, int entranceInt) {
  // -1 asks for any piece. It needs its own branch because a piece with mask 0 would fail the test
  // below even against -1, which has all bits set.
  if (entranceInt == -1) {
    if (kind.empty()) return nullptr;
    return kind[static_cast<std::size_t>(engine::Random::shared().range(0, static_cast<int>(kind.size())))].get();
  }
  // Holds positions in `kind`, not masks, and may be left partly filled by an earlier call that
  // found a match.
  tempEntranceList.clear();
  for (int i = 0; i < static_cast<int>(kind.size()); ++i) tempEntranceList.push_back(i);
  while (!tempEntranceList.empty()) {
    const int at = engine::Random::shared().range(0, static_cast<int>(tempEntranceList.size()));
    const auto index = static_cast<std::size_t>(tempEntranceList[static_cast<std::size_t>(at)]);
    if ((entrances[index] & entranceInt) > 0) return kind[index].get();
    // A rejected position is not drawn again, so the loop ends after at most kind.size() draws,
    // and all fitting pieces have the same chance.
    tempEntranceList.erase(tempEntranceList.begin() + at);
  }
  return nullptr;
}

engine::Node* PatternLoader::GetStartPattern() { return plainChoice(startPatterns, "There are no Start patterns"); }
engine::Node* PatternLoader::GetConnectorPattern() { return plainChoice(connectorPatterns, "There are no Connector patterns"); }
engine::Node* PatternLoader::GetEndPattern() { return plainChoice(endPatterns, "There are no End patterns"); }
engine::Node* PatternLoader::GetIntroductoryPattern() {
  return plainChoice(introductoryPatterns, "There are no Introductory patterns");
}

engine::Node* PatternLoader::GetEasyPattern(int e) {
  if (engine::Node* found = matchedChoice(easyPatterns, easyPatterns_Entrances, e)) return found;
  // The connector is drawn without regard to e, so this last resort yields a piece whatever the
  // mask, as long as the library has connectors.
  return GetConnectorPattern();
}
engine::Node* PatternLoader::GetMediumPattern(int e) {
  if (engine::Node* found = matchedChoice(mediumPatterns, mediumPatterns_Entrances, e)) return found;
  return GetEasyPattern(e);
}
// The same mask is passed down each step: hard, medium, easy, then a connector.
engine::Node* PatternLoader::GetHardPattern(int e) {
  if (engine::Node* found = matchedChoice(hardPatterns, hardPatterns_Entrances, e)) return found;
  return GetMediumPattern(e);
}
engine::Node* PatternLoader::GetEnemyEasyPattern(int e) {
  if (engine::Node* found = matchedChoice(enemyEasyPatterns, enemyEasyPatterns_Entrances, e)) return found;
  // Enemy kinds fall back straight to a connector, not to the plain easy pieces.
  return GetConnectorPattern();
}
engine::Node* PatternLoader::GetEnemyEasyBossPattern(int e) {
  if (engine::Node* found = matchedChoice(enemyEasyBossPatterns, enemyEasyBossPatterns_Entrances, e)) return found;
  return GetEnemyEasyPattern(e);
}
engine::Node* PatternLoader::GetEnemyMediumPattern(int e) {
  if (engine::Node* found = matchedChoice(enemyMediumPatterns, enemyMediumPatterns_Entrances, e)) return found;
  return GetEnemyEasyPattern(e);
}
// Steps down among the bosses first, then to easy enemies; ordinary medium enemies are not tried.
engine::Node* PatternLoader::GetEnemyMediumBossPattern(int e) {
  if (engine::Node* found = matchedChoice(enemyMediumBossPatterns, enemyMediumBossPatterns_Entrances, e)) return found;
  return GetEnemyEasyBossPattern(e);
}
engine::Node* PatternLoader::GetEnemyHardPattern(int e) {
  if (engine::Node* found = matchedChoice(enemyHardPatterns, enemyHardPatterns_Entrances, e)) return found;
  return GetEnemyMediumPattern(e);
}
// Tries hard, medium and easy bosses in turn, then easy enemies, then a connector. A board asking
// for a boss can thus receive a piece without one.
engine::Node* PatternLoader::GetEnemyHardBossPattern(int e) {
  if (engine::Node* found = matchedChoice(enemyHardBossPatterns, enemyHardBossPatterns_Entrances, e)) return found;
  return GetEnemyMediumBossPattern(e);
}

}  // namespace Tesk
