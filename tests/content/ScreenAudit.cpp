/*
 * Reads the drawn UI back as a flat list of visible graphics and checks it for layout faults.
 * ShownGraphics gathers the list, giving each graphic its bounding box, the layer it is drawn over
 * and the control it belongs to. Problems then tests the canvas size, each text and box by itself,
 * and finally pairs of boxes that share a layer. Boxes are in canvas units while the screen size
 * and the insets come in pixels, so the canvas scale factor converts between them. Nothing is laid
 * out here, so the scene must have been drawn at the wanted size beforehand.
 */
#include "ScreenAudit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/vec4.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// Half a unit either way is rounding; beyond it a rectangle really sticks out.
constexpr float kSlack = 0.5f;

// One visible graphic with what the checks need to know about it. The pointers are borrowed from
// the scene, so a list of these must not outlive a change to the scene's objects.
struct Shown {
  const engine::Graphic* graphic;
  const engine::Canvas* canvas;
  engine::Rect box;                  // canvas units, axis-aligned around the placed rectangle
  const engine::Transform* layer;    // the backdrop it is drawn over, or null: the scene
  const engine::Transform* control;  // the control (or itself) its parts belong to
  bool backdrop;
};

// Starts from an inverted box, so the first corner sets both ends. All four corners are placed
// because a turned rectangle's extremes may lie at any of them: 100 × 20 turned by 90 degrees
// gives a box of 20 × 100.
engine::Rect CanvasBox(const engine::UiFrame& frame) {
  engine::Rect box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
  const engine::Rect& r = frame.rect;
  for (glm::vec2 corner :
       {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
    const glm::vec4 placed = frame.toCanvas * glm::vec4(corner, 0.0f, 1.0f);
    box.min = glm::min(box.min, glm::vec2(placed));
    box.max = glm::max(box.max, glm::vec2(placed));
  }
  return box;
}

// Names an object by its parents, as in "Panel/Row/Label". The walk up stops below a parent called
// "Canvas", or at the root if there is none.
std::string Path(const engine::Transform& transform) {
  std::string path = transform.gameObject().name();
  for (const engine::Transform* t = transform.parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject().name() == "Canvas") {
      break;
    }
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

// An active graphic can still draw nothing: when it is almost transparent, when its text has no
// visible characters, or when it is a filled image at zero fill. Such graphics would otherwise be
// reported as overlapping things the player does see.
bool Visible(const engine::Graphic& graphic) {
  if (!graphic.isActiveAndEnabled() || graphic.drawColor().w < 0.02f) {
    return false;
  }
  if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
    return !text->layout().visibleText().empty();
  }
  const auto* image = dynamic_cast<const engine::Image*>(&graphic);
  return image == nullptr || image->type != engine::ImageType::Filled || image->fillAmount() > 0.0f;
}

// The walk starts at the object itself, so an object counts as its own ancestor.
bool IsAncestor(const engine::Transform& ancestor, const engine::Transform& of) {
  for (const engine::Transform* t = &of; t != nullptr; t = t->parent()) {
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

// Works in two passes, since a graphic's layer depends on which others are backdrops, and that is
// known once the whole list has been gathered.
std::vector<Shown> ShownGraphics(std::span<const std::string_view> floating) {
  std::vector<Shown> shown;
  for (engine::Graphic* graphic : engine::FindObjectsOfType<engine::Graphic>()) {
    const engine::Canvas* canvas = engine::Canvas::RootOf(graphic->transform());
    if (canvas == nullptr || !Visible(*graphic)) {
      continue;
    }
    engine::UiFrame frame = graphic->frame();
    if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
      // A text takes the room of its glyphs, not of its whole box.
      const engine::Rect& block = text->layout().block();
      // The text block is measured from the box's lower corner: with the box at (100, 200) and a
      // block starting at (10, 5), the glyphs start at (110, 205).
      frame.rect = {frame.rect.min + block.min, frame.rect.min + block.max};
    }
    Shown item{graphic, canvas, CanvasBox(frame), nullptr, &graphic->transform(), false};
    const glm::vec2 size = canvas->size();
    // Only an image that reaches all four canvas edges, give or take the slack, counts as a
    // backdrop; a large text never does.
    item.backdrop = dynamic_cast<const engine::Image*>(graphic) != nullptr &&
                    item.box.min.x <= kSlack && item.box.min.y <= kSlack &&
                    item.box.max.x >= size.x - kSlack && item.box.max.y >= size.y - kSlack;
    shown.push_back(item);
  }
  for (Shown& item : shown) {
    // The nearest match going up wins, and the walk includes the graphic itself, so a backdrop is
    // its own layer and a panel inside it belongs to that layer. With no match the layer stays
    // null.
    for (const engine::Transform* t = &item.graphic->transform(); t != nullptr; t = t->parent()) {
      const bool isBackdrop = std::any_of(shown.begin(), shown.end(), [&](const Shown& other) {
        return other.backdrop && &other.graphic->transform() == t;
      });
      const bool floats =
          std::find(floating.begin(), floating.end(), t->gameObject().name()) != floating.end();
      if (isBackdrop || floats) {
        item.layer = t;
        break;
      }
    }
    // A button's label and icon get the button as their control, so they may lie on each other. A
    // graphic outside any selectable keeps its own transform and is compared with everything in
    // its layer.
    for (const engine::Transform* t = &item.graphic->transform(); t != nullptr; t = t->parent()) {
      if (t->GetComponent<engine::Selectable>() != nullptr) {
        item.control = t;
        break;
      }
    }
  }
  return shown;
}

bool Alphabetic(char32_t c) {
  // Latin and Cyrillic letters; Chinese may break between any two characters.
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F) ||
         (c >= 0x400 && c <= 0x4FF);
}

// The first line that ends inside a word (a letter on both sides of the break), or -1.
int BrokenWord(const engine::TextLayout& layout) {
  for (int line = 0; line + 1 < layout.lineCount(); ++line) {
    const std::u32string_view end = layout.LineText(line);
    const std::u32string_view next = layout.LineText(line + 1);
    // "wonder" followed by "ful" is a broken word; a line ending in a hyphen is not, as the hyphen
    // is no letter.
    if (!end.empty() && !next.empty() && Alphabetic(end.back()) && Alphabetic(next.front())) {
      return line;
    }
  }
  return -1;
}

}  // namespace

std::vector<std::string> ScreenAudit::Problems(glm::vec2 screenSize, SafeArea safeArea,
                                               std::span<const std::string_view> floating) {
  std::vector<std::string> problems;
  const std::vector<Shown> shown = ShownGraphics(floating);
  for (const Shown& item : shown) {
    // A canvas laid out for another screen draws everything in the wrong place.
    const glm::vec2 covered = item.canvas->size() * item.canvas->scaleFactor();
    // A difference of up to one pixel on either axis is accepted as rounding of the scale factor.
    if (glm::any(glm::greaterThan(glm::abs(covered - screenSize), glm::vec2(1.0f)))) {
      problems.push_back(fmt::format(
          "{}: its canvas covers {:.0f} × {:.0f} pixels of a {:.0f} × "
          "{:.0f} screen",
          Path(item.graphic->transform()), covered.x, covered.y, screenSize.x, screenSize.y));
      // One wrong canvas explains the misplacement of everything on it, so a single line is
      // enough.
      break;
    }
  }
  for (const Shown& item : shown) {
    const std::string name = Path(item.graphic->transform());
    if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
      const engine::Rect& block = text->layout().block();
      const glm::vec2 box = item.graphic->frame().rect.size();
      // The block is relative to its box, so it is held against zero and the box's size, wherever
      // the box stands on the screen.
      if (block.min.x < -kSlack || block.min.y < -kSlack || block.max.x > box.x + kSlack ||
          block.max.y > box.y + kSlack) {
        problems.push_back(
            fmt::format("{}: the text \"{}\" needs {:.0f} × {:.0f}, its box is "
                        "{:.0f} × {:.0f}",
                        name, text->text, block.size().x, block.size().y, box.x, box.y));
      }
      if (const int line = BrokenWord(text->layout()); line >= 0) {
        problems.push_back(fmt::format("{}: the text \"{}\" breaks a word after line {}", name,
                                       text->text, line + 1));
      }
    }
    // Backdrops are meant to run under the notch and the home bar.
    if (item.backdrop) {
      continue;
    }
    const float scale = item.canvas->scaleFactor();
    const glm::vec2 size = item.canvas->size();
    // Insets are turned from pixels into canvas units, with y growing upwards: a 60 pixel notch at
    // scale 2 takes 30 units off the top.
    const engine::Rect safe{{0.0f, safeArea.bottom / scale},
                            {size.x, size.y - safeArea.top / scale}};
    if (item.box.min.x < safe.min.x - kSlack || item.box.min.y < safe.min.y - kSlack ||
        item.box.max.x > safe.max.x + kSlack || item.box.max.y > safe.max.y + kSlack) {
      problems.push_back(fmt::format(
          "{}: ({:.0f}, {:.0f}) … ({:.0f}, {:.0f}) leaves the safe area ({:.0f}, {:.0f}) … "
          "({:.0f}, {:.0f})",
          name, item.box.min.x, item.box.min.y, item.box.max.x, item.box.max.y, safe.min.x,
          safe.min.y, safe.max.x, safe.max.y));
    }
  }
  for (std::size_t a = 0; a < shown.size(); ++a) {
    for (std::size_t b = a + 1; b < shown.size(); ++b) {
      const Shown& first = shown[a];
      const Shown& second = shown[b];
      // Left out are pairs that may overlap by design: anything with a backdrop, different layers,
      // parts of one control, and a graphic with its own descendant.
      if (first.backdrop || second.backdrop || first.layer != second.layer ||
          first.control == second.control ||
          IsAncestor(first.graphic->transform(), second.graphic->transform()) ||
          IsAncestor(second.graphic->transform(), first.graphic->transform())) {
        continue;
      }
      const glm::vec2 low = glm::max(first.box.min, second.box.min);
      const glm::vec2 high = glm::min(first.box.max, second.box.max);
      // Spans of 0 to 100 and 90 to 150 overlap by 10; for boxes that lie apart the difference is
      // negative. Both axes must exceed the slack, so boxes that merely touch pass.
      if (high.x - low.x > kSlack && high.y - low.y > kSlack) {
        problems.push_back(
            fmt::format("{} and {} overlap by {:.0f} × {:.0f}", Path(first.graphic->transform()),
                        Path(second.graphic->transform()), high.x - low.x, high.y - low.y));
      }
    }
  }
  return problems;
}

// No floating names are needed, because layers don't affect the sum.
float ScreenAudit::TextArea() {
  float area = 0.0f;
  for (const Shown& item : ShownGraphics({})) {
    if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
      area += text->layout().size().x * text->layout().size().y;
    }
  }
  return area;
}
