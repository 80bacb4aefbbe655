/*
 * Decodes UTF-8 into code points and gives each one the link and colour open at that point. Parse
 * clears the previous result, then offers each '<' to ReadTag, which either consumes a whole tag
 * and updates the stacks of open links and colours, or declines and leaves the character to Append
 * as text. Append copies the tops of both stacks into styles_, which keeps it the same length as
 * text_.
 */
#include "engine/ui/RichText.h"

#include "engine/core/Assert.h"
#include "engine/core/Utf8.h"

#include <optional>

namespace engine {

namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<glm::vec4> ParseColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    return std::nullopt;
  }
  glm::vec4 color{1.0f};
  // Each channel takes two digits after the '#': "#FF8000" fills three channels with 1, 128 / 255
  // and 0, and alpha keeps its initial 1. Nine characters allow a fourth pass for alpha.
  for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
    const auto high = HexDigit(text[channel * 2 + 1]);
    const auto low = HexDigit(text[channel * 2 + 2]);
    if (!high || !low) {
      return std::nullopt;
    }
    color[static_cast<int>(channel)] = static_cast<float>(*high * 16 + *low) / 255.0f;
  }
  return color;
}

std::string_view Unquoted(std::string_view text) {
  // Quotes go only as a matching pair; the length check stops a lone quote from counting as both
  // ends.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

void RichText::Parse(std::string_view utf8, bool markup) {
  text_.clear();
  styles_.clear();
  ids_.clear();
  links_.clear();
  colors_.clear();
  openLinks_.clear();
  openColors_.clear();
  std::size_t offset = 0;
  while (offset < utf8.size()) {
    // On success ReadTag has already moved offset past the '>', so the loop resumes there.
    if (markup && utf8[offset] == '<' && ReadTag(utf8, offset)) {
      continue;
    }
    Append(Utf8::Next(utf8, offset));
  }
}

void RichText::Append(char32_t codePoint) {
  text_.push_back(codePoint);
  styles_.push_back({openLinks_.empty() ? kNone : openLinks_.back(),
                     openColors_.empty() ? kNone : openColors_.back()});
}

bool RichText::ReadTag(std::string_view utf8, std::size_t& offset) {
  const std::size_t close = utf8.find('>', offset + 1);
  if (close == std::string_view::npos) {
    return false;
  }
  const std::string_view tag = utf8.substr(offset + 1, close - offset - 1);
  constexpr std::string_view kLink = "link=";
  constexpr std::string_view kColor = "color=";
  if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
    // Accepted so that styled translations show their words, not their tags.
  } else if (tag.starts_with(kLink)) {
    const std::string_view id = Unquoted(tag.substr(kLink.size()));
    // The index is taken before the push, so it names the entry added on the next line.
    openLinks_.push_back(static_cast<std::int16_t>(links_.size()));
    // Stored as a position and length because appending to ids_ can reallocate it, which would
    // leave views into it dangling.
    links_.push_back({ids_.size(), id.size()});
    ids_.append(id);
  } else if (tag == "/link") {
    // A closing tag with nothing open is still consumed, so it does not show.
    if (!openLinks_.empty()) {
      openLinks_.pop_back();
    }
  } else if (tag.starts_with(kColor)) {
    const auto color = ParseColor(Unquoted(tag.substr(kColor.size())));
    // Rejected before anything is pushed, so "<color=red>" stays visible as typed.
    if (!color) {
      return false;
    }
    openColors_.push_back(static_cast<std::int16_t>(colors_.size()));
    colors_.push_back(*color);
  } else if (tag == "/color") {
    if (!openColors_.empty()) {
      openColors_.pop_back();
    }
  } else {
    return false;
  }
  offset = close + 1;
  return true;
}

std::string_view RichText::linkId(int link) const {
  ENGINE_ASSERT(link >= 0 && link < linkCount(), "RichText::linkId: link index out of range");
  const LinkId& id = links_[link];
  return std::string_view(ids_).substr(id.begin, id.length);
}

}  // namespace engine
