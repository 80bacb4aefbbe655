/*
 * Links a definition type to its field table and to the word for its entries, both looked up by
 * type at compile time. The reader calls FieldsOf when it fills an object, and tests kEntryKind to
 * tell lists of objects from lists of plain values. A new definition type therefore needs a
 * specialisation of FieldsOf and, if it appears in lists, one of kEntryKind.
 */
#pragma once

#include <span>
#include <string_view>

#include "content/ContentField.h"

// The field table of every kind of definition, one line per field, and the word that names an
// entry of that kind in messages ("cutter Cone", "box #2"). Adding a tunable is one member in
// ContentDefinitions.h and one line here; the reader, its checks and the builder follow.
template <class D>
std::span<const ContentField<D>> FieldsOf();

// The general template has no body, so a type without a specialisation can't be read. Declaring
// the specialisations here lets other source files call them while the tables stay private to one.
template <>
std::span<const ContentField<MaterialDefinition>> FieldsOf<MaterialDefinition>();
template <>
std::span<const ContentField<BandDefinition>> FieldsOf<BandDefinition>();
template <>
std::span<const ContentField<PartDefinition>> FieldsOf<PartDefinition>();
template <>
std::span<const ContentField<BodyDefinition>> FieldsOf<BodyDefinition>();
template <>
std::span<const ContentField<CutterDefinition>> FieldsOf<CutterDefinition>();
template <>
std::span<const ContentField<PencilDefinition>> FieldsOf<PencilDefinition>();
template <>
std::span<const ContentField<SetDefinition>> FieldsOf<SetDefinition>();
template <>
std::span<const ContentField<BoxDefinition>> FieldsOf<BoxDefinition>();
template <>
std::span<const ContentField<EnvironmentDefinition>> FieldsOf<EnvironmentDefinition>();
template <>
std::span<const ContentField<CameraFraming>> FieldsOf<CameraFraming>();
template <>
std::span<const ContentField<SceneValues>> FieldsOf<SceneValues>();
template <>
std::span<const ContentField<UiElementDefinition>> FieldsOf<UiElementDefinition>();
template <>
std::span<const ContentField<BadgeDefinition>> FieldsOf<BadgeDefinition>();
template <>
std::span<const ContentField<BadgesDefinition>> FieldsOf<BadgesDefinition>();
template <>
std::span<const ContentField<LayoutDefinition>> FieldsOf<LayoutDefinition>();

// Empty means a plain value: the reader then looks for a Read overload for the element instead of
// treating it as an object with fields.
template <class D>
constexpr std::string_view kEntryKind = "";
template <>
inline constexpr std::string_view kEntryKind<MaterialDefinition> = "material";
template <>
inline constexpr std::string_view kEntryKind<BandDefinition> = "band";
template <>
inline constexpr std::string_view kEntryKind<PartDefinition> = "part";
template <>
inline constexpr std::string_view kEntryKind<BodyDefinition> = "body";
template <>
inline constexpr std::string_view kEntryKind<CutterDefinition> = "cutter";
template <>
inline constexpr std::string_view kEntryKind<PencilDefinition> = "pencil";
template <>
inline constexpr std::string_view kEntryKind<SetDefinition> = "set";
template <>
inline constexpr std::string_view kEntryKind<BoxDefinition> = "box";
template <>
inline constexpr std::string_view kEntryKind<CameraFraming> = "camera";
template <>
inline constexpr std::string_view kEntryKind<UiElementDefinition> = "element";
// Types that fill a whole file, such as SceneValues and BadgesDefinition, have no word. Their
// errors name the file alone until a nested entry or group adds its name.
template <>
inline constexpr std::string_view kEntryKind<BadgeDefinition> = "badge";
