#pragma once
// Sets the text label on its node from a localization key when it starts, once the
// localization manager's table is loaded (it checks again at the end of every frame until
// then, without limit). An empty key leaves the label as designed; so does a missing
// localization manager.
#include <string>

#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/task.h"

namespace KeltoKit::Localization {

class LocalizedText : public engine::Component {
 public:
  std::string key;

  void Start() override { startCoroutine(Apply()); }

  static void Reflect(engine::Reflection<LocalizedText>& r) { r.field("key", &LocalizedText::key); }

 private:
  engine::Task Apply();
};

}  // namespace KeltoKit::Localization
