#pragma once
// Shows one of two nodes by language when it starts: cnObject for Simplified Chinese, enObject
// otherwise. Without the localization manager both keep their state.
#include "engine/component.h"
#include "engine/reflection.h"

namespace KeltoKit::Localization {

class LocalizedObject : public engine::Component {
 public:
  engine::Ref<engine::Node> enObject;
  engine::Ref<engine::Node> cnObject;

  void Start() override;

  static void Reflect(engine::Reflection<LocalizedObject>& r) {
    r.field("enObject", &LocalizedObject::enObject).field("cnObject", &LocalizedObject::cnObject);
  }
};

}  // namespace KeltoKit::Localization
