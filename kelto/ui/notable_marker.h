#pragma once
// A badge on a button, shown while something deserves attention. The base answers "not
// notable"; subclasses say when it is and which event refreshes it. Refreshed on every enable.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::UI {

class NotableMarker : public engine::Component {
 public:
  engine::Ref<engine::Node> marker;  // the badge

  virtual bool notable() const { return _notable; }
  void OnEnable() override { UpdateMarker(); }
  // Shows the badge exactly when notable.
  virtual void UpdateMarker();

  static void Reflect(engine::Reflection<NotableMarker>& r) { r.field("marker", &NotableMarker::marker); }

 private:
  bool _notable = false;  // nothing sets it: the base is never notable
};

}  // namespace KeltoKit::UI
