/*
 * Rebuilds a back-to-front list of placed graphics on demand and serves pointer routing, raycasts
 * and drawing from it. ProcessInput, Raycast and Draw each run Pass first, which clears the list
 * and walks the registered root canvases through Visit, so none of them relies on placement from
 * an earlier call. Hit tests read the list from its end, drawing reads it from its start. The
 * list, the held control, the font, the atlas and the settings share one State, which canvases and
 * world texts join through Add and leave through Remove.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/GlyphTextures.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WorldText.h"

namespace engine {

namespace {

struct Entry {
  Graphic* graphic;
  int sortingOrder;
};

// Pointers in these lists are valid only within the call that filled them, except the canvas and
// world-text lists, which their components keep up to date from OnEnable and OnDisable.
struct State {
  std::vector<Canvas*> canvases;  // enabling order
  // Refilled by Pass in rising sortingOrder; kept here so its capacity is reused.
  std::vector<Canvas*> ordered;
  std::vector<WorldText*> worldTexts;
  std::vector<Entry> entries;  // back to front
  std::vector<UiVertex> scratch;
  // Fingers flagged as over the UI by the last update, remembered so that one lifted since then
  // still gets its flag cleared.
  std::vector<int> fingersOver;
  std::shared_ptr<Font> font;
  GlyphAtlas atlas;
  GlyphTextures glyphs;
  Ref<Selectable> pressed;
  // Canvas scale taken at the press. Drag positions are divided by it, so they stay in the units
  // the press was reported in.
  float pressedScale = 1.0f;
  glm::vec2 lastPointer{0.0f};
  float textScale = 1.0f;
  bool reducedMotion = false;
};

State& state() {
  static State instance;
  return instance;
}

Graphic* HitAt(glm::vec2 screenPoint) {
  const State& s = state();
  for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it) {
    Graphic* graphic = it->graphic;
    // Frames are in canvas units and the point is in pixels, hence the division: at scale 2 the
    // pixel (300, 80) is tested as (150, 40).
    if (graphic->raycastTarget && graphic->frame().Contains(screenPoint / graphic->canvasScale())) {
      return graphic;
    }
  }
  return nullptr;
}

// The nearest enabled control on the hit object or above it.
Selectable* HandlerOf(const Graphic* hit) {
  if (hit == nullptr) {
    return nullptr;
  }
  // A disabled control is passed over, but an enabled one that is not interactable still ends the
  // climb, so a press on it does not fall through to a control further up.
  for (const Transform* t = &hit->transform(); t != nullptr; t = t->parent()) {
    if (Selectable* control = t->GetComponent<Selectable>();
        control != nullptr && control->isActiveAndEnabled()) {
      return control;
    }
  }
  return nullptr;
}

void UpdatePointersOver(glm::vec2 mouse, const Graphic* mouseHit) {
  State& s = state();
  EventSystem::SetPointerOverUI(-1, mouseHit != nullptr);
  for (const int finger : s.fingersOver) {
    EventSystem::SetPointerOverUI(finger, false);
  }
  s.fingersOver.clear();
  for (const Touch& touch : Input::touches()) {
    // A touch at the mouse position reuses the mouse's hit, which saves a second walk over the
    // list.
    const bool over =
        touch.position == mouse ? mouseHit != nullptr : HitAt(touch.position) != nullptr;
    if (over) {
      EventSystem::SetPointerOverUI(touch.fingerId, true);
      s.fingersOver.push_back(touch.fingerId);
    }
  }
}

}  // namespace

void UiSystem::Visit(const GameObject& object, const UiFrame& frame, float scale, int sortingOrder,
                     const glm::mat4* squeeze) {
  State& s = state();
  // A pressed control shrinks what it draws, and what its children draw, about its centre; the
  // frames (and so the hit test) stay as placed.
  glm::mat4 pressSqueeze;
  // Component 0 is the object's Transform, which plays no part here.
  for (std::size_t i = 1; i < object.componentCount(); ++i) {
    // Controls get a loop of their own ahead of the graphics, so the squeeze is settled before any
    // graphic of this object is recorded, whatever the component order.
    if (auto* selectable = ComponentCast<Selectable>(&object.GetComponentAt(i))) {
      selectable->FollowPress();
      selectable->Refresh();
      if (const float k = selectable->pressScale(); k != 1.0f) {
        const glm::vec4 centre = frame.toCanvas * glm::vec4(frame.rect.center(), 0.0f, 1.0f);
        pressSqueeze = glm::mat4(1.0f);
        pressSqueeze[0][0] = k;
        pressSqueeze[1][1] = k;
        // Scaling by k about a centre c maps p to k * p + c * (1 - k). With k = 0.9 and c.x = 200
        // the shift is 20: x = 200 stays at 200 and x = 100 moves to 110.
        pressSqueeze[3] = glm::vec4(glm::vec2(centre) * (1.0f - k), 0.0f, 1.0f);
        if (squeeze != nullptr) {
          // The squeeze from above goes on the left, so it acts on the already shrunk result and
          // nested presses combine.
          pressSqueeze = *squeeze * pressSqueeze;
        }
        // Points at a local of this call, which outlives the child visits below; the pointer must
        // not be kept beyond them.
        squeeze = &pressSqueeze;
      }
    }
  }
  for (std::size_t i = 1; i < object.componentCount(); ++i) {
    Component& component = object.GetComponentAt(i);
    if (auto* graphic = ComponentCast<Graphic>(&component); graphic != nullptr) {
      if (graphic->isActiveAndEnabled()) {
        graphic->frame_ = frame;
        graphic->canvasScale_ = scale;
        graphic->squeezed_ = squeeze != nullptr;
        if (squeeze != nullptr) {
          graphic->squeezedToCanvas_ = *squeeze * frame.toCanvas;
        }
        // Added before the children are visited, so children come later in the list: drawn above
        // this graphic and hit before it.
        s.entries.push_back({graphic, sortingOrder});
      }
    } else if (auto* group = ComponentCast<HorizontalLayoutGroup>(&component);
               group != nullptr && group->isActiveAndEnabled()) {
      // Runs before the child loop, so whatever the group changes on the children is in effect
      // when they are placed.
      group->Arrange(frame.rect);
    }
  }
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    const Transform& child = t.GetChild(i);
    if (child.gameObject().activeInHierarchy()) {
      Visit(child.gameObject(), RectTransform::Place(frame, child), scale, sortingOrder, squeeze);
    }
  }
}

void UiSystem::Pass() {
  State& s = state();
  // Sorts a copy so that the enabling order survives to break ties: sorting orders 1, 0, 1 come
  // out as second, first, third.
  s.ordered.assign(s.canvases.begin(), s.canvases.end());
  // Insertion sort: stable, and free of the buffer a library stable sort may allocate.
  for (std::size_t i = 1; i < s.ordered.size(); ++i) {
    for (std::size_t j = i; j > 0 && s.ordered[j - 1]->sortingOrder > s.ordered[j]->sortingOrder;
         --j) {
      std::swap(s.ordered[j - 1], s.ordered[j]);
    }
  }
  s.entries.clear();
  for (Canvas* canvas : s.ordered) {
    // A nested canvas is reached through its root's walk; starting from it as well would list its
    // graphics twice.
    if (canvas->isRootCanvas()) {
      Visit(canvas->gameObject(), canvas->rootFrame(), canvas->scaleFactor(), canvas->sortingOrder,
            nullptr);
    }
  }
}

void UiSystem::ProcessInput() {
  State& s = state();
  Pass();
  const glm::vec3 mouse3 = Input::mousePosition();
  const glm::vec2 mouse{mouse3.x, mouse3.y};
  Graphic* hit = HitAt(mouse);
  UpdatePointersOver(mouse, hit);

  if (Input::GetMouseButtonDown(0)) {
    Selectable* handler = HandlerOf(hit);
    const bool interactable = handler != nullptr && handler->IsInteractable();
    // Reported even when the control is not interactable, and as null when the press hit no
    // control, so the EventSystem hears of every press.
    EventSystem::PointerDown(handler != nullptr ? &handler->gameObject() : nullptr, interactable);
    s.pressed = interactable ? handler : nullptr;
    if (interactable) {
      // An interactable handler was found by climbing from hit, so hit cannot be null here.
      s.pressedScale = hit->canvasScale();
      s.lastPointer = mouse;
      handler->OnPointerDown(mouse / s.pressedScale);
      handler->FollowPress();
      handler->Refresh();
    }
  } else if (Input::GetMouseButton(0)) {
    Selectable* held = s.pressed.Get();
    // A held control that stops being interactable gets no drags, and neither does a pointer that
    // has not moved since the last report.
    if (held != nullptr && held->IsInteractable() && mouse != s.lastPointer) {
      s.lastPointer = mouse;
      held->OnDrag(mouse / s.pressedScale);
    }
  }
  // A separate test rather than another else branch, so a press and release within one frame are
  // both handled and still make a click.
  if (Input::GetMouseButtonUp(0)) {
    Selectable* held = s.pressed.Get();
    // Let go before the handlers run, so pressed() is already null for whatever the click sets
    // off.
    s.pressed = nullptr;
    if (held != nullptr && held->IsInteractable()) {
      // Called for a release elsewhere too, with false, so the control learns that the press ended
      // without taking it as a click.
      held->OnPointerUp(HandlerOf(hit) == held);
      held->FollowPress();
      held->Refresh();
    }
  }
}

void UiSystem::Draw(Renderer& renderer) {
  State& s = state();
  Pass();
  // Every graphic and world text is prepared before Sync, so glyphs added to the atlas on the way
  // have reached the textures by the time the submit loops draw.
  for (const Entry& entry : s.entries) {
    entry.graphic->Prepare(entry.graphic->canvasScale());
  }
  for (WorldText* text : s.worldTexts) {
    text->Prepare();
  }
  s.glyphs.Sync(s.atlas);

  UiDrawContext context;
  context.renderer = &renderer;
  context.glyphs = &s.glyphs;
  context.scratch = &s.scratch;
  for (const Entry& entry : s.entries) {
    const float scale = entry.graphic->canvasScale();
    context.canvasToPixels = glm::scale(glm::mat4(1.0f), {scale, scale, 1.0f});
    context.sortingOrder = entry.sortingOrder;
    entry.graphic->Submit(context);
  }
  for (const WorldText* text : s.worldTexts) {
    text->Submit(renderer, s.glyphs);
  }
}

void UiSystem::SetFont(std::shared_ptr<Font> font) {
  state().font = std::move(font);
}

Font& UiSystem::font() {
  State& s = state();
  // Looked up on the first call that finds no font set; passing null to SetFont brings the lookup
  // back.
  if (!s.font) {
    s.font = Font::FindSystem();
  }
  return *s.font;
}

void UiSystem::SetTextScale(float scale) {
  state().textScale = scale;
}

float UiSystem::textScale() {
  return state().textScale;
}

void UiSystem::SetReducedMotion(bool on) {
  state().reducedMotion = on;
}

bool UiSystem::reducedMotion() {
  return state().reducedMotion;
}

GlyphAtlas& UiSystem::atlas() {
  return state().atlas;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
  // Costs a full placement pass per call, and replaces the shared list.
  Pass();
  return HitAt(screenPoint);
}

Selectable* UiSystem::pressed() {
  return state().pressed.Get();
}

void UiSystem::Add(Canvas* canvas) {
  state().canvases.push_back(canvas);
}

void UiSystem::Remove(Canvas* canvas) {
  auto& list = state().canvases;
  list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}

void UiSystem::Add(WorldText* text) {
  state().worldTexts.push_back(text);
}

void UiSystem::Remove(WorldText* text) {
  auto& list = state().worldTexts;
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
}

}  // namespace engine
