#include "content/SceneAssembler.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/BadgeBuilder.h"
#include "content/LayoutChecker.h"
#include "crafting/CutStage.h"
#include "crafting/Effect.h"
#include "crafting/EffectClips.h"
#include "crafting/Highlight.h"
#include "crafting/ShavingTemplate.h"
#include "crafting/Spiral.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldText.h"
#include "game/Accessibility.h"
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
#include "progression/AdButton.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/FinishStage.h"
#include "progression/MisteryBox.h"
#include "progression/PencilStage.h"
#include "protection/AuthenticatedManager.h"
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
  sun.setsAmbient = true;
  sun.skyAmbient = glm::vec3(environment.ambient);
  sun.groundAmbient = glm::vec3(environment.groundAmbient);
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

// The band of material the lathe still has to take: without it no phase of the Cut stage ever
// ends. Unrotated and unscaled at the origin, as the band's world-height comparisons need.
void BuildHighlight() {
  GameObject& object = Object("Highlight");
  Highlight& band = object.AddComponent<Highlight>();
  band.filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
  band.rend = renderer;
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
  effect.starSound = sound("star", false);
  effect.boxSound = sound("box", false);
  effect.turnCarveSound = sound("turn", true);
  effect.sideCarveSound = sound("flat", true);
  // In CraftableType's order: lacquer, wood, core.
  effect.turnClips = {EffectClips::Get("turnLacquer"), EffectClips::Get("turn"),
                      EffectClips::Get("turnCore")};
  effect.sideClips = {EffectClips::Get("flatLacquer"), EffectClips::Get("flat"),
                      EffectClips::Get("flatCore")};

  // Dust is emitted a grain at a time where a cutter bites; the rest play as bursts.
  const auto particles = [&object](const char* name, glm::vec4 color, float size, float lifetime,
                                   float speed, float gravity, int burst) {
    GameObject& holder = Object(name, &object.transform());
    holder.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // the cone opens upwards
    auto& system = holder.AddComponent<engine::ParticleSystem>();
    system.main.playOnAwake = false;
    system.main.looping = false;
    system.main.duration = 1.0f;
    system.main.startLifetime = {lifetime * 0.6f, lifetime};
    system.main.startSpeed = {speed * 0.5f, speed};
    system.main.startSize = {size * 0.6f, size};
    system.main.startColor = {color, color};
    system.main.gravityModifier = gravity;
    system.main.simulationSpace = engine::SimulationSpace::World;
    system.emission.rateOverTime = 0.0f;
    if (burst > 0) {
      system.emission.bursts.push_back({0.0f, burst});
    }
    system.shape.angle = 35.0f;
    system.shape.radius = 0.2f;
    system.SetMaxParticles(std::max(burst, 256));
    holder.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(
        std::make_shared<engine::Material>("Particles"));
    return engine::Ref<engine::ParticleSystem>(system);
  };
  effect.colorDust = particles("Color dust", {0.9f, 0.8f, 0.3f, 1.0f}, 0.15f, 0.8f, 2.0f, 0.6f, 0);
  effect.woodDust = particles("Wood dust", {0.85f, 0.65f, 0.4f, 1.0f}, 0.15f, 0.8f, 2.0f, 0.6f, 0);
  effect.rodDust = particles("Rod dust", {0.2f, 0.2f, 0.2f, 1.0f}, 0.12f, 0.8f, 2.0f, 0.6f, 0);
  effect.puff = particles("Puff", {1.0f, 1.0f, 1.0f, 0.8f}, 0.8f, 0.6f, 3.0f, 0.0f, 24);
  effect.glow = particles("Glow", {1.0f, 0.9f, 0.5f, 0.6f}, 2.0f, 1.0f, 0.5f, 0.0f, 12);
  effect.confettiCopper =
      particles("Confetti copper", {0.8f, 0.5f, 0.3f, 1.0f}, 0.3f, 2.0f, 12.0f, 1.0f, 80);
  effect.confettiSilver =
      particles("Confetti silver", {0.85f, 0.85f, 0.9f, 1.0f}, 0.3f, 2.0f, 12.0f, 1.0f, 120);
  effect.confettiGold =
      particles("Confetti gold", {1.0f, 0.8f, 0.2f, 1.0f}, 0.3f, 2.0f, 12.0f, 1.0f, 160);
}

// The mystery box: the chest of loose parts stands under the shelf's offer panel, so that
// showing the panel brings the box in and hiding it puts the box back together. The stand
// places the chest in the world (the box itself tweens about local position 0); the glow sits
// on the stand so that it does not spin with the chest.
void BuildMisteryBox(const LoadedContent& content, SetStage& shelf, GameObject& unlock,
                     GameObject& lose) {
  const SceneValues& values = content.definitions.scene;
  GameObject* panel = shelf.unlockMistery.Get();
  GameObject& stand = Object("Mistery stand");
  stand.SetActive(false);
  stand.transform().SetPosition(values.misteryPosition);
  stand.transform().SetParent(panel != nullptr ? &panel->transform() : nullptr, true);
  GameObject& chest = Object("Mistery box", &stand.transform());
  for (const BoxDefinition& part : values.misteryParts) {
    GameObject& piece = Object(part.name.empty() ? "Part" : part.name, &chest.transform());
    piece.transform().SetLocalPosition(part.position);
    const auto mesh = engine::Primitives::Box(glm::vec3(0.0f), part.size * 0.5f);
    piece.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    const auto material = content.templates.materials.find(part.material);
    if (material != content.templates.materials.end()) {
      renderer.SetSharedMaterial(material->second);
    }
    piece.AddComponent<engine::MeshCollider>().SetSharedMesh(mesh);
    auto& body = piece.AddComponent<engine::Rigidbody>();
    body.SetMass(values.misteryPartMass);
    body.SetIsKinematic(true);
  }
  MisteryBox& box = chest.AddComponent<MisteryBox>();
  box.Fill();

  GameObject& glow = Object("Mistery glow", &stand.transform());
  auto& particles = glow.AddComponent<engine::ParticleSystem>();
  particles.main.playOnAwake = false;
  particles.main.looping = true;
  particles.main.duration = 1.0f;
  particles.main.startLifetime = {1.0f, 1.6f};
  particles.main.startSpeed = {0.5f, 1.5f};
  particles.main.startSize = {1.5f, 3.0f};
  particles.main.startColor = {glm::vec4(0.79f, 0.55f, 0.91f, 0.5f),
                               glm::vec4(1.0f, 0.85f, 0.4f, 0.5f)};
  particles.main.simulationSpace = engine::SimulationSpace::World;
  particles.emission.rateOverTime = 12.0f;
  particles.shape.type = engine::ParticleShapeType::Sphere;
  particles.shape.radius = 4.0f;
  particles.SetMaxParticles(64);
  glow.AddComponent<engine::ParticleSystemRenderer>().SetSharedMaterial(
      std::make_shared<engine::Material>("Particles"));
  box.glow = particles;

  // Opening is a rewarded video whose reward is the shelf's. Its lock is the box, so declining
  // waits while the video runs. The layout's offer comes with its press.
  AdButton* offer = unlock.GetComponent<AdButton>();
  engine::Button* decline = lose.GetComponent<engine::Button>();
  offer->control = engine::Ref<engine::Behaviour>(box);
  const engine::Ref<SetStage> owner(shelf);
  offer->onWatch.AddListener([owner] {
    if (SetStage* stage = owner.Get()) {
      stage->UnlockMistery();
    }
  });
  box.unlockButton = *offer;
  box.loseButton = decline;
  shelf.mistery = box;
  stand.SetActive(true);
}

// The screen of layout.json under the controller's object, so that the translation pass reaches
// every text.
class ScreenBuilder {
 public:
  ScreenBuilder(const Content& content, Game& game)
      : layout_(content.layout), palette_(content.palette), game_(game) {}

  // Elements of a stage go on a canvas under the stage's object, drawn below the screen's own.
  void AddStage(std::string_view stage, GameObject& object) {
    stages_[std::string(stage)] = &object;
  }

  // The element that fills a role (the layout check saw that each is filled).
  GameObject& RoleObject(std::string_view role) const { return *roles_.find(role)->second; }

  void Build() {
    GameObject& root = MakeCanvas(game_.gameObject(), 0);
    for (const UiElementDefinition& element : layout_.elements) {
      Transform& parent = !element.parent.empty() ? built_.at(element.parent)->transform()
                          : element.stage.empty() ? root.transform()
                                                  : StageCanvas(element.stage);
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
  GameObject& MakeCanvas(GameObject& owner, int order) {
    GameObject& root = Object("Canvas", &owner.transform());
    root.AddComponent<engine::RectTransform>();
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.scaler.referenceResolution = layout_.canvas;
    canvas.scaler.match = 0.5f;
    canvas.sortingOrder = order;
    return root;
  }

  Transform& StageCanvas(const std::string& stage) {
    GameObject*& canvas = stageCanvases_[stage];
    if (canvas == nullptr) {
      canvas = &MakeCanvas(*stages_.at(stage), -1);
    }
    return canvas->transform();
  }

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
      ButtonFace(object, element);
    } else if (element.kind == "toggle") {
      Toggle(object, element);
    } else if (element.kind == "slider") {
      Slider(object, element);
    } else if (element.kind == "offer") {
      AdOffer(object, element);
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
    if (element.kind == "image" && !element.icon.empty()) {
      image.shape = engine::ImageShape::Icon;
      image.icon = LayoutChecker::IconCodePoint(element.icon);
    } else if (element.cornerRadius > 0.0f) {
      image.shape = engine::ImageShape::RoundedRectangle;
      image.cornerRadius = element.cornerRadius;
    }
    return image;
  }

  // A button's face stands on its bottom shadow; its icon and label are children.
  void ButtonFace(GameObject& object, const UiElementDefinition& element) {
    engine::Image& face = Background(object, element);
    face.shadowOffset = {0.0f, -element.shadow};
    face.shadowColor = element.shadowColor;
    auto& button = object.AddComponent<engine::Button>();
    button.onClick.AddListener(Action(element.action));
    const float height = element.size.y;
    // An icon-only button has no label to lay out.
    GameObject* label =
        element.text.empty() && !element.icon.empty() ? nullptr : &Stretched("Label", object);
    if (!element.icon.empty()) {
      GameObject& glyph = Object("Icon", &object.transform());
      auto& rect = glyph.AddComponent<engine::RectTransform>();
      rect.sizeDelta = glm::vec2(height * kIconShare);
      auto& icon = glyph.AddComponent<engine::Image>();
      icon.shape = engine::ImageShape::Icon;
      icon.icon = LayoutChecker::IconCodePoint(element.icon);
      icon.color = element.textColor;
      icon.raycastTarget = false;
      if (label != nullptr) {
        // The icon leads, the label takes the rest of the face.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
        rect.SetAnchoredPosition({height * 0.6f, 0.0f});
        auto* labelRect = label->GetComponent<engine::RectTransform>();
        labelRect->sizeDelta = {-height * 0.9f, 0.0f};
        labelRect->SetAnchoredPosition({height * 0.45f, 0.0f});
      }
    }
    if (label != nullptr) {
      Label(*label, element, engine::HorizontalAlign::Center);
    }
  }

  glm::vec4 PaletteColor(std::string_view name) const {
    const PaletteColorDefinition* color = palette_.Find(name);
    return color != nullptr ? color->color : glm::vec4(1.0f);
  }

  static engine::Text& Label(GameObject& object, const UiElementDefinition& element,
                             engine::HorizontalAlign align) {
    auto& text = object.AddComponent<engine::Text>();
    text.text = element.text;
    text.fontSize = element.fontSize;
    text.horizontal = align;
    text.vertical = engine::VerticalAlign::Middle;
    text.raycastTarget = false;
    text.color = element.kind == "text" ? element.color : element.textColor;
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
    // A labelled toggle shows its state as a check in a round box at its end; a mark without a
    // label (a phase) shows the check alone, in its own colour.
    const bool labelled = !element.text.empty();
    const auto place = [&](GameObject& mark, float share) {
      auto& rect = mark.AddComponent<engine::RectTransform>();
      if (labelled) {
        rect.anchorMin = rect.anchorMax = {1.0f, 0.5f};
        rect.SetAnchoredPosition({-element.size.y * 0.5f, 0.0f});
      }
      rect.sizeDelta = glm::vec2(element.size.y * share);
    };
    if (labelled) {
      GameObject& box = Object("Box", &object.transform());
      place(box, 0.6f);
      auto& round = box.AddComponent<engine::Image>();
      round.shape = engine::ImageShape::Circle;
      round.color = PaletteColor("paper");
      round.raycastTarget = false;
    }
    GameObject& mark = Object("Check", &object.transform());
    place(mark, labelled ? 0.45f : kIconShare);
    auto& check = mark.AddComponent<engine::Image>();
    check.shape = engine::ImageShape::Icon;
    check.icon = LayoutChecker::IconCodePoint("check");
    check.color = labelled ? PaletteColor("actionDeep") : element.textColor;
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
    } else if (const auto option = kOptions.find(element.role); option != kOptions.end()) {
      toggle.onValueChanged.AddListener([game, call = option->second](bool on) {
        if (Settings* s = SettingsOf(game))
          (s->*call)(on);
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
    GameObject& fill = Object("Fill", &object.transform());
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    fillRect.anchorMin = {0.0f, 0.0f};
    fillRect.anchorMax = {0.0f, 1.0f};
    fillRect.sizeDelta = {0.0f, 0.0f};
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.shape = engine::ImageShape::RoundedRectangle;
    fillImage.cornerRadius = element.size.y * 0.5f;
    fillImage.color = PaletteColor("actionDeep");
    fillImage.raycastTarget = false;
    GameObject& handle = Object("Handle", &object.transform());
    auto& handleRect = handle.AddComponent<engine::RectTransform>();
    handleRect.anchorMin = {0.0f, 0.0f};
    handleRect.anchorMax = {0.0f, 1.0f};
    handleRect.sizeDelta = {element.size.y * 1.6f, element.size.y * 0.6f};
    auto& knob = handle.AddComponent<engine::Image>();
    knob.shape = engine::ImageShape::Circle;
    knob.color = PaletteColor("paper");
    knob.raycastTarget = false;
    slider.fillRect = fillRect;
    slider.handleRect = handleRect;
    if (element.role != "zoomSlider") {
      // The shelf's bars only show a value.
      slider.interactable = false;
      handle.SetActive(false);
      return;
    }
    slider.wholeNumbers = true;
    const engine::Ref<Game> game(&game_);
    slider.onValueChanged.AddListener([game](float value) {
      if (Settings* s = SettingsOf(game)) {
        s->ChangeZoom(value);
      }
    });
  }

  // Buttons reach their receivers through the controller when they are pressed.
  std::function<void()> Action(const std::string& action) const {
    const engine::Ref<Game> game(&game_);
    using Call = std::function<void(Game&)>;
    const auto settings = [](void (Settings::*call)()) -> Call {
      return [call](Game& g) {
        if (Settings* s = g.settings.Get()) {
          (s->*call)();
        }
      };
    };
    const auto shelf = [](void (SetStage::*call)()) -> Call {
      return [call](Game& g) {
        if (SetStage* s = g.setStage.Get()) {
          (s->*call)();
        }
      };
    };
    const auto colours = [](void (PencilStage::*call)()) -> Call {
      return [call](Game& g) {
        if (PencilStage* s = g.pencilStage.Get()) {
          (s->*call)();
        }
      };
    };
    const auto lathe = [](void (CutStage::*call)()) -> Call {
      return [call](Game& g) {
        if (CutStage* s = g.cutStage.Get()) {
          (s->*call)();
        }
      };
    };
    // A call of the panel or dialog that a link of the controller holds.
    const auto linked = []<class T>(engine::Ref<T> Game::*link, void (T::*call)()) -> Call {
      return [link, call](Game& g) {
        if (T* p = (g.*link).Get()) {
          (p->*call)();
        }
      };
    };
    // The confirmation panel is shown and hidden by its buttons; the reset itself is the panel's.
    const auto confirmation = [](bool show) -> Call {
      return [show](Game& g) {
        const Settings* s = g.settings.Get();
        if (engine::GameObject* panel = s != nullptr ? s->resetPanel.Get() : nullptr) {
          if (Effect* feedback = BasicBehaviour::effect.Get()) {
            feedback->Click();
          }
          panel->SetActive(show);
        }
      };
    };
    const auto result = [](void (FinishStage::*call)()) -> Call {
      return [call](Game& g) {
        if (FinishStage* s = g.finishStage.Get()) {
          (s->*call)();
        }
      };
    };
    // The real-name panels' buttons.
    const auto realName = [](void (RealNameCertification::*call)()) -> Call {
      return [call](Game& g) {
        if (RealNameCertification* panels = g.realNameCertification.Get()) {
          (panels->*call)();
        }
      };
    };
    const std::map<std::string_view, Call> calls = {
        {"SettingsShow", [](Game& g) { g.SettingsShow(); }},
        {"SettingsHide", [](Game& g) { g.SettingsHide(); }},
        {"BadgesShow", [](Game& g) { g.BadgesShow(); }},
        {"BadgesHide", [](Game& g) { g.BadgesHide(); }},
        {"ResetShow", confirmation(true)},
        {"ResetHide", confirmation(false)},
        {"ResetProgress", settings(&Settings::ResetProgress)},
        {"OnPrivacyPolicy", settings(&Settings::OnPrivacyPolicy)},
        {"OnServiceAgreement", settings(&Settings::OnServiceAgreement)},
        {"Play", shelf(&SetStage::Play)},
        {"UnlockMistery", shelf(&SetStage::UnlockMistery)},
        {"LoseMistery", shelf(&SetStage::LoseMistery)},
        // The collection badge's presentation ends only by its button.
        {"Take", shelf(&SetStage::Take)},
        {"Select", colours(&PencilStage::Select)},
        {"PencilSet", colours(&PencilStage::Set)},
        {"Unlock", colours(&PencilStage::Unlock)},
        {"Skip", lathe(&CutStage::Skip)},
        {"CutSet", lathe(&CutStage::Set)},
        {"Retry", result(&FinishStage::Retry)},
        {"Finish", result(&FinishStage::Finish)},
        {"RealNameQuit", realName(&RealNameCertification::QuitGame)},
        {"LoginCertification", realName(&RealNameCertification::LoginCertification)},
        // The consent, permission, rate, quit and debug panels.
        {"OnAgree", linked(&Game::privacyPolicy, &PrivacyPolicy::OnAgree)},
        {"OnQuitGame", linked(&Game::privacyPolicy, &PrivacyPolicy::OnQuitGame)},
        {"Agree", linked(&Game::runtimePermissions, &RuntimePermissions::Agree)},
        {"Android", linked(&Game::rate, &Rate::Android)},
        {"Later", linked(&Game::rate, &Rate::Later)},
        {"Quit", linked(&Game::quitGame, &QuitGame::Quit)},
        {"NotGame", linked(&Game::quitGame, &QuitGame::NotGame)},
        {"CheatsShow", linked(&Game::cheats, &Cheats::Show)},
        {"Money", linked(&Game::cheats, &Cheats::Money)},
        {"Pencils", linked(&Game::cheats, &Cheats::Pencils)},
        {"Colors", linked(&Game::cheats, &Cheats::Colors)},
        {"Badges", linked(&Game::cheats, &Cheats::Badges)},
        {"NoAd", linked(&Game::cheats, &Cheats::NoAd)},
        {"YesAd", linked(&Game::cheats, &Cheats::YesAd)},
        {"ResetCerTime", linked(&Game::cheats, &Cheats::ResetCerTime)},
        {"ResetCerDay", linked(&Game::cheats, &Cheats::ResetCerDay)},
        // End of the consent, permission, rate, quit and debug panels.
        {"CloseAd",
         [](Game&) {
           if (Ad* policy = BasicBehaviour::ad()) {
             policy->CloseAd();
           }
         }},
    };
    const auto found = calls.find(action);
    ENGINE_ASSERT(found != calls.end() || action.empty(),
                  "SceneAssembler: a button action the layout check let through");
    if (found == calls.end()) {
      return [] {};
    }
    return [game, call = found->second] {
      if (Game* g = game.Get()) {
        call(*g);
      }
    };
  }

  // Controls reach the panel through the controller when they fire, so the order of the
  // elements in the file does not matter.
  static Settings* SettingsOf(const engine::Ref<Game>& game) {
    const Game* g = game.Get();
    return g != nullptr ? g->settings.Get() : nullptr;
  }

  void Link(const std::string& role, GameObject& object) {
    roles_[role] = &object;
    if (role == "phase") {
      // A phase mark only shows progress.
      auto* mark = object.GetComponent<engine::Toggle>();
      mark->interactable = false;
      phases_.push_back(mark);
    }
    if (role == "wave") {
      // The flash is a ring of light spreading from the target, not a sheet.
      object.GetComponent<engine::Image>()->shape = engine::ImageShape::Circle;
    }
    if (role == "misteryIcon") {
      auto* icon = object.GetComponent<engine::Image>();
      icon->type = engine::ImageType::Filled;
      icon->fillMethod = engine::FillMethod::Vertical;
      icon->SetFillAmount(0.0f);
    }
    if (role == "settingsPanel") {
      game_.settings = object.AddComponent<Settings>();
    }
    if (role == "realNameCertification") {
      game_.realNameCertification = object.AddComponent<RealNameCertification>();
    }
    LinkDialog(role, object);
    LinkBadgeRole(role, object);
    LinkFinish(role, object);
  }

  // The consent, permission, rate and quit dialogs carry their components on their own objects,
  // so that showing one is activating it; the debug panel's component stays on its own part.
  void LinkDialog(const std::string& role, GameObject& object) {
    if (role == "privacyPolicy") {
      game_.privacyPolicy = object.AddComponent<PrivacyPolicy>();
    } else if (role == "runtimePermissions") {
      game_.runtimePermissions = object.AddComponent<RuntimePermissions>();
    } else if (role == "rate") {
      game_.rate = object.AddComponent<Rate>();
    } else if (role == "quitGame") {
      game_.quitGame = object.AddComponent<QuitGame>();
    } else if (role == "consentText") {
      // The text answers a click itself: the dialog opens the link under the pointer.
      auto* text = object.GetComponent<engine::Text>();
      text->raycastTarget = true;
      const engine::Ref<Game> game(&game_);
      object.AddComponent<engine::Button>().onClick.AddListener([game] {
        const Game* g = game.Get();
        if (PrivacyPolicy* dialog = g != nullptr ? g->privacyPolicy.Get() : nullptr) {
          dialog->OnClickText();
        }
      });
    }
  }

  // --- Ad offers and the close-ad button ---
  // An offer is a button that watches a video when pressed, with the video glyph and the
  // spinner in one place at its left edge (one of them shows at a time). Its lock, `control`, is
  // the controller's part the layout names, linked once every part exists (LinkAds); an offer
  // locked by something else leaves it to its owner. Owners add the reward to `onWatch`.
  void AdOffer(GameObject& object, const UiElementDefinition& element) {
    Background(object, element);
    auto& offer = object.AddComponent<AdButton>();
    auto& button = object.AddComponent<engine::Button>();
    const engine::Ref<AdButton> watched(offer);
    button.onClick.AddListener([watched] {
      if (AdButton* found = watched.Get()) {
        found->Watch();
      }
    });
    offer.button = button;
    Label(Stretched("Label", object), element, engine::HorizontalAlign::Center);
    const auto glyph = [&](const char* name, char32_t code) {
      GameObject& holder = Object(name, &object.transform());
      auto& rect = holder.AddComponent<engine::RectTransform>();
      rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
      rect.sizeDelta = glm::vec2(element.size.y * 0.6f);
      rect.SetAnchoredPosition({element.size.y * 0.5f, 0.0f});
      auto& image = holder.AddComponent<engine::Image>();
      image.shape = engine::ImageShape::Icon;
      image.icon = code;
      image.color = element.textColor;
      image.raycastTarget = false;
      return engine::Ref<engine::Image>(image);
    };
    offer.icon = glyph("Icon", U'\uF03D');
    offer.loading = glyph("Loading", U'\uF0E2');
    offers_.emplace_back(offer, element.control);
  }

 public:
  // The close button to the policy, each offer to its lock, and the pencil stage's money offer
  // to its reward.
  void LinkAds(Ad& policy) {
    policy.closeAd =
        engine::Ref<engine::Button>(roles_.at("closeAd")->GetComponent<engine::Button>());
    for (const auto& [offer, control] : offers_) {
      if (control.empty()) {
        continue;  // its owner links its lock itself
      }
      Transform* part = game_.transform().Find(control);
      ENGINE_ASSERT(part != nullptr, "SceneAssembler: an ad offer's control is not a part");
      offer.Get()->control = part->gameObject().GetComponent<engine::Behaviour>();
    }
    const engine::Ref<PencilStage> colours = game_.pencilStage;
    game_.pencilStage.Get()->moneyButton.Get()->onWatch.AddListener([colours] {
      if (PencilStage* stage = colours.Get()) {
        stage->GetMoney();
      }
    });
  }

 private:
  std::vector<std::pair<engine::Ref<AdButton>, std::string>> offers_;
  // --- End of the ad offers ---

  // Where a badge model shows on the screen: framed with a margin (the models are one unit in
  // radius, BadgeBuilder) and seen a little from above and aside, so that it reads as a solid.
  static void BadgeView(GameObject& holder) {
    auto& view = holder.AddComponent<engine::ModelView>();
    view.extent = 1.15f;
    view.angles = {18.0f, -14.0f, 0.0f};
  }

  // The badges panel: its tabs and pages in file order (each page lines up its cells in a row).
  void LinkBadgeRole(const std::string& role, GameObject& object) {
    if (role == "badgeTab") {
      badgeTabs_.emplace_back(object.GetComponent<engine::Button>());
    } else if (role == "badgePage") {
      badgePages_.emplace_back(object.GetComponent<engine::RectTransform>());
      auto& row = object.AddComponent<engine::HorizontalLayoutGroup>();
      row.spacing = 20.0f;
      row.childAlignment = engine::TextAnchor::MiddleCenter;
    }
  }

  void LinkBadges() {
    Badges& badges = *game_.badges.Get();
    const engine::Ref<Badges> panel(badges);
    // The panel shows and hides with the badges' own object, on a canvas drawn below the
    // screen's: the balance and the money flying to and from it stay in view over the panel.
    GameObject& canvas = MakeCanvas(badges.gameObject(), -1);
    roles_.at("badgesPanel")->transform().SetParent(&canvas.transform(), false);
    badges.tabs = badgeTabs_;
    badges.pages = badgePages_;
    for (std::size_t i = 0; i < badgeTabs_.size(); ++i) {
      badgeTabs_[i].Get()->onClick.AddListener([panel, tab = static_cast<int>(i)] {
        if (Badges* b = panel.Get()) {
          b->SetTab(tab);
        }
      });
    }
    GameObject& cell = *roles_.at("badgeCell");
    badges.togglePrefab = engine::Ref<engine::Toggle>(cell.GetComponent<engine::Toggle>());
    // The highlight's check mark sits small in the corner, clear of the price.
    auto* check =
        cell.transform().Find("Check")->gameObject().GetComponent<engine::RectTransform>();
    check->anchorMin = check->anchorMax = {1.0f, 1.0f};
    check->sizeDelta = glm::vec2(36.0f);
    check->SetAnchoredPosition({-28.0f, -28.0f});
    // Holds the badge model of a cell, drawn inside it; a model's radius is one unit.
    GameObject& place = Stretched("Place", cell);
    place.GetComponent<engine::RectTransform>()->sizeDelta = {-60.0f, -60.0f};
    BadgeView(place);
    badges.costPrefab =
        engine::Ref<engine::Text>(roles_.at("badgeCost")->GetComponent<engine::Text>());
    auto* unlock = roles_.at("badgesUnlock")->GetComponent<engine::Button>();
    unlock->onClick.AddListener([panel] {
      if (Badges* b = panel.Get()) {
        b->Unlock();
      }
    });
    badges.unlockButton = engine::Ref<engine::Button>(unlock);
    badges.selection =
        engine::Ref<engine::Image>(roles_.at("badgeSelection")->GetComponent<engine::Image>());
    // The offer pays through the panel.
    auto* offer = roles_.at("badgesMoney")->GetComponent<AdButton>();
    offer->onWatch.AddListener([panel] {
      if (Badges* b = panel.Get()) {
        b->GetMoney();
      }
    });
    badges.moneyButton = engine::Ref<AdButton>(offer);
    GameObject& offerText = *roles_.at("badgesMoneyText");
    offerText.SetTag("Money");
    badges.moneyText = engine::Ref<engine::Text>(offerText.GetComponent<engine::Text>());
    // The HUD icon's first badge: an empty one, replaced by the chosen badge at start-up. Its
    // model draws at the button's left end, the label moved over to make room.
    GameObject& button = *roles_.at("badgesIcon");
    GameObject& holder = Object("Badge holder", &button.transform());
    auto& icon = holder.AddComponent<engine::RectTransform>();
    const float side = button.GetComponent<engine::RectTransform>()->sizeDelta.y * 0.55f;
    constexpr float kMargin = 8.0f;
    icon.anchorMin = icon.anchorMax = {0.0f, 0.5f};
    icon.sizeDelta = glm::vec2(side);
    icon.SetAnchoredPosition({kMargin + side * 0.5f, 0.0f});
    BadgeView(holder);
    if (Transform* label = button.transform().Find("Label")) {
      auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
      rect->sizeDelta.x -= side + kMargin;
      rect->SetAnchoredPosition(rect->anchoredPosition() +
                                glm::vec2((side + kMargin) * 0.5f, 0.0f));
    }
    game_.badgesIcon = Add<Badge>("Badge icon model", &holder.transform());
  }

  // The Finish stage's result screen: stars drawn as the star glyph, the phase icons in their row,
  // and the rewards of the two offers, the stage's Repair and GetFactor.
  void LinkFinish(const std::string& role, GameObject& object) {
    if (role == "star") {
      auto* star = object.GetComponent<engine::Image>();
      star->shape = engine::ImageShape::Icon;
      star->icon = U'\uF005';
      star->raycastTarget = false;
      stars_.push_back(star);
    } else if (role == "finishPhase") {
      phaseIcons_.push_back(object.GetComponent<engine::Image>());
    } else if (role == "phaseLayout") {
      auto& row = object.AddComponent<engine::HorizontalLayoutGroup>();
      row.spacing = 24.0f;
      row.childAlignment = engine::TextAnchor::MiddleCenter;
    } else if (role == "repair" || role == "factor") {
      const engine::Ref<FinishStage> owner = game_.finishStage;
      const bool repairs = role == "repair";
      object.GetComponent<AdButton>()->onWatch.AddListener([owner, repairs] {
        if (FinishStage* s = owner.Get()) {
          repairs ? s->Repair() : s->GetFactor();
        }
      });
    }
  }

  void LinkFinishRoles() {
    const auto component = [this]<class T>(const char* role) {
      return engine::Ref<T>(roles_.at(role)->GetComponent<T>());
    };
    FinishStage& result = *game_.finishStage.Get();
    result.perfectTitle = component.template operator()<engine::Text>("perfectTitle");
    result.title = component.template operator()<engine::Text>("finishTitle");
    result.qualityBar = component.template operator()<engine::Slider>("finishQuality");
    result.layout = component.template operator()<engine::HorizontalLayoutGroup>("phaseLayout");
    result.phases = phaseIcons_;
    result.moneyText = component.template operator()<engine::Text>("finishMoney");
    result.bonusText = component.template operator()<engine::Text>("bonusText");
    result.repair = component.template operator()<AdButton>("repair");
    result.factor = component.template operator()<AdButton>("factor");
    result.factorText = component.template operator()<engine::Text>("factorText");
    result.finish = component.template operator()<engine::Button>("finishButton");
    result.stars = stars_;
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
    settings.largeTextToggle = component.template operator()<engine::Toggle>("largeTextToggle");
    settings.safeBandToggle = component.template operator()<engine::Toggle>("safeBandToggle");
    settings.reducedMotionToggle =
        component.template operator()<engine::Toggle>("reducedMotionToggle");
    settings.resetPanel = roles_.at("resetPanel");
    SetStage& shelf = *game_.setStage.Get();
    shelf.setText = component.template operator()<engine::Text>("setText");
    shelf.title = component.template operator()<engine::Text>("title");
    shelf.complete = component.template operator()<engine::Text>("complete");
    shelf.qualityBar = component.template operator()<engine::Slider>("qualityBar");
    shelf.setsPorgress = component.template operator()<engine::Slider>("setsPorgress");
    shelf.play = component.template operator()<engine::Button>("play");
    shelf.unlockCollection = roles_.at("unlockCollection");
    shelf.unlockMistery = roles_.at("unlockMistery");
    PencilStage& colours = *game_.pencilStage.Get();
    colours.unlockButton = component.template operator()<engine::Button>("unlockButton");
    colours.moneyButton = component.template operator()<AdButton>("moneyButton");
    colours.moneyText = component.template operator()<engine::Text>("offerText");
    // Like the badges panel's offer, the label keeps its amount and takes the currency's sign.
    roles_.at("offerText")->SetTag("Money");
    CutStage& lathe = *game_.cutStage.Get();
    lathe.phases = phases_;
    lathe.wave = component.template operator()<engine::Image>("wave");
    lathe.finger = component.template operator()<engine::RectTransform>("finger");
    LinkFinishRoles();
    // The real-name holder and its two panels.
    RealNameCertification& realName = *game_.realNameCertification.Get();
    realName._loginPanel = roles_.at("loginPanel");
    realName._gotItPanel = roles_.at("gotItPanel");
    game_.privacyPolicy.Get()->_textMsg =
        component.template operator()<engine::Text>("consentText");
    game_.cheats.Get()->buttons = roles_.at("cheatsButtons");
    LinkBadges();
  }

  // The accessibility switches of the settings panel, by their roles.
  inline static const std::map<std::string_view, void (Settings::*)(bool)> kOptions = {
      {"largeTextToggle", &Settings::ToggleLargeText},
      {"safeBandToggle", &Settings::ToggleSafeBand},
      {"reducedMotionToggle", &Settings::ToggleReducedMotion},
  };
  // Icons take this share of their button's height.
  static constexpr float kIconShare = 0.6f;

  const LayoutDefinition& layout_;
  const PaletteDefinition& palette_;
  Game& game_;
  std::map<std::string, GameObject*, std::less<>> built_;
  std::map<std::string, GameObject*, std::less<>> roles_;
  std::map<std::string, GameObject*, std::less<>> stages_;
  std::map<std::string, GameObject*, std::less<>> stageCanvases_;
  std::vector<engine::Ref<engine::Toggle>> phases_;
  std::vector<engine::Ref<engine::Button>> badgeTabs_;
  std::vector<engine::Ref<engine::RectTransform>> badgePages_;
  std::vector<engine::Ref<engine::Image>> stars_;
  std::vector<engine::Ref<engine::Image>> phaseIcons_;
};

}  // namespace

GameScene SceneAssembler::Build(const LoadedContent& loaded,
                                std::optional<engine::SystemLanguage> language) {
  const Content& content = loaded.definitions;
  GameScene scene;
  BuildCamera(content, scene);
  BuildWorkshop(loaded);
  BuildEffects();
  BuildHighlight();

  GameObject& root = Object("Game");
  Game& game = root.AddComponent<Game>();
  scene.game = game;
  const auto part = [&root](const char* name) -> GameObject& {
    return Object(name, &root.transform());
  };
  SetStage& shelf = part("SetStage").AddComponent<SetStage>();
  const SceneValues& values = content.scene;
  shelf.setPosition = values.setPosition;
  shelf.setMove = values.setMove;
  shelf.setDistance = values.setDistance;
  shelf.moveTime = values.setMoveTime;
  shelf.returnTime = values.setReturnTime;
  shelf.swipeDistance = values.swipeDistance;
  shelf.tapDistance = values.tapDistance;
  shelf.pencilsHeight = values.pencilsHeight;
  shelf.pencilsWidth = values.pencilsWidth;
  shelf.deselectDistance = values.deselectDistance;
  shelf.showcaseTime = values.showcaseTime;
  shelf.takeTime = values.takeTime;
  game.setStage = shelf;
  PencilStage& colours = part("PencilStage").AddComponent<PencilStage>();
  colours.pencilPosition = values.pencilStagePosition;
  colours.radius = values.pencilStageRadius;
  colours.pencilsParent = Object("Pencils").transform();
  // The price label template, kept inactive: the carousel copies it under each blank.
  GameObject& labels = Object("Labels");
  labels.SetActive(false);
  GameObject& cost = Object("Cost", &labels.transform());
  cost.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -1.5f));
  colours.costPrefab = cost.AddComponent<engine::WorldText>();
  game.pencilStage = colours;
  CutStage& lathe = part("CutStage").AddComponent<CutStage>();
  lathe.rotate = values.rotate;
  lathe.switchTime = values.switchTime;
  lathe.cutterPosition = values.cutterPosition;
  lathe.pencilPosition = values.pencilPosition;
  lathe.nextArea = values.nextArea;
  game.cutStage = lathe;
  FinishStage& result = part("FinishStage").AddComponent<FinishStage>();
  result.pencilPosition = values.finishPosition;
  result.colors = values.starColors;
  game.finishStage = result;
  game.cheats = part("Cheats").AddComponent<Cheats>();
  Badges& badges = part("Badges").AddComponent<Badges>();
  badges.thresholds = content.scene.thresholds;
  game.badges = badges;
  // The anti-addiction flow on a root object of its own, which outlives a change of scene; its
  // panels come with the screen (the "realNameCertification" role).
  Object("AuthenticatedManager").AddComponent<AuthenticatedManager>().game = game;
  Ad& policy = part("Ad").AddComponent<Ad>();
  policy.interstitialLevel1 = values.interstitialLevel1;
  policy.interstitialDelay = values.interstitialDelay;
  for (const SetTemplate& set : loaded.templates.sets) {
    game.sets1.push_back(set.set);
  }
  // Every shaving the lathe throws is a copy of this one.
  game.spiralPrefab = ShavingTemplate::Build();

  Accessibility::ApplyToUi();
  ScreenBuilder screen(content, game);
  screen.AddStage("set", shelf.gameObject());
  screen.AddStage("pencil", game.pencilStage.Get()->gameObject());
  screen.AddStage("cut", game.cutStage.Get()->gameObject());
  screen.AddStage("finish", game.finishStage.Get()->gameObject());
  screen.Build();
  BuildMisteryBox(loaded, shelf, screen.RoleObject("misteryUnlock"),
                  screen.RoleObject("misteryLose"));
  game.rate.Get()->levels = values.rateLevels;
  screen.LinkAds(policy);
  ContentBuilder::CreateColors(content, loaded.templates, colours);
  // The badges panel's groups and materials, and its pages built from them.
  BadgeBuilder::Build(content, loaded.templates, badges);
  badges.Fill();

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
