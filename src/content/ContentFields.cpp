/*
 * Ties the JSON keys of the content files to members of the definition structs, one constexpr
 * table per struct or nested object. A row gives, by position, the key, the member, whether the
 * key must be present, the range of its numbers, a size limit and, for some rows, the matching
 * member of Craftable, Cutter or Set. FieldsOf hands a table to ContentReader, which rejects keys
 * without a row, then reads the rows in table order, so that order also decides which of two bad
 * values is reported first.
 */
#include "content/ContentFields.h"

#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "game/Set.h"

namespace {

// These fill the third position of a row. Rows are positional, so a row that needs a range or a
// limit has to state this first, even where the field is optional.
constexpr bool kRequired = true;
constexpr bool kOptional = false;

// Bounds no content can need, so that nothing read can overflow what is built from it; the rules
// of the game itself (at least 5 rings, 1 to 4 directions) are ContentChecker's. assets/README.md
// lists them for designers.
constexpr std::size_t kName = 64;   // bytes of a name or a shader
// The reader counts keys before it converts the curve. Times and values are bounded by the row's
// range, which the curve rows here leave at its default.
constexpr std::size_t kKeys = 256;  // keys of a curve
// Both ends of a range are accepted, so a size of exactly 0 or 1000 passes the reader.
constexpr FieldRange kSize{0.0, 1000.0};
// The range holds for each component alone. At both maxima the product is 4096 × 4096 =
// 16,777,216, which still fits a 32-bit int.
constexpr FieldRange kCount{0.0, 4096.0};  // each of rings and vertices per ring
constexpr FieldRange kUnit{0.0, 1.0};
constexpr FieldRange kSeconds{0.0, 60.0};
constexpr FieldRange kDistance{0.0, 1000.0};
// Set 3, pencil 4 is written 34. With at most 64 sets in the file and 64 pencils in a set, the
// form reaches about 10 × 64 + 64 = 704, well below the bound.
constexpr FieldRange kLevels{0.0, 10000.0};  // 10 × set + pencil

using M = MaterialDefinition;
// When "bands" is present, the reader replaces color with the first band's colour after all rows
// are read, so a "color" given beside it has no effect.
constexpr ContentField<M> kMaterial[] = {
    {"name", &M::name, kRequired, {}, kName},
    {"shader", &M::shader, kOptional, {}, kName},
    {"color", &M::color},
    {"glossiness", &M::glossiness, kOptional, kUnit},
    {"bands", &M::bands},
};

using Band = BandDefinition;
// "above" can't be marked required, because the need for it depends on the band's place in the
// list; Complete in the reader settles that.
constexpr ContentField<Band> kBand[] = {
    {"color", &Band::color, kRequired},
    {"above", &Band::above},
};

using P = PartDefinition;
// The last value pairs a definition member with the Craftable member of the same meaning, so the
// two must be changed together. Keys are matched letter by letter: renaming "spiralLenght" here
// alone would make files that use it fail with an unknown field.
constexpr ContentField<P> kPart[] = {
    {"type", &P::type, kRequired, {}, 0, &Craftable::type},
    {"size", &P::size, kRequired, kSize, 0, &Craftable::size},
    {"bottom", &P::bottom, kOptional, {0.0, 100.0}, 0, &Craftable::bottom},
    {"count", &P::count, kRequired, kCount, 0, &Craftable::count},
    {"minRadius", &P::minRadius, kOptional, kSize, 0, &Craftable::minRadius},
    {"spiralRadius", &P::spiralRadius, kOptional, kSize, 0, &Craftable::spiralRadius},
    {"spiralLenght", &P::spiralLenght, kOptional, kSize, 0, &Craftable::spiralLenght},
    {"spiralFactor", &P::spiralFactor, kOptional, {}, 0, &Craftable::spiralFactor},
    {"dustMoveMax", &P::dustMoveMax, kOptional, {}, 0, &Craftable::dustMoveMax},
    {"shape", &P::shape, kRequired, {}, kKeys, &Craftable::shape},
    {"shiftAngle", &P::shiftAngle, kOptional, {}, 0, &Craftable::shiftAngle},
};

using B = BodyDefinition;
// The limit on "parts" counts the entries of one body, not of the whole file.
constexpr ContentField<B> kBody[] = {
    {"name", &B::name, kRequired, {}, kName},
    {"wood", &B::wood, kRequired, {}, kName},
    {"parts", &B::parts, kRequired, {}, 8},
};

using C = CutterDefinition;
// The limit of 16 directions is looser than the game's rule, so a cutter with 5 directions passes
// the reader and is left to ContentChecker. "offset", "angle" and "material" have no Cutter
// counterpart in their rows. The range of "maxSides" is symmetric, so negative values are accepted
// too.
constexpr ContentField<C> kCutter[] = {
    {"name", &C::name, kRequired, {}, kName},
    {"curve", &C::curve, kRequired, {}, kKeys, &Cutter::curve},
    {"depth", &C::depth, kOptional, {}, kKeys, &Cutter::depth},
    {"size", &C::size, kRequired, kSize, 0, &Cutter::size},
    {"step", &C::step, kRequired, {}, 0, &Cutter::step},
    {"front", &C::front, kOptional, {}, 0, &Cutter::front},
    {"mode", &C::mode, kRequired, {}, 0, &Cutter::mode},
    {"maxSides", &C::maxSides, kOptional, {-64.0, 64.0}, 0, &Cutter::maxSides},
    {"directions", &C::directions, kRequired, {}, 16, &Cutter::directions},
    {"offset", &C::offset, kRequired},
    {"angle", &C::angle},
    {"material", &C::material, kRequired, {}, kName},
};

using Pencil = PencilDefinition;
constexpr ContentField<Pencil> kPencil[] = {
    {"name", &Pencil::name, kRequired, {}, kName},
    {"cutters", &Pencil::cutters, kRequired, {}, 16},
};

using S = SetDefinition;
// Only the step, the select and move values and the rotate values name a Set member. The other
// rows carry texts, lists or values whose destination this table doesn't give.
constexpr ContentField<S> kSet[] = {
    {"name", &S::name, kRequired, {}, kName},
    {"body", &S::body, kRequired, {}, kName},
    {"step", &S::step, kRequired, {}, 0, &Set::step},
    {"selectTime", &S::selectTime, kOptional, kSeconds, 0, &Set::selectTime},
    {"moveSelected", &S::moveSelected, kOptional, {}, 0, &Set::moveSelected},
    {"rotateSelected", &S::rotateSelected, kOptional, {}, 0, &Set::rotateSelected},
    {"rotateTime", &S::rotateTime, kOptional, kSeconds, 0, &Set::rotateTime},
    {"rotation", &S::rotation},
    {"colors", &S::colors, kRequired, {}, kName},
    {"rods", &S::rods, kRequired, {}, kName},
    {"basicPencil", &S::basicPencil, kRequired, {}, kName},
    {"pencils", &S::pencils, kRequired, {}, 64},
};

using Box = BoxDefinition;
// kSize lets a zero extent through but stops a negative one.
constexpr ContentField<Box> kBox[] = {
    {"name", &Box::name, kRequired, {}, kName},
    {"position", &Box::position, kRequired},
    {"size", &Box::size, kRequired, kSize},
    {"material", &Box::material, kRequired, {}, kName},
};

using E = EnvironmentDefinition;
// The nesting exists in the JSON alone: "height" inside "ground" is stored in groundHeight of the
// same EnvironmentDefinition. The table must stand before kEnvironment, whose "ground" row refers
// to it.
constexpr ContentField<E> kGround[] = {
    {"height", &E::groundHeight, kRequired},
    {"material", &E::groundMaterial, kRequired, {}, kName},
};
constexpr ContentField<E> kEnvironment[] = {
    {"background", &E::background, kRequired},
    {"lightDirection", &E::lightDirection, kRequired},
    {"lightColor", &E::lightColor},
    {"lightIntensity", &E::lightIntensity, kOptional, {0.0, 100.0}},
    {"ambient", &E::ambient},
    {"ground", FieldGroup<E>{"ground", kGround}, kRequired},
    {"boxes", &E::boxes, kOptional, {}, 256},
};

using Camera = CameraFraming;
// The scene's four framings are each read through this table, so all three fields must be given
// four times, with no fallback from one camera to another.
constexpr ContentField<Camera> kCamera[] = {
    {"position", &Camera::position, kRequired},
    {"angles", &Camera::angles, kRequired},
    {"fieldOfView", &Camera::fieldOfView, kRequired},
};

using V = SceneValues;
// No row here is required, while the "setStage" group in kScene is. An empty object is therefore
// accepted and leaves the members at their defaults, but leaving the object out is an error.
constexpr ContentField<V> kSetStage[] = {
    {"setPosition", &V::setPosition},
    {"setMove", &V::setMove},
    {"setDistance", &V::setDistance, kOptional, kDistance},
    {"moveTime", &V::setMoveTime, kOptional, kSeconds},
    {"returnTime", &V::setReturnTime, kOptional, kSeconds},
    {"swipeDistance", &V::swipeDistance, kOptional, kDistance},
    {"tapDistance", &V::tapDistance, kOptional, kDistance},
    {"pencilsHeight", &V::pencilsHeight, kOptional, kDistance},
    {"pencilsWidth", &V::pencilsWidth, kOptional, kDistance},
    {"deselectDistance", &V::deselectDistance, kOptional, kDistance},
    {"showcaseTime", &V::showcaseTime, kOptional, kSeconds},
    {"takeTime", &V::takeTime, kOptional, kSeconds},
};
// The parts' mass stays clear of zero so that the explosion's push stays finite.
constexpr ContentField<V> kMisteryBox[] = {
    {"position", &V::misteryPosition, kRequired},
    {"partMass", &V::misteryPartMass, kOptional, {0.01, 1000.0}},
    {"parts", &V::misteryParts, kRequired, {}, 64},
};
// A drag turns the ring by its width over the radius, so the radius stays clear of zero.
constexpr FieldRange kRingRadius{0.5, 1000.0};
// "pencilPosition" is also a key of kCutStage. The enclosing object keeps them apart: here it
// fills pencilStagePosition, there pencilPosition.
constexpr ContentField<V> kPencilStage[] = {
    {"pencilPosition", &V::pencilStagePosition},
    {"radius", &V::pencilStageRadius, kOptional, kRingRadius},
};
constexpr ContentField<V> kCutStage[] = {
    {"rotate", &V::rotate},
    {"switchTime", &V::switchTime},
    {"cutterPosition", &V::cutterPosition},
    {"pencilPosition", &V::pencilPosition},
    {"nextArea", &V::nextArea},
};
constexpr ContentField<V> kFinishStage[] = {
    {"position", &V::finishPosition},
    {"colors", &V::starColors, kOptional, {}, 16},
};
// The key has no digit although the member is interstitialLevel1; files must use the key.
constexpr ContentField<V> kAd[] = {
    {"interstitialLevel", &V::interstitialLevel1, kOptional, {0.0, 1000.0}},
    {"interstitialDelay", &V::interstitialDelay, kOptional, {0.0, 600.0}},
};
// The groups all write into the one SceneValues. An optional group may be left out whole, but once
// "misteryBox" is present its own required rows apply, so "position" and "parts" must be there.
// The range on "rateLevels" is checked for each level, its limit for the list.
constexpr ContentField<V> kScene[] = {
    {"setStage", FieldGroup<V>{"setStage", kSetStage}, kRequired},
    {"pencilStage", FieldGroup<V>{"pencilStage", kPencilStage}, kRequired},
    {"cutStage", FieldGroup<V>{"cutStage", kCutStage}, kRequired},
    {"finishStage", FieldGroup<V>{"finishStage", kFinishStage}, kRequired},
    {"ad", FieldGroup<V>{"ad", kAd}},
    {"misteryBox", FieldGroup<V>{"misteryBox", kMisteryBox}, kOptional},
    {"thresholds", &V::thresholds, kRequired, {}, 16},
    {"rateLevels", &V::rateLevels, kOptional, kLevels, 256},
    {"cameras", &V::framings, kRequired},
};

// Badges: a price fits the balance's range, ownership and the effect are flags.
using Badge = BadgeDefinition;
// The highest cost stays below 2^24 = 16,777,216, so a whole price is held exactly even by a
// float.
constexpr ContentField<Badge> kBadge[] = {
    {"name", &Badge::name, kRequired, {}, kName},
    {"cost", &Badge::cost, kOptional, {0.0, 1000000.0}},
    {"defaultUnlocked", &Badge::defaultUnlocked, kOptional, kUnit},
    {"sparkle", &Badge::sparkle, kOptional, kUnit},
};

using Badges = BadgesDefinition;
// Each limit applies to its own list; the reader sets no bound on their sum.
constexpr ContentField<Badges> kBadges[] = {
    {"materials", &Badges::materials, kRequired, {}, 16},
    {"collection", &Badges::collection, kRequired, {}, 999},
    {"shop", &Badges::shop, kRequired, {}, 1000},
    {"mystery", &Badges::mystery, kRequired, {}, 1000},
    {"pencilPosition", &Badges::pencilPosition, kOptional},
    {"pencilAngles", &Badges::pencilAngles, kOptional},
};

}  // namespace

// The tables have static storage, so the returned spans stay valid for the whole run and may be
// kept by callers.
template <>
std::span<const ContentField<BadgeDefinition>> FieldsOf<BadgeDefinition>() {
  return kBadge;
}
template <>
std::span<const ContentField<BadgesDefinition>> FieldsOf<BadgesDefinition>() {
  return kBadges;
}
template <>
std::span<const ContentField<MaterialDefinition>> FieldsOf<MaterialDefinition>() {
  return kMaterial;
}
template <>
std::span<const ContentField<BandDefinition>> FieldsOf<BandDefinition>() {
  return kBand;
}
template <>
std::span<const ContentField<PartDefinition>> FieldsOf<PartDefinition>() {
  return kPart;
}
template <>
std::span<const ContentField<BodyDefinition>> FieldsOf<BodyDefinition>() {
  return kBody;
}
template <>
std::span<const ContentField<CutterDefinition>> FieldsOf<CutterDefinition>() {
  return kCutter;
}
template <>
std::span<const ContentField<PencilDefinition>> FieldsOf<PencilDefinition>() {
  return kPencil;
}
template <>
std::span<const ContentField<SetDefinition>> FieldsOf<SetDefinition>() {
  return kSet;
}
template <>
std::span<const ContentField<BoxDefinition>> FieldsOf<BoxDefinition>() {
  return kBox;
}
template <>
std::span<const ContentField<EnvironmentDefinition>> FieldsOf<EnvironmentDefinition>() {
  // kGround isn't returned by a function of its own: the reader reaches it through the "ground"
  // row, as it reaches the stage tables through kScene.
  return kEnvironment;
}
template <>
std::span<const ContentField<CameraFraming>> FieldsOf<CameraFraming>() {
  return kCamera;
}
template <>
std::span<const ContentField<SceneValues>> FieldsOf<SceneValues>() {
  return kScene;
}
