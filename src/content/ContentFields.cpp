#include "content/ContentFields.h"

#include "crafting/Craftable.h"
#include "crafting/Cutter.h"

namespace {

// Bounds no content can need, so that nothing read can overflow what is built from it; the rules
// of the game itself (at least 5 rings, 1 to 4 directions) are ContentChecker's. assets/README.md
// lists them for designers.
constexpr std::size_t kName = 64;   // characters of a name or a shader
constexpr std::size_t kKeys = 256;  // keys of a curve
constexpr FieldRange kSize{0.0, 1000.0};
constexpr FieldRange kCount{0.0, 4096.0};  // each of rings and vertices per ring
constexpr FieldRange kUnit{0.0, 1.0};

using M = MaterialDefinition;
constexpr ContentField<M> kMaterial[] = {
    {"name", &M::name, true, {}, kName},
    {"shader", &M::shader, false, {}, kName},
    {"color", &M::color},
    {"glossiness", &M::glossiness, false, kUnit},
    {"bands", &M::bands},
};

using Band = BandDefinition;
constexpr ContentField<Band> kBand[] = {
    {"color", &Band::color, true},
    {"above", &Band::above},
};

using P = PartDefinition;
constexpr ContentField<P> kPart[] = {
    {"type", &P::type, true, {}, 0, &Craftable::type},
    {"size", &P::size, true, kSize, 0, &Craftable::size},
    {"bottom", &P::bottom, false, {0.0, 100.0}, 0, &Craftable::bottom},
    {"count", &P::count, true, kCount, 0, &Craftable::count},
    {"minRadius", &P::minRadius, false, kSize, 0, &Craftable::minRadius},
    {"spiralRadius", &P::spiralRadius, false, kSize, 0, &Craftable::spiralRadius},
    {"spiralLenght", &P::spiralLenght, false, kSize, 0, &Craftable::spiralLenght},
    {"spiralFactor", &P::spiralFactor, false, {}, 0, &Craftable::spiralFactor},
    {"dustMoveMax", &P::dustMoveMax, false, {}, 0, &Craftable::dustMoveMax},
    {"shape", &P::shape, true, {}, kKeys, &Craftable::shape},
    {"shiftAngle", &P::shiftAngle, false, {}, 0, &Craftable::shiftAngle},
};

using B = BodyDefinition;
constexpr ContentField<B> kBody[] = {
    {"name", &B::name, true, {}, kName},
    {"wood", &B::wood, true, {}, kName},
    {"parts", &B::parts, true, {}, 8},
};

using C = CutterDefinition;
constexpr ContentField<C> kCutter[] = {
    {"name", &C::name, true, {}, kName},
    {"curve", &C::curve, true, {}, kKeys, &Cutter::curve},
    {"depth", &C::depth, false, {}, kKeys, &Cutter::depth},
    {"size", &C::size, true, kSize, 0, &Cutter::size},
    {"step", &C::step, true, {}, 0, &Cutter::step},
    {"front", &C::front, false, {}, 0, &Cutter::front},
    {"mode", &C::mode, true, {}, 0, &Cutter::mode},
    {"maxSides", &C::maxSides, false, {-64.0, 64.0}, 0, &Cutter::maxSides},
    {"directions", &C::directions, true, {}, 16, &Cutter::directions},
    {"offset", &C::offset, true},
    {"angle", &C::angle},
    {"material", &C::material, true, {}, kName},
};

using Pencil = PencilDefinition;
constexpr ContentField<Pencil> kPencil[] = {
    {"name", &Pencil::name, true, {}, kName},
    {"cutters", &Pencil::cutters, true, {}, 16},
};

using S = SetDefinition;
constexpr ContentField<S> kSet[] = {
    {"name", &S::name, true, {}, kName},
    {"body", &S::body, true, {}, kName},
    {"step", &S::step, true},
    {"selectTime", &S::selectTime},
    {"moveSelected", &S::moveSelected},
    {"rotateSelected", &S::rotateSelected},
    {"rotateTime", &S::rotateTime},
    {"rotation", &S::rotation},
    {"colors", &S::colors, true, {}, kName},
    {"rods", &S::rods, true, {}, kName},
    {"basicPencil", &S::basicPencil, true, {}, kName},
    {"pencils", &S::pencils, true, {}, 64},
};

using Box = BoxDefinition;
constexpr ContentField<Box> kBox[] = {
    {"name", &Box::name, true, {}, kName},
    {"position", &Box::position, true},
    {"size", &Box::size, true, kSize},
    {"material", &Box::material, true, {}, kName},
};

using E = EnvironmentDefinition;
constexpr ContentField<E> kGround[] = {
    {"height", &E::groundHeight, true},
    {"material", &E::groundMaterial, true, {}, kName},
};
constexpr ContentField<E> kEnvironment[] = {
    {"background", &E::background, true},
    {"lightDirection", &E::lightDirection, true},
    {"lightColor", &E::lightColor},
    {"lightIntensity", &E::lightIntensity, false, {0.0, 100.0}},
    {"ambient", &E::ambient},
    {"ground", FieldGroup<E>{"ground", kGround}, true},
    {"boxes", &E::boxes, false, {}, 256},
};

using Camera = CameraFraming;
constexpr ContentField<Camera> kCamera[] = {
    {"position", &Camera::position, true},
    {"angles", &Camera::angles, true},
    {"fieldOfView", &Camera::fieldOfView, true},
};

using V = SceneValues;
constexpr ContentField<V> kSetStage[] = {
    {"setPosition", &V::setPosition},
    {"setMove", &V::setMove},
};
constexpr ContentField<V> kPencilStage[] = {
    {"pencilPosition", &V::pencilStagePosition},
    {"radius", &V::pencilStageRadius},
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
};
constexpr ContentField<V> kScene[] = {
    {"setStage", FieldGroup<V>{"setStage", kSetStage}, true},
    {"pencilStage", FieldGroup<V>{"pencilStage", kPencilStage}, true},
    {"cutStage", FieldGroup<V>{"cutStage", kCutStage}, true},
    {"finishStage", FieldGroup<V>{"finishStage", kFinishStage}, true},
    {"thresholds", &V::thresholds, true, {}, 16},
    {"cameras", &V::framings, true},
};

}  // namespace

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
