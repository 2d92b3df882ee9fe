#pragma once
// The splash of the car crossing game: after 1.5 s of game time it loads the scene "Menu".
// Its button opens the maker's web page.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/task.h"

class Splash : public engine::Component {
 public:
  std::string webPageUrl = "https://crossing.keltokit.invalid/";

  void Start() override;
  void OpenWebPage();

  static void Reflect(engine::Reflection<Splash>& r);

 private:
  engine::Task showThenLoadMenu();
};
