#include "content/SceneAssembler.h"

#include <functional>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/LayoutChecker.h"
#include "crafting/CutStage.h"
#include "crafting/Effect.h"
#include "crafting/EffectClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Cheats.h"
#include "game/Game.h"
#include "game/Localization.h"
#include "game/QuitGame.h"
#include "game/Rate.h"
#include "game/Set.h"
#include "game/SetStage.h"
#include "game/Settings.h"
#include "game/Viewer.h"
#include "progression/Ad.h"
#include "progression/Badges.h"
#include "progression/FinishStage.h"
#include "progression/PencilStage.h"
#include "protection/PrivacyPolicy.h"
#include "protection/RealNameCertification.h"
#include "protection/RuntimePermissions.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

GameObject& Object(const std::string& name, Transform* parent = nullptr) {
  GameObject& object = Scene::current().CreateGameObject(name);
  if (parent != nullptr) {
    object.transform().SetParent(parent, false);
  }
  return object;
}

template <class T>
T& Add(const std::string& name, Transform* parent = nullptr) {
  return Object(name, parent).AddComponent<T>();
}

void BuildCamera(const Content& content, GameScene& scene) {
  GameObject& rig = Object("Main Camera");
  rig.SetTag("MainCamera");
  engine::Camera& camera = rig.AddComponent<engine::Camera>();
  camera.backgroundColor = content.environment.background;
  Viewer& viewer = rig.AddComponent<Viewer>();
  viewer.target = camera;
  viewer.switchTime = content.scene.switchTime;
  for (std::size_t i = 0; i < Viewer::kModeCount; ++i) {
    const CameraFraming& framing = content.scene.framings[i];
    viewer.positions[i] = framing.position;
    viewer.angles[i] = framing.angles;
    viewer.fieldOfViews[i] = framing.fieldOfView;
  }
  // The shelf's framing until the first SetMode moves it.
  rig.transform().SetPosition(viewer.positions[0]);
  rig.transform().SetEulerAngles(viewer.angles[0]);
  camera.fieldOfView = viewer.fieldOfViews[0] + Viewer::Zoom();
  scene.camera = camera;
}

void BuildWorkshop(const LoadedContent& content) {
  const EnvironmentDefinition& environment = content.definitions.environment;
  GameObject& light = Object("Light");
  engine::Light& sun = light.AddComponent<engine::Light>();
  sun.color = glm::vec3(environment.lightColor);
  sun.intensity = environment.lightIntensity;
  light.transform().LookAt(environment.lightDirection);

  GameObject& workshop = Object("Workshop");
  for (const BoxDefinition& box : environment.boxes) {
    GameObject& object = Object(box.name.empty() ? "Box" : box.name, &workshop.transform());
    object.transform().SetPosition(box.position);
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::Primitives::Box(glm::vec3(0.0f), box.size * 0.5f));
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    const auto material = content.templates.materials.find(box.material);
    if (material != content.templates.materials.end()) {
      renderer.SetSharedMaterial(material->second);
    }
  }
}

void BuildEffects() {
  GameObject& object = Object("Effect");
  Effect& effect = object.AddComponent<Effect>();
  const auto sound = [&object](const char* clip, bool loop) {
    auto& source = Add<engine::AudioSource>(clip, &object.transform());
    source.clip = EffectClips::Get(clip);
    source.SetLoop(loop);
    return engine::Ref<engine::AudioSource>(source);
  };
  effect.clickSound = sound("click", false);
  effect.moneySound = sound("money", false);
  effect.breakSound = sound("break", false);
  effect.confettiSound = sound("confetti", false);
  effect.turnCarveSound = sound("turn", true);
  effect.sideCarveSound = sound("flat", true);
}

// The screen of layout.json under the controller's object, so that the translation pass reaches
// every text.
class ScreenBuilder {
 public:
  ScreenBuilder(const LayoutDefinition& layout, Game& game) : layout_(layout), game_(game) {}

  void Build() {
    GameObject& root = Object("Canvas", &game_.transform());
    root.AddComponent<engine::RectTransform>();
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.scaler.referenceResolution = layout_.canvas;
    canvas.scaler.match = 0.5f;
    for (const UiElementDefinition& element : layout_.elements) {
      Transform& parent =
          element.parent.empty() ? root.transform() : built_.at(element.parent)->transform();
      built_[element.name] = &Element(element, parent);
    }
    LinkRoles();
    // The panels start hidden; the elements the file hides go last, after every link is made.
    for (const UiElementDefinition& element : layout_.elements) {
      if (element.hidden != 0) {
        built_.at(element.name)->SetActive(false);
      }
    }
  }

 private:
  GameObject& Element(const UiElementDefinition& element, Transform& parent) {
    GameObject& object = Object(element.name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = element.anchorMin;
    rect.anchorMax = element.anchorMax;
    rect.sizeDelta = element.size;
    rect.SetAnchoredPosition(element.position);
    if (element.kind == "text") {
      Label(object, element, engine::HorizontalAlign::Center);
    } else if (element.kind == "button") {
      Background(object, element);
      auto& button = object.AddComponent<engine::Button>();
      button.onClick.AddListener(Action(element.action));
      Label(Stretched("Label", object), element, engine::HorizontalAlign::Center);
    } else if (element.kind == "toggle") {
      Toggle(object, element);
    } else if (element.kind == "slider") {
      Slider(object, element);
    } else if (element.kind == "image" || element.color.w > 0.0f) {
      Background(object, element);
    }
    if (!element.role.empty()) {
      Link(element.role, object);
    }
    return object;
  }

  static GameObject& Stretched(const char* name, GameObject& parent) {
    GameObject& object = Object(name, &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
    return object;
  }

  static engine::Image& Background(GameObject& object, const UiElementDefinition& element) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = element.color;
    if (element.cornerRadius > 0.0f) {
      image.shape = engine::ImageShape::RoundedRectangle;
      image.cornerRadius = element.cornerRadius;
    }
    return image;
  }

  static engine::Text& Label(GameObject& object, const UiElementDefinition& element,
                             engine::HorizontalAlign align) {
    auto& text = object.AddComponent<engine::Text>();
    text.text = element.text;
    text.fontSize = element.fontSize;
    text.horizontal = align;
    text.vertical = engine::VerticalAlign::Middle;
    text.raycastTarget = false;
    text.color = element.kind == "text" ? element.color : glm::vec4(0.15f, 0.13f, 0.12f, 1.0f);
    // Texts the game writes itself (the balance, the flights, the frame rate) are not looked up.
    if (element.text.empty()) {
      object.SetTag("IgnoreTranslate");
    }
    return text;
  }

  void Toggle(GameObject& object, const UiElementDefinition& element) {
    Background(object, element);
    auto& toggle = object.AddComponent<engine::Toggle>();
    GameObject& label = Stretched("Label", object);
    label.GetComponent<engine::RectTransform>()->sizeDelta = {-80.0f, 0.0f};
    Label(label, element, engine::HorizontalAlign::Left);
    GameObject& box = Object("Check", &object.transform());
    auto& rect = box.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {1.0f, 0.5f};
    rect.sizeDelta = glm::vec2(element.size.y * 0.6f);
    rect.SetAnchoredPosition({-element.size.y * 0.5f, 0.0f});
    auto& check = box.AddComponent<engine::Image>();
    check.shape = engine::ImageShape::Circle;
    check.color = {0.30f, 0.62f, 0.38f, 1.0f};
    check.raycastTarget = false;
    toggle.graphic = check;
    const engine::Ref<Game> game(&game_);
    if (element.role == "soundToggle") {
      toggle.onValueChanged.AddListener([game](bool on) {
        if (Settings* s = SettingsOf(game))
          s->ToggleSound(on);
      });
    } else if (element.role == "vibroToggle") {
      toggle.onValueChanged.AddListener([game](bool on) {
        if (Settings* s = SettingsOf(game))
          s->ToggleVibro(on);
      });
    }
  }

  void Slider(GameObject& object, const UiElementDefinition& element) {
    engine::Image& track = Background(object, element);
    track.shape = engine::ImageShape::RoundedRectangle;
    track.cornerRadius = element.size.y * 0.5f;
    auto& slider = object.AddComponent<engine::Slider>();
    slider.minValue = element.range.x;
    slider.maxValue = element.range.y;
    slider.wholeNumbers = true;
    GameObject& fill = Object("Fill", &object.transform());
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {0.0f, 1.0f};
    fillRect.sizeDelta = {0.0f, 0.0f};
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = {0.30f, 0.62f, 0.38f, 1.0f};
    fillImage.raycastTarget = false;
    GameObject& handle = Object("Handle", &object.transform());
    auto& handleRect = handle.AddComponent<engine::RectTransform>();
    handleRect.anchorMin = {0.0f, 0.0f};
    handleRect.anchorMax = {0.0f, 1.0f};
    handleRect.sizeDelta = {element.size.y * 1.6f, element.size.y * 0.6f};
    auto& knob = handle.AddComponent<engine::Image>();
    knob.shape = engine::ImageShape::Circle;
    knob.color = {1.0f, 1.0f, 1.0f, 1.0f};
    knob.raycastTarget = false;
    slider.fillRect = fillRect;
    slider.handleRect = handleRect;
    const engine::Ref<Game> game(&game_);
    slider.onValueChanged.AddListener([game](float value) {
      if (Settings* s = SettingsOf(game))
        s->ChangeZoom(value);
    });
  }

  std::function<void()> Action(const std::string& action) {
    const engine::Ref<Game> game(&game_);
    const auto onGame = [game](void (Game::*call)()) {
      return [game, call] {
        if (Game* g = game.Get())
          (g->*call)();
      };
    };
    const auto onSettings = [game](void (Settings::*call)()) {
      return [game, call] {
        if (Settings* s = SettingsOf(game))
          (s->*call)();
      };
    };
    // The confirmation panel is shown and hidden by its buttons; the reset itself is the panel's.
    const auto resetPanel = [game](bool show) {
      return [game, show] {
        Settings* s = SettingsOf(game);
        engine::GameObject* panel = s != nullptr ? s->resetPanel.Get() : nullptr;
        if (panel != nullptr) {
          if (Effect* feedback = BasicBehaviour::effect.Get())
            feedback->Click();
          panel->SetActive(show);
        }
      };
    };
    if (action == "SettingsShow")
      return onGame(&Game::SettingsShow);
    if (action == "SettingsHide")
      return onGame(&Game::SettingsHide);
    if (action == "BadgesShow")
      return onGame(&Game::BadgesShow);
    if (action == "ResetShow")
      return resetPanel(true);
    if (action == "ResetHide")
      return resetPanel(false);
    if (action == "ResetProgress")
      return onSettings(&Settings::ResetProgress);
    if (action == "OnPrivacyPolicy")
      return onSettings(&Settings::OnPrivacyPolicy);
    if (action == "OnServiceAgreement")
      return onSettings(&Settings::OnServiceAgreement);
    ENGINE_ASSERT(action.empty(), "SceneAssembler: a button action the layout check let through");
    return [] {};
  }

  // Controls reach the panel through the controller when they fire, so the order of the
  // elements in the file does not matter.
  static Settings* SettingsOf(const engine::Ref<Game>& game) {
    const Game* g = game.Get();
    return g != nullptr ? g->settings.Get() : nullptr;
  }

  void Link(const std::string& role, GameObject& object) {
    roles_[role] = &object;
    if (role == "misteryIcon") {
      auto* icon = object.GetComponent<engine::Image>();
      icon->type = engine::ImageType::Filled;
      icon->fillMethod = engine::FillMethod::Vertical;
      icon->SetFillAmount(0.0f);
    }
    if (role == "settingsPanel") {
      game_.settings = object.AddComponent<Settings>();
    }
  }

  // Every role is filled exactly once (the layout check saw to it).
  void LinkRoles() {
    const auto component = [this]<class T>(const char* role) {
      return engine::Ref<T>(roles_.at(role)->GetComponent<T>());
    };
    game_.moneyText = component.template operator()<engine::Text>("moneyText");
    game_.addMoneyText = component.template operator()<engine::Text>("addMoneyText");
    game_.fpsText = component.template operator()<engine::Text>("fpsText");
    game_.misteryIcon = component.template operator()<engine::Image>("misteryIcon");
    Settings& settings = *game_.settings.Get();
    settings.soundToggle = component.template operator()<engine::Toggle>("soundToggle");
    settings.vibroToggle = component.template operator()<engine::Toggle>("vibroToggle");
    settings.zoomSlider = component.template operator()<engine::Slider>("zoomSlider");
    settings.resetPanel = roles_.at("resetPanel");
  }

  const LayoutDefinition& layout_;
  Game& game_;
  std::map<std::string, GameObject*, std::less<>> built_;
  std::map<std::string, GameObject*, std::less<>> roles_;
};

}  // namespace

GameScene SceneAssembler::Build(const LoadedContent& loaded,
                                std::optional<engine::SystemLanguage> language) {
  const Content& content = loaded.definitions;
  GameScene scene;
  BuildCamera(content, scene);
  BuildWorkshop(loaded);
  BuildEffects();

  GameObject& root = Object("Game");
  Game& game = root.AddComponent<Game>();
  scene.game = game;
  const auto part = [&root](const char* name) -> GameObject& {
    return Object(name, &root.transform());
  };
  game.setStage = part("SetStage").AddComponent<SetStage>();
  game.pencilStage = part("PencilStage").AddComponent<PencilStage>();
  game.cutStage = part("CutStage").AddComponent<CutStage>();
  game.finishStage = part("FinishStage").AddComponent<FinishStage>();
  game.cheats = part("Cheats").AddComponent<Cheats>();
  game.rate = part("Rate").AddComponent<Rate>();
  Badges& badges = part("Badges").AddComponent<Badges>();
  badges.thresholds = content.scene.thresholds;
  game.badges = badges;
  game.realNameCertification = part("RealNameCertification").AddComponent<RealNameCertification>();
  game.quitGame = part("QuitGame").AddComponent<QuitGame>();
  game.runtimePermissions = part("RuntimePermissions").AddComponent<RuntimePermissions>();
  game.privacyPolicy = part("PrivacyPolicy").AddComponent<PrivacyPolicy>();
  part("Ad").AddComponent<Ad>();
  for (const SetTemplate& set : loaded.templates.sets) {
    game.sets1.push_back(set.set);
  }

  ScreenBuilder(content.layout, game).Build();

  // Last, so that its translation pass finds the controller and every text under it.
  // It translates when it wakes, so it wakes once its table and language are set.
  GameObject& translator = Object("Localization");
  translator.SetActive(false);
  Localization& localization = translator.AddComponent<Localization>();
  localization.file = loaded.translations;
  if (language) {
    localization.systemLanguage = *language;
  }
  translator.SetActive(true);
  return scene;
}
