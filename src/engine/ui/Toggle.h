#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A switch that flips on a click. Its graphic (the check mark) shows only while it is on.
class Toggle final : public Cloneable<Toggle, Selectable> {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies only when the value changes.
  void SetIsOn(bool on);
  // For showing stored state without running the change handlers.
  void SetIsOnWithoutNotify(bool on);

 protected:
  void OnPointerUp(bool overSelf) override;
  void Refresh() override;

 private:
  bool isOn_ = true;
};

}  // namespace engine
