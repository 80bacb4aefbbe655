#pragma once

#include <optional>

#include "content/ContentLoader.h"
#include "engine/core/Ref.h"
#include "engine/platform/App.h"

class Game;
namespace engine {
class Camera;
}

// What the assembled scene hands back to its runner.
struct GameScene {
  engine::Ref<Game> game;
  engine::Ref<engine::Camera> camera;
};

// Builds the game's one scene from loaded content: the camera rig with its four framings, the
// light and the workshop's boxes, the effects, the controller with every panel and stage it
// drives, the shelf's set templates, and the screen of layout.json with its links and buttons.
// The controller's start-up runs in the first frame, once everything here has woken.
class SceneAssembler {
 public:
  // `language` overrides the device's system language for the translations.
  static GameScene Build(const LoadedContent& content,
                         std::optional<engine::SystemLanguage> language = std::nullopt);
};
