#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Time.h"

namespace engine::testing {

// Notes every "Hear" message with the frame it arrived in.
class JavaBridgeTestReceiver : public Cloneable<JavaBridgeTestReceiver, Behaviour> {
 public:
  JavaBridgeTestReceiver() {
    RegisterMessage<JavaBridgeTestReceiver>("Hear", &JavaBridgeTestReceiver::Hear);
  }

  void Hear(const std::string& text) {
    heard.push_back(text + "@" + std::to_string(Time::frameCount()));
  }

  std::vector<std::string> heard;
};

}  // namespace engine::testing
