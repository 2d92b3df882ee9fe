#pragma once
// The main menu: switches between its pages (main, category, level list, shop; the settings page
// is opened by the template itself) on the panel controller of its own node, and announces the
// player's category, level and start of play on the event hub. Its operations are bound to the
// menu's buttons; "SelectCategory" and "SelectLevel" also arrive as messages from the buttons
// that the category and list pages are filled with.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflection.h"
#include "engine/ui/text.h"

namespace KeltoKit::UI {

class TweeningCanvasController;

class MainCanvasController : public engine::Component {
 public:
  std::string mainCanvasName = "Main";
  std::string settingCanvasName = "Setting";  // designer data: no operation here opens it
  std::string categoryCanvasName = "Category";
  std::string listCanvasName = "List";
  std::string shopCanvasName = "Shop";
  engine::Ref<engine::Text> levelLabel;  // optional: the level that play would start

  // Each plays the button sound first.
  void StartGame();
  // The category page with CATEGORY on, else the list page with LIST on, else play.
  void OpenCategory();
  void CloseCategory();
  // Announces the category, then the list page with LIST on, else play.
  void SelectCategory(int index);
  // Back to the category page with CATEGORY on, else to the main page.
  void CloseList();
  // Announces the level, then play.
  void SelectLevel(int index);
  void OpenShop();
  // A toast when ads are already removed and a toast display listens; else the remove-ads offer.
  void NoAds();
  void RateUs();

  // Finds the panel controller and moves the app manager to the first level not completed.
  void Awake() override;
  // Shows that level on the label.
  void Start() override;

  static void Reflect(engine::Reflection<MainCanvasController>& r);

 private:
  void ShowLevelLabel();
  void SwitchTo(const std::string& key);

  engine::Ref<TweeningCanvasController> tweeningCanvasController;
};

}  // namespace KeltoKit::UI
