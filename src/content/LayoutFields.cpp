/*
 * Tables that tie each member of layout.json to its JSON name, whether it must be given, and its
 * bounds. FieldsOf hands the table out by definition type, so a new member of either definition
 * needs a row here to be read from the file.
 */
#include "content/ContentFields.h"

// The fields of layout.json. Numbers are canvas units of the 1080 × 1920 reference, so a few
// screens' worth either way holds every placement.
namespace {

constexpr bool kRequired = true;
constexpr std::size_t kName = 64;
constexpr std::size_t kText = 256;
// Also bounds "size", which may be negative because it is added to the anchors' span: a stretched
// element with a width of -80 ends 40 units inside its parent on each side.
constexpr FieldRange kCanvas{-8000.0, 8000.0};
constexpr FieldRange kAnchor{0.0, 1.0};
constexpr FieldRange kSize{0.0, 8000.0};
constexpr FieldRange kFont{8.0, 400.0};
// `hidden` is an int, so these bounds leave it just 0 and 1.
constexpr FieldRange kFlag{0.0, 1.0};

using E = UiElementDefinition;
constexpr ContentField<E> kElement[] = {
    {"name", &E::name, kRequired, {}, kName},
    {"parent", &E::parent, false, {}, kName},
    {"stage", &E::stage, false, {}, kName},
    {"kind", &E::kind, kRequired, {}, kName},
    {"role", &E::role, false, {}, kName},
    {"action", &E::action, false, {}, kName},
    {"control", &E::control, false, {}, kName},
    {"anchorMin", &E::anchorMin, false, kAnchor},
    {"anchorMax", &E::anchorMax, false, kAnchor},
    {"size", &E::size, false, kCanvas},
    {"position", &E::position, false, kCanvas},
    {"color", &E::color},
    {"cornerRadius", &E::cornerRadius, false, kSize},
    {"text", &E::text, false, {}, kText},
    {"fontSize", &E::fontSize, false, kFont},
    {"range", &E::range, false, {0.0, 100.0}},
    {"hidden", &E::hidden, false, kFlag},
};

using L = LayoutDefinition;
constexpr ContentField<L> kLayout[] = {
    {"canvas", &L::canvas, kRequired, kSize},
    {"bannerHeight", &L::bannerHeight, false, kSize},
    {"elements", &L::elements, kRequired, {}, 256},
};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
template <>
std::span<const ContentField<UiElementDefinition>> FieldsOf<UiElementDefinition>() {
  return kElement;
}
template <>
std::span<const ContentField<LayoutDefinition>> FieldsOf<LayoutDefinition>() {
  return kLayout;
}
