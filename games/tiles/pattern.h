#pragma once
// The record on the root of every pattern template: what kind of board piece it is, how many
// rows long, and where paths leave it at both ends. Two pieces connect when the first one's
// topEntrances and the second one's bottomEntrances share a bit (one bit per opening across the
// piece's width; the code only intersects the masks).
#include <array>
#include <string_view>

#include "engine/component.h"
#include "engine/reflection.h"

namespace Tesk {

class Pattern : public engine::Component {
 public:
  enum class Type { Start, Connector, Easy, Medium, Hard, Enemy, End, Introductory };
  enum class EnemyType { Easy, Easy_Boss, Medium, Medium_Boss, Hard, Hard_Boss };

  int enemyCount = 0;  // spent from a board's enemy budget
  Type type = Type::Start;
  EnemyType enemyType = EnemyType::Easy;  // for type Enemy only
  int gridZ = 7;       // rows
  int topEntrances = 0;     // openings at the far end (towards the next piece)
  int bottomEntrances = 0;  // openings at the near end

  static void Reflect(engine::Reflection<Pattern>& r);
};

}  // namespace Tesk

template <>
struct engine::EnumNames<Tesk::Pattern::Type> {
  static constexpr std::array<std::string_view, 8> names{"Start", "Connector", "Easy", "Medium",
                                                         "Hard",  "Enemy",     "End",  "Introductory"};
};

template <>
struct engine::EnumNames<Tesk::Pattern::EnemyType> {
  static constexpr std::array<std::string_view, 6> names{"Easy", "Easy_Boss", "Medium", "Medium_Boss", "Hard", "Hard_Boss"};
};
