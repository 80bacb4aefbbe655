/*
 * Goes through the layout's elements once, in order, checking their colours against the palette
 * and the contrast of their texts. On the way it records the opaque colour each element leaves
 * behind it, which its children look up as their background. A parent therefore has to stand
 * before its children in the layout; an element whose parent is not yet recorded is judged against
 * the room's background.
 */
#include "content-tools/PaletteCheck.h"

#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "content-tools/ColourVision.h"

namespace {

bool SameColour(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 gap = glm::abs(a - b);
  // Less than half a step of an 8-bit channel, so small float differences still match while
  // neighbouring byte values, a full step apart, do not.
  return gap.x < 0.5f / 255.0f && gap.y < 0.5f / 255.0f && gap.z < 0.5f / 255.0f;
}

glm::vec3 Over(glm::vec4 top, glm::vec3 below) {
  // Ordinary alpha blending onto an opaque colour: white at opacity 0.25 over black gives 0.25 in
  // each channel.
  return glm::vec3(top) * top.w + below * (1.0f - top.w);
}

std::string Hex(glm::vec3 colour) {
  // Rounds instead of cutting off: 0.5 is 127.5, written as 80.
  const auto byte = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", byte(colour.x), byte(colour.y), byte(colour.z));
}

}  // namespace

std::vector<ContentProblem> PaletteCheck::Check(const Content& content) {
  std::vector<ContentProblem> problems;
  const LayoutDefinition& layout = content.layout;
  const auto add = [&](const UiElementDefinition& element, std::string rule) {
    problems.push_back({layout.file, "element " + element.name, std::move(rule)});
  };
  const auto inPalette = [&](const UiElementDefinition& element, const char* field,
                             glm::vec4 colour) {
    // A fully transparent colour is not seen, so it need not be in the palette.
    if (colour.w <= 0.0f) {
      return;
    }
    for (const PaletteColorDefinition& entry : content.palette.colors) {
      if (SameColour(glm::vec3(entry.color), glm::vec3(colour))) {
        return;
      }
    }
    add(element,
        fmt::format("\"{}\" {} is not a colour of the palette", field, Hex(glm::vec3(colour))));
  };

  // What each element shows behind a text drawn on it: its own colour over its parent's, down to
  // the room behind the screen.
  std::map<std::string, glm::vec3, std::less<>> behind;
  const glm::vec3 room(content.environment.background);
  for (const UiElementDefinition& element : layout.elements) {
    const auto parent = behind.find(element.parent);
    const glm::vec3 under = parent != behind.end() ? parent->second : room;
    // A text's colour is its glyphs'; it leaves what lies behind it as it was.
    const glm::vec3 own = element.kind == "text" ? under : Over(element.color, under);
    behind[element.name] = own;

    inPalette(element, "color", element.color);
    // Only a button or toggle with a text or an icon has a label, so textColor is not judged
    // elsewhere.
    const bool label = (element.kind == "button" || element.kind == "toggle") &&
                       (!element.text.empty() || !element.icon.empty());
    if (label) {
      inPalette(element, "textColor", element.textColor);
    }
    if (element.shadow > 0.0f) {
      inPalette(element, "shadowColor", element.shadowColor);
    }
    if (element.kind != "text" && !label) {
      continue;
    }
    // A text element lies on its parent; a label on its own button.
    const glm::vec4 ink = element.kind == "text" ? element.color : element.textColor;
    const glm::vec3 ground = element.kind == "text" ? under : own;
    // Translucent ink is blended with its ground first, since Contrast takes opaque colours.
    const float contrast = ColourVision::Contrast(Over(ink, ground), ground);
    // A size of 64 already counts as large and needs 3.0; 63 needs 4.5.
    const bool large = element.fontSize >= kLargeText;
    const float least = large ? kLargeContrast : kBodyContrast;
    if (contrast < least) {
      add(element, fmt::format("its text {} on {} has a contrast of {:.2f}, at least {:.1f} "
                               "needed for {} text",
                               Hex(Over(ink, ground)), Hex(ground), contrast, least,
                               large ? "large" : "body"));
    }
  }
  return problems;
}
