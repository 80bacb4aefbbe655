#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/LayoutDefinitions.h"
#include "crafting/CraftableType.h"
#include "crafting/CutterMode.h"
#include "engine/anim/Curve.h"

// Plain definitions read from the content files, before any scene object exists. They hold the
// authored values only; everything computed from them (ring spacing, edge points, meshes,
// targets) is built by ContentBuilder. Every entry remembers the file it came from so that a
// problem found later can still name it. What each field is called in the files, its bounds and
// the component member it configures are written once, in ContentFields.

class Craftable;
class Cutter;
class Set;

// One colour band of a banded core, from the tip down; `above` is the height along the part's
// local x above which it shows, given for every band but the last.
struct BandDefinition {
  glm::vec4 color{0.0f};
  std::optional<float> above;
};

struct MaterialDefinition {
  std::string file;
  std::string name;
  std::string shader = "Standard";  // "Standard" or the banded "Custom/Pencil"
  glm::vec4 color{1.0f};
  float glossiness = 0.5f;
  // Banded cores only; the first band's colour is also `color`.
  std::array<BandDefinition, 4> bands{};
};

struct PartDefinition {
  using Configures = Craftable;
  CraftableType type = CraftableType::Color;
  glm::vec2 size{2.0f, 1.0f};
  float bottom = 2.0f;
  glm::ivec2 count{10, 10};
  float minRadius = 0.0f;
  float spiralRadius = 1.0f;
  float spiralLenght = 1.0f;
  float spiralFactor = 0.1f;
  float dustMoveMax = 0.25f;
  engine::Curve shape;
  float shiftAngle = 0.0f;
};

// The parts of one pencil body, lacquer first, then wood, then the core; the lacquer and the
// core take their materials from the set's colour variant.
struct BodyDefinition {
  std::string file;
  std::string name;
  std::string wood;  // material of part 1
  std::vector<PartDefinition> parts;
};

struct CutterDefinition {
  using Configures = Cutter;
  std::string file;
  std::string name;
  engine::Curve curve;
  engine::Curve depth;
  glm::vec3 size{2.0f, 1.0f, 0.1f};
  float step = 0.1f;
  float front = 0.9f;
  CutterMode mode = CutterMode::Turn;
  int maxSides = -1;
  std::vector<glm::vec3> directions;
  // Where the stroke ends, relative to the pencil's origin when the pencil is presented to the
  // cutter (turned by -angle about its axis): x along the pencil, y below it.
  glm::vec3 offset{0.0f};
  float angle = 0.0f;  // degrees about the pencil's axis: which face this cutter is placed for
  std::string material;
};

struct PencilDefinition {
  std::string name;
  std::vector<std::string> cutters;  // phase order
};

struct SetDefinition {
  using Configures = Set;
  std::string file;
  std::string name;
  std::string body;
  float step = 3.0f;
  float selectTime = 0.5f;
  glm::vec3 moveSelected{0.0f};
  glm::vec3 rotateSelected{0.0f};
  float rotateTime = 2.0f;
  glm::vec3 rotation{0.0f};           // Euler degrees of the set template on the shelf
  std::array<std::string, 5> colors;  // lacquer of each colour variant
  std::array<std::string, 5> rods;    // core of each colour variant
  std::string basicPencil;
  std::vector<PencilDefinition> pencils;
};

struct CameraFraming {
  glm::vec3 position{0.0f};
  glm::vec3 angles{0.0f};
  float fieldOfView = 60.0f;
};

struct BoxDefinition {
  std::string name;
  glm::vec3 position{0.0f};
  glm::vec3 size{1.0f};
  std::string material;
};

struct EnvironmentDefinition {
  std::string file;
  glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
  glm::vec4 lightColor{1.0f};
  float lightIntensity = 1.0f;
  glm::vec4 ambient{0.3f, 0.3f, 0.3f, 1.0f};
  float groundHeight = 0.0f;  // shavings and broken pieces land here
  std::string groundMaterial;
  std::vector<BoxDefinition> boxes;  // workbench, shelf boards
};

// Values of the stages' fields that the scene sets instead of the defaults.
struct SceneValues {
  std::string file;
  // The Set stage ("setStage"): where the set rests and enters from, its movements and the
  // distances that tell a swipe, a tap on the pencils and a deselecting tap apart.
  glm::vec3 setPosition{0.0f, 40.0f, -35.0f};
  glm::vec3 setMove{0.0f, 120.0f, 40.0f};
  float setDistance = 40.0f;
  float setMoveTime = 1.0f;
  float setReturnTime = 0.2f;
  float swipeDistance = 3.0f;
  float tapDistance = 1.0f;
  float pencilsHeight = 10.0f;
  float pencilsWidth = 14.0f;
  float deselectDistance = 21.0f;
  float showcaseTime = 0.5f;
  float takeTime = 0.4f;
  // End of the Set stage.

  // The mystery box ("misteryBox"): where the chest stands in front of the shelf, the mass of
  // each of its loose parts, and the parts (boxes placed about the chest's centre).
  glm::vec3 misteryPosition{0.0f, 38.0f, -60.0f};
  float misteryPartMass = 0.25f;
  std::vector<BoxDefinition> misteryParts;
  // End of the mystery box.

  // The Cut stage's fields ("cutStage"), with its component's defaults. Where the player may drag
  // and how far the tutorial shifts the pencil are the stage's own rules (crafting/CutLimits.h).
  float rotate = 360.0f;
  float switchTime = 1.0f;
  glm::vec3 cutterPosition{0.0f, 15.0f, 0.0f};
  glm::vec3 pencilPosition{-7.0f, 30.0f, 0.0f};
  float nextArea = 0.2f;
  // End of the Cut stage.

  // The Pencil stage ("pencilStage"): where the chosen pencil stands in front of the carousel
  // and the carousel's radius.
  glm::vec3 pencilStagePosition{0.0f};
  float pencilStageRadius = 10.0f;
  // End of the Pencil stage.
  // The Finish stage ("finishStage"): where the pencil is shown, and the star colours: an unlit
  // star, then every lit star's colour once k thresholds are passed.
  glm::vec3 finishPosition{0.0f, 22.0f, 0.0f};
  std::vector<glm::vec4> starColors;
  // End of the Finish stage.
  // The ad policy ("ad"): the first level with interstitials and the pause after every ad.
  int interstitialLevel1 = 0;
  float interstitialDelay = 30.0f;
  // End of the ad policy.
  std::vector<int> thresholds;            // pass, silver and gold marks of the score
  std::vector<int> rateLevels;            // the levels at which the rate prompt may ask
  std::array<CameraFraming, 4> framings;  // by ViewerMode: set, pencil, cut, finish
};

// One badge of badges.json; its group is the list that holds it. The name is the badge's object
// name and so its storage key ("Badge" + name).
struct BadgeDefinition {
  std::string name;
  int cost = 1000;          // money, for a shop badge
  int defaultUnlocked = 0;  // 1: owned before anything is stored
  int sparkle = 0;          // 1: the model carries a particle effect
};

// The badges of the three groups and the quality materials, one per score threshold, that colour
// a badge by its pencil's score.
struct BadgesDefinition {
  std::string file;
  std::vector<std::string> materials;
  std::vector<BadgeDefinition> collection;  // badge i belongs to set i
  std::vector<BadgeDefinition> shop;
  std::vector<BadgeDefinition> mystery;
  // Where a badge sits on a pencil, in the pencil's space (its length along x): the models carry
  // this local pose, which a pencil's copy keeps. Screens place their copies themselves.
  glm::vec3 pencilPosition{0.0f};
  glm::vec3 pencilAngles{0.0f};
};

struct Content {
  std::vector<MaterialDefinition> materials;
  std::vector<BodyDefinition> bodies;
  std::vector<CutterDefinition> cutters;
  std::vector<SetDefinition> sets;
  EnvironmentDefinition environment;
  SceneValues scene;
  LayoutDefinition layout;
  BadgesDefinition badges;

  const MaterialDefinition* FindMaterial(const std::string& name) const;
  const BodyDefinition* FindBody(const std::string& name) const;
  const CutterDefinition* FindCutter(const std::string& name) const;
};
