#include "progression/FinishStage.h"

#include "game/Game.h"
#include "progression/Badges.h"

FinishStage::FinishStage() {
  AddFrameCalls(engine::FrameCalls::Update);
}

const std::vector<int>& FinishStage::thresholds() const {
  static const std::vector<int> none;
  const Game* controller = game();
  const Badges* collection = controller != nullptr ? controller->badges.Get() : nullptr;
  return collection != nullptr ? collection->thresholds : none;
}

void FinishStage::Initialize() {}
void FinishStage::Intro() {}
void FinishStage::ResetProgress() {}
void FinishStage::OnEnable() {}
void FinishStage::OnDisable() {}
void FinishStage::Update() {}
