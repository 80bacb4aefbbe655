#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/ContentDefinitions.h"

// The closed range a number (every component of a vector, every entry of a list) may take. The
// defaults hold any world coordinate the scene can use while keeping every product the builder
// forms far inside a float.
struct FieldRange {
  double least = -10000.0;
  double most = 10000.0;
};

// A nested object of the file whose fields are members of the same definition (the stages of
// scene.json, the ground of environment.json); its entry names messages about it.
template <class D>
struct FieldGroup;

// Where a field's value lives in its definition (or in the component it configures). The type
// of the member decides how the value is written in the file: vec4 is a colour, a vector of a
// definition a list of entries, an array a list of exactly that many. A new type of member is one
// more alternative here and one more form in ContentReader.
template <class D>
using FieldMember =
    std::variant<std::monostate, float D::*, int D::*, glm::vec2 D::*, glm::vec3 D::*,
                 glm::ivec2 D::*, glm::vec4 D::*, std::optional<float> D::*, std::string D::*,
                 engine::Curve D::*, CraftableType D::*, CutterMode D::*, std::vector<int> D::*,
                 std::vector<std::string> D::*, std::vector<glm::vec3> D::*,
                 std::vector<glm::vec4> D::*, std::array<std::string, 5> D::*,
                 std::array<BandDefinition, 4> D::*, std::array<CameraFraming, 4> D::*,
                 std::vector<PartDefinition> D::*, std::vector<PencilDefinition> D::*,
                 std::vector<BoxDefinition> D::*, std::vector<UiElementDefinition> D::*,
                 std::vector<BadgeDefinition> D::*, FieldGroup<D>>;

// The component a definition configures, or this for a definition that is only read.
struct NoComponent {};

template <class D>
struct ConfiguredBy {
  using type = NoComponent;
};
template <class D>
requires requires {
  typename D::Configures;
}
struct ConfiguredBy<D> {
  using type = typename D::Configures;
};

// One authored value of a definition, in one line of its table: the key in the file, where it is
// kept, whether the file must give it, the range of its numbers, the most entries (or characters)
// it may have, and the member of the configured component the builder copies it onto. The
// reader, its checks and the builder are all driven by these tables.
template <class D>
struct ContentField {
  std::string_view key;
  FieldMember<D> member;
  bool required = false;
  FieldRange range{};
  std::size_t most = 64;
  FieldMember<typename ConfiguredBy<D>::type> target{};
};

template <class D>
struct FieldGroup {
  std::string_view entry;
  std::span<const ContentField<D>> fields;
};

// Copies every field that configures a component from the definition onto it.
template <class D>
void ApplyFields(std::span<const ContentField<D>> fields, const D& definition,
                 typename ConfiguredBy<D>::type& component) {
  using C = typename ConfiguredBy<D>::type;
  for (const ContentField<D>& field : fields) {
    std::visit(
        [&](auto source) {
          using Source = decltype(source);
          if constexpr (std::is_member_object_pointer_v<Source>) {
            using Value = std::remove_cvref_t<decltype(definition.*source)>;
            if (auto* target = std::get_if<Value C::*>(&field.target)) {
              component.** target = definition.*source;
            }
          }
        },
        field.member);
  }
}
