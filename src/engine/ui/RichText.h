#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A UTF-8 text decoded into code points with its markup taken out. Understood tags:
//   <link=ID> … </link>   the characters belong to link ID (ID may be quoted; it ends at '>')
//   <color=#RRGGBB> or <color=#RRGGBBAA> … </color>
//   <b> </b> <i> </i>     accepted and dropped (the faces carry no bold or italic variants)
// Anything else that looks like a tag stays visible, so a stray '<' in a translation shows.
// Ill-formed UTF-8 decodes to U+FFFD, one per maximal ill-formed subsequence. Every buffer
// keeps its capacity, so parsing the same text again allocates nothing.
class RichText {
 public:
  static constexpr std::int16_t kNone = -1;

  // The markup that applies to one visible character; indices into links() and colors().
  struct Style {
    std::int16_t link = kNone;
    std::int16_t color = kNone;
  };

  // `markup` false takes every character literally.
  void Parse(std::string_view utf8, bool markup = true);

  const std::u32string& text() const { return text_; }
  // Parallel to text().
  const std::vector<Style>& styles() const { return styles_; }
  int linkCount() const { return static_cast<int>(links_.size()); }
  std::string_view linkId(int link) const;
  const std::vector<glm::vec4>& colors() const { return colors_; }

 private:
  struct LinkId {
    std::size_t begin;
    std::size_t length;
  };

  // Reads the tag starting at utf8[offset] == '<'; returns false (leaving everything as it was)
  // when it is not one this class understands.
  bool ReadTag(std::string_view utf8, std::size_t& offset);
  void Append(char32_t codePoint);

  std::u32string text_;
  std::vector<Style> styles_;
  std::string ids_;
  std::vector<LinkId> links_;
  std::vector<glm::vec4> colors_;
  // Open tags, innermost last; closing a tag restores the one outside it.
  std::vector<std::int16_t> openLinks_;
  std::vector<std::int16_t> openColors_;
};

}  // namespace engine
