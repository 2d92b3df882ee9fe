#pragma once
// The script commands that set up or check game state rather than play: a currency balance put
// in the save before a test plays on, and the colour a mesh is drawn in (which paint a car wears).
// Each answers nothing when it was carried out, else the reason it could not be.
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

// set-currency INDEX AMOUNT: the app manager's balance of currency INDEX becomes AMOUNT.
std::optional<std::string> setCurrency(int index, int amount);
// expect-color PATH #RRGGBB: the mesh renderer on the active node at PATH draws in that colour
// (its drawn material's, at 8 bits a channel; alpha is not compared).
std::optional<std::string> expectMeshColor(const engine::World& world, const std::string& path, const std::string& color);

}  // namespace app
