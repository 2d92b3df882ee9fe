/*
 * Lists the pattern record's fields under the names the reflection layer knows them by; there is
 * no other logic.
 */
#include "games/tiles/pattern.h"

namespace Tesk {

void Pattern::Reflect(engine::Reflection<Pattern>& r) {
  r.field("enemyCount", &Pattern::enemyCount)
      .field("type", &Pattern::type)
      .field("enemyType", &Pattern::enemyType)
      .field("gridZ", &Pattern::gridZ)
      .field("topEntrances", &Pattern::topEntrances)
      .field("bottomEntrances", &Pattern::bottomEntrances);
}

}  // namespace Tesk
