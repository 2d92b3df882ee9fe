/*
 * Carries out two script commands against live game state: setting a currency balance and checking
 * the colour a mesh is drawn in. Both functions answer std::nullopt on success and a readable
 * reason otherwise, testing each precondition in turn and stopping at the first that does not
 * hold. Colours are compared as three whole-number channels, so the script's text and the
 * material's floats are both brought to that form first.
 */
#include "app/script_state_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "kelto/core/kelto_manager.h"

namespace app {
namespace {

// "#rrggbb" as three channels 0..255.
std::optional<std::array<int, 3>> parseColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<int, 3> channels{};
  for (std::size_t i = 0; i < 3; ++i) {
    const char* first = text.data() + 1 + 2 * i;
    // from_chars stops at the first non-hex character, so the end check refuses a half-read pair
    // such as "1g". "#ff8000" gives 255, 128, 0.
    auto [end, ec] = std::from_chars(first, first + 2, channels[i], 16);
    if (ec != std::errc() || end != first + 2) return std::nullopt;
  }
  return channels;
}

int toByte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

std::string hexText(const std::array<int, 3>& channels) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (int channel : channels) {
    text += kDigits[channel / 16];
    text += kDigits[channel % 16];
  }
  return text;
}

}  // namespace

std::optional<std::string> setCurrency(int index, int amount) {
  KeltoKit::Manager::KeltoManager* manager = KeltoKit::Manager::KeltoManager::instance();
  if (!manager) return "there is no app manager to hold currencies";
  const auto* currencies = manager->currencies();
  // A missing list counts as zero currencies, so index 0 is refused too.
  const int count = currencies ? static_cast<int>(currencies->size()) : 0;
  if (index >= count) return "currency " + std::to_string(index) + " does not exist; the settings list " + std::to_string(count);
  // The manager is handed a difference, not a balance: with 30 held and 100 wanted, it gets 70.
  manager->UpdateCurrency(amount - manager->GetCurrency(index), index);
  return std::nullopt;
}

std::optional<std::string> expectMeshColor(const engine::World& world, const std::string& path, const std::string& color) {
  std::optional<std::array<int, 3>> wanted = parseColor(color);
  if (!wanted) return "\"" + color + "\" is not a colour #rrggbb";
  engine::Node* node = world.find(path);
  if (!node) return "no active node \"" + path + "\"";
  auto* mesh = node->getComponent<engine::MeshRenderer>();
  if (!mesh) return "\"" + path + "\" has no mesh renderer";
  const engine::Color& drawn = mesh->drawnMaterial().color;
  const std::array<int, 3> actual{toByte(drawn.r), toByte(drawn.g), toByte(drawn.b)};
  if (actual != *wanted) return "expected colour " + hexText(*wanted) + ", the mesh is drawn in " + hexText(actual);
  return std::nullopt;
}

}  // namespace app
