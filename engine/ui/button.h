#pragma once
// A button: a click (pointer pressed and released over it) runs onClick, the designer's calls
// and then the code listeners.
#include "engine/event_list.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  EventList onClick;

  // Clicks as the pointer would: runs onClick and answers true when the button takes input,
  // otherwise does nothing and answers false.
  bool Press();

  static void Reflect(Reflection<Button>& r) {
    r.inherit<Selectable>().field("onClick", &Button::onClick).operation("Press", &Button::Press);
  }
};

}  // namespace engine
