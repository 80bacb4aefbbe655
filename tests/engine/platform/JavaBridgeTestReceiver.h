#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

namespace engine::testing {

// Notes every "Hear" message with the frame it arrived in.
class JavaBridgeTestReceiver : public Behaviour {
 public:
  JavaBridgeTestReceiver() {
    RegisterMessage<JavaBridgeTestReceiver>("Hear", &JavaBridgeTestReceiver::Hear);
  }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<JavaBridgeTestReceiver>(*this);
  }

  void Hear(const std::string& text) {
    heard.push_back(text + "@" + std::to_string(Time::frameCount()));
  }

  std::vector<std::string> heard;
};

}  // namespace engine::testing
