/*
 * Ties the JSON names of the palette and its colours to their members, and hands each table out
 * through FieldsOf by type.
 */
#include "content/ContentFields.h"

// The fields of palette.json: the UI's named colours.
namespace {

// Local to this source file, so it does not clash with the same name in LayoutFields.cpp.
constexpr bool kRequired = true;

using C = PaletteColorDefinition;
constexpr ContentField<C> kColor[] = {
    {"name", &C::name, kRequired, {}, 64},
    {"color", &C::color, kRequired},
};

using P = PaletteDefinition;
constexpr ContentField<P> kPalette[] = {
    {"colors", &P::colors, kRequired, {}, 128},
};

}  // namespace

template <>
std::span<const ContentField<PaletteColorDefinition>> FieldsOf<PaletteColorDefinition>() {
  return kColor;
}
template <>
std::span<const ContentField<PaletteDefinition>> FieldsOf<PaletteDefinition>() {
  return kPalette;
}
