#pragma once
// What the shop model asks of the app around it: the categories, the save manager, currency
// balances and charges, and the progress measures of the unlock conditions.
//
// The shop sits below the app manager (whose settings asset holds the categories), so it cannot
// call the app manager; the app side implements this interface and installs it for as long as
// it lives. Without an installed host the shop behaves as if the app manager were absent: no
// record binds, nothing is affordable, unlock conditions are unmet.
#include <vector>

namespace KeltoKit::GameSave {
class GameSaveManager;
}

namespace KeltoKit::Shop {

struct ItemCategory;

class ShopHost {
 public:
  virtual ~ShopHost() = default;

  // The installed host, or nullptr. The installer uninstalls it before it dies.
  static ShopHost* current();
  static void install(ShopHost* host);
  // Uninstalls `host` if it is the installed one (a later host is left in place).
  static void uninstall(const ShopHost* host);

  virtual const std::vector<ItemCategory>* shopItems() const = 0;  // nullptr: no settings
  virtual GameSave::GameSaveManager* gameSaveManager() const = 0;  // nullptr: none (yet)
  // The balance of currency `index`, truncated to a whole number.
  virtual int GetCurrency(int index) const = 0;
  // Adds `amount` (negative: a charge) to currency `index` and announces the new balance.
  virtual void UpdateCurrency(int amount, int index) = 0;
  // Measures the unlock conditions PROGRESS and STARS compare with their thresholds.
  virtual int progress() const = 0;
  virtual int stars() const = 0;
};

}  // namespace KeltoKit::Shop
