#pragma once

#include <memory>

#include "engine/core/Cloneable.h"
#include "game/BasicBehaviour.h"

// The real-name authentication panel. Initialize is virtual so that the controller's tests can
// record the start-up order.
class RealNameCertification : public engine::Cloneable<RealNameCertification, BasicBehaviour> {
 public:
  virtual void Initialize() {}
};
