#include "content/ContentReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentProblem.h"
#include "content/CurveJson.h"

namespace {

using nlohmann::json;

// Where in a file the reader is, so that every error names the entry it came from.
struct Context {
  std::string file;
  std::string entry;

  [[noreturn]] void Fail(const std::string& rule) const {
    throw ContentError(ContentProblem{file, entry, rule});
  }
};

// Unknown fields are errors: a misspelt field would otherwise quietly keep its default.
void AllowOnly(const Context& at, const json& object,
               std::initializer_list<std::string_view> keys) {
  if (!object.is_object()) {
    at.Fail("expected an object");
  }
  for (const auto& [key, value] : object.items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      at.Fail("unknown field \"" + key + "\"");
    }
  }
}

const json& Require(const Context& at, const json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) {
    at.Fail(std::string("missing field \"") + key + "\"");
  }
  return *found;
}

float Number(const Context& at, const json& value, const char* key) {
  if (!value.is_number()) {
    at.Fail(std::string("\"") + key + "\" must be a number");
  }
  return value.get<float>();
}

template <int N>
glm::vec<N, float> Vector(const Context& at, const json& value, const char* key) {
  if (!value.is_array() || value.size() != N ||
      !std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); })) {
    at.Fail(std::string("\"") + key + "\" must be an array of " + std::to_string(N) + " numbers");
  }
  glm::vec<N, float> result;
  for (int i = 0; i < N; ++i) {
    result[i] = value[static_cast<std::size_t>(i)].get<float>();
  }
  return result;
}

std::string Text(const Context& at, const json& value, const char* key) {
  if (!value.is_string()) {
    at.Fail(std::string("\"") + key + "\" must be a text");
  }
  return value.get<std::string>();
}

// "#rrggbb" or "#rrggbbaa", the form colour pickers copy out.
glm::vec4 Colour(const Context& at, const json& value, const char* key) {
  std::string text = value.is_string() ? value.get<std::string>() : std::string();
  bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
             std::all_of(text.begin() + 1, text.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!hex) {
    at.Fail(std::string("\"") + key + "\" must be a colour written #rrggbb or #rrggbbaa");
  }
  glm::vec4 colour{1.0f};
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    auto byte = std::stoul(text.substr(i + 1, 2), nullptr, 16);
    colour[static_cast<int>(i / 2)] = static_cast<float>(byte) / 255.0f;
  }
  return colour;
}

engine::Curve ReadCurve(const Context& at, const json& value, const char* key) {
  try {
    return CurveFromJson(value);
  } catch (const json::exception&) {
    at.Fail(std::string("\"") + key + "\" is not a curve ({\"keys\": [[time, value], ...]})");
  }
}

template <class T>
void Optional(const json& object, const char* key, T& into, auto read) {
  if (auto found = object.find(key); found != object.end()) {
    into = read(*found);
  }
}

MaterialDefinition ReadMaterial(Context at, const json& object) {
  MaterialDefinition material;
  material.file = at.file;
  material.name = Text(at, Require(at, object, "name"), "name");
  at.entry = "material " + material.name;
  AllowOnly(at, object, {"name", "shader", "color", "glossiness", "bands"});
  Optional(object, "shader", material.shader, [&](const json& v) { return Text(at, v, "shader"); });
  Optional(object, "color", material.color, [&](const json& v) { return Colour(at, v, "color"); });
  Optional(object, "glossiness", material.glossiness,
           [&](const json& v) { return Number(at, v, "glossiness"); });
  if (auto bands = object.find("bands"); bands != object.end()) {
    if (!bands->is_array() || bands->size() != 4) {
      at.Fail("\"bands\" must list 4 bands, from the tip downwards");
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const json& band = (*bands)[i];
      AllowOnly(at, band, {"color", "above"});
      material.bands[i] = Colour(at, Require(at, band, "color"), "color");
      if (i < 3) {
        material.heights[i] = Number(at, Require(at, band, "above"), "above");
      } else if (band.contains("above")) {
        at.Fail("the last band has no \"above\": it reaches to the bottom");
      }
    }
    material.color = material.bands[0];
  }
  return material;
}

CraftableType ReadType(const Context& at, const json& value) {
  std::string name = Text(at, value, "type");
  if (name == "Color")
    return CraftableType::Color;
  if (name == "Wood")
    return CraftableType::Wood;
  if (name == "Rod")
    return CraftableType::Rod;
  at.Fail("\"type\" must be Color, Wood or Rod");
}

CutterMode ReadMode(const Context& at, const json& value) {
  static constexpr std::string_view kModes[] = {"Turn",      "OneSide",   "TwoSide",
                                                "ThreeSide", "FourSide",  "FiveSide",
                                                "SixSide",   "SevenSide", "EightSide"};
  std::string name = Text(at, value, "mode");
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    if (name == kModes[i]) {
      return static_cast<CutterMode>(i);
    }
  }
  at.Fail("\"mode\" must be Turn or OneSide … EightSide");
}

int Integer(const Context& at, const json& value, const char* key) {
  if (!value.is_number_integer()) {
    at.Fail(std::string("\"") + key + "\" must be a whole number");
  }
  return value.get<int>();
}

PartDefinition ReadPart(const Context& at, const json& object) {
  AllowOnly(at, object,
            {"type", "size", "bottom", "count", "minRadius", "spiralRadius", "spiralLenght",
             "spiralFactor", "dustMoveMax", "shape", "shiftAngle"});
  PartDefinition part;
  part.type = ReadType(at, Require(at, object, "type"));
  part.size = Vector<2>(at, Require(at, object, "size"), "size");
  part.shape = ReadCurve(at, Require(at, object, "shape"), "shape");
  const json& count = Require(at, object, "count");
  if (!count.is_array() || count.size() != 2) {
    at.Fail("\"count\" must be [rings, vertices per ring]");
  }
  part.count = {Integer(at, count[0], "count"), Integer(at, count[1], "count")};
  auto number = [&](const char* key) {
    return [&at, key](const json& v) { return Number(at, v, key); };
  };
  Optional(object, "bottom", part.bottom, number("bottom"));
  Optional(object, "minRadius", part.minRadius, number("minRadius"));
  Optional(object, "spiralRadius", part.spiralRadius, number("spiralRadius"));
  Optional(object, "spiralLenght", part.spiralLenght, number("spiralLenght"));
  Optional(object, "spiralFactor", part.spiralFactor, number("spiralFactor"));
  Optional(object, "dustMoveMax", part.dustMoveMax, number("dustMoveMax"));
  Optional(object, "shiftAngle", part.shiftAngle, number("shiftAngle"));
  return part;
}

BodyDefinition ReadBody(Context at, const json& object) {
  BodyDefinition body;
  body.file = at.file;
  body.name = Text(at, Require(at, object, "name"), "name");
  at.entry = "body " + body.name;
  AllowOnly(at, object, {"name", "wood", "parts"});
  body.wood = Text(at, Require(at, object, "wood"), "wood");
  const json& parts = Require(at, object, "parts");
  if (!parts.is_array()) {
    at.Fail("\"parts\" must be a list");
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Context partAt{at.file, at.entry + ", part " + std::to_string(i)};
    body.parts.push_back(ReadPart(partAt, parts[i]));
  }
  return body;
}

CutterDefinition ReadCutter(Context at, const json& object) {
  CutterDefinition cutter;
  cutter.file = at.file;
  cutter.name = Text(at, Require(at, object, "name"), "name");
  at.entry = "cutter " + cutter.name;
  AllowOnly(at, object,
            {"name", "curve", "depth", "size", "step", "front", "mode", "maxSides", "directions",
             "offset", "angle", "material"});
  cutter.curve = ReadCurve(at, Require(at, object, "curve"), "curve");
  Optional(object, "depth", cutter.depth, [&](const json& v) { return ReadCurve(at, v, "depth"); });
  cutter.size = Vector<3>(at, Require(at, object, "size"), "size");
  cutter.step = Number(at, Require(at, object, "step"), "step");
  Optional(object, "front", cutter.front, [&](const json& v) { return Number(at, v, "front"); });
  cutter.mode = ReadMode(at, Require(at, object, "mode"));
  Optional(object, "maxSides", cutter.maxSides,
           [&](const json& v) { return Integer(at, v, "maxSides"); });
  const json& directions = Require(at, object, "directions");
  if (!directions.is_array()) {
    at.Fail("\"directions\" must be a list of [x, y, z]");
  }
  for (const json& direction : directions) {
    cutter.directions.push_back(Vector<3>(at, direction, "directions"));
  }
  cutter.offset = Vector<3>(at, Require(at, object, "offset"), "offset");
  Optional(object, "angle", cutter.angle, [&](const json& v) { return Number(at, v, "angle"); });
  cutter.material = Text(at, Require(at, object, "material"), "material");
  return cutter;
}

template <std::size_t N>
std::array<std::string, N> Names(const Context& at, const json& value, const char* key) {
  if (!value.is_array() || value.size() != N) {
    at.Fail(std::string("\"") + key + "\" must list " + std::to_string(N) + " material names");
  }
  std::array<std::string, N> names;
  for (std::size_t i = 0; i < N; ++i) {
    names[i] = Text(at, value[i], key);
  }
  return names;
}

SetDefinition ReadSet(Context at, const json& object) {
  SetDefinition set;
  set.file = at.file;
  set.name = Text(at, Require(at, object, "name"), "name");
  at.entry = "set " + set.name;
  AllowOnly(at, object,
            {"name", "body", "step", "selectTime", "moveSelected", "rotateSelected", "rotateTime",
             "rotation", "colors", "rods", "basicPencil", "pencils"});
  set.body = Text(at, Require(at, object, "body"), "body");
  set.step = Number(at, Require(at, object, "step"), "step");
  Optional(object, "selectTime", set.selectTime,
           [&](const json& v) { return Number(at, v, "selectTime"); });
  Optional(object, "moveSelected", set.moveSelected,
           [&](const json& v) { return Vector<3>(at, v, "moveSelected"); });
  Optional(object, "rotateSelected", set.rotateSelected,
           [&](const json& v) { return Vector<3>(at, v, "rotateSelected"); });
  Optional(object, "rotateTime", set.rotateTime,
           [&](const json& v) { return Number(at, v, "rotateTime"); });
  Optional(object, "rotation", set.rotation,
           [&](const json& v) { return Vector<3>(at, v, "rotation"); });
  set.colors = Names<5>(at, Require(at, object, "colors"), "colors");
  set.rods = Names<5>(at, Require(at, object, "rods"), "rods");
  set.basicPencil = Text(at, Require(at, object, "basicPencil"), "basicPencil");
  const json& pencils = Require(at, object, "pencils");
  if (!pencils.is_array()) {
    at.Fail("\"pencils\" must be a list");
  }
  for (std::size_t i = 0; i < pencils.size(); ++i) {
    Context pencilAt{at.file, at.entry + ", pencil #" + std::to_string(i + 1)};
    const json& entry = pencils[i];
    PencilDefinition pencil;
    pencil.name = Text(pencilAt, Require(pencilAt, entry, "name"), "name");
    pencilAt.entry = at.entry + ", pencil " + pencil.name;
    AllowOnly(pencilAt, entry, {"name", "cutters"});
    const json& cutters = Require(pencilAt, entry, "cutters");
    if (!cutters.is_array()) {
      pencilAt.Fail("\"cutters\" must be a list of cutter names");
    }
    for (const json& cutter : cutters) {
      pencil.cutters.push_back(Text(pencilAt, cutter, "cutters"));
    }
    set.pencils.push_back(std::move(pencil));
  }
  return set;
}

BoxDefinition ReadBox(const Context& at, const json& object) {
  AllowOnly(at, object, {"name", "position", "size", "material"});
  BoxDefinition box;
  box.name = Text(at, Require(at, object, "name"), "name");
  box.position = Vector<3>(at, Require(at, object, "position"), "position");
  box.size = Vector<3>(at, Require(at, object, "size"), "size");
  box.material = Text(at, Require(at, object, "material"), "material");
  return box;
}

void ReadEnvironment(const Context& at, const json& object, EnvironmentDefinition& environment) {
  AllowOnly(at, object,
            {"background", "lightDirection", "lightColor", "lightIntensity", "ambient", "ground",
             "boxes"});
  environment.file = at.file;
  environment.background = Colour(at, Require(at, object, "background"), "background");
  environment.lightDirection =
      Vector<3>(at, Require(at, object, "lightDirection"), "lightDirection");
  Optional(object, "lightColor", environment.lightColor,
           [&](const json& v) { return Colour(at, v, "lightColor"); });
  Optional(object, "lightIntensity", environment.lightIntensity,
           [&](const json& v) { return Number(at, v, "lightIntensity"); });
  Optional(object, "ambient", environment.ambient,
           [&](const json& v) { return Colour(at, v, "ambient"); });
  const json& ground = Require(at, object, "ground");
  Context groundAt{at.file, "ground"};
  AllowOnly(groundAt, ground, {"height", "material"});
  environment.groundHeight = Number(groundAt, Require(groundAt, ground, "height"), "height");
  environment.groundMaterial = Text(groundAt, Require(groundAt, ground, "material"), "material");
  if (auto boxes = object.find("boxes"); boxes != object.end()) {
    for (std::size_t i = 0; i < boxes->size(); ++i) {
      environment.boxes.push_back(ReadBox({at.file, "box #" + std::to_string(i + 1)}, (*boxes)[i]));
    }
  }
}

void ReadScene(const Context& at, const json& object, SceneValues& scene) {
  AllowOnly(at, object,
            {"setStage", "pencilStage", "cutStage", "finishStage", "thresholds", "cameras"});
  scene.file = at.file;
  auto vec3 = [](const Context& c, const char* key) {
    return [&c, key](const json& v) { return Vector<3>(c, v, key); };
  };
  auto number = [](const Context& c, const char* key) {
    return [&c, key](const json& v) { return Number(c, v, key); };
  };
  Context setAt{at.file, "setStage"};
  const json& setStage = Require(at, object, "setStage");
  AllowOnly(setAt, setStage, {"setPosition", "setMove"});
  Optional(setStage, "setPosition", scene.setPosition, vec3(setAt, "setPosition"));
  Optional(setStage, "setMove", scene.setMove, vec3(setAt, "setMove"));

  Context pencilAt{at.file, "pencilStage"};
  const json& pencilStage = Require(at, object, "pencilStage");
  AllowOnly(pencilAt, pencilStage, {"pencilPosition", "radius"});
  Optional(pencilStage, "pencilPosition", scene.pencilStagePosition,
           vec3(pencilAt, "pencilPosition"));
  Optional(pencilStage, "radius", scene.pencilStageRadius, number(pencilAt, "radius"));

  Context cutAt{at.file, "cutStage"};
  const json& cutStage = Require(at, object, "cutStage");
  AllowOnly(cutAt, cutStage,
            {"rotate", "switchTime", "cutterPosition", "pencilPosition", "nextArea"});
  Optional(cutStage, "rotate", scene.rotate, number(cutAt, "rotate"));
  Optional(cutStage, "switchTime", scene.switchTime, number(cutAt, "switchTime"));
  Optional(cutStage, "cutterPosition", scene.cutterPosition, vec3(cutAt, "cutterPosition"));
  Optional(cutStage, "pencilPosition", scene.pencilPosition, vec3(cutAt, "pencilPosition"));
  Optional(cutStage, "nextArea", scene.nextArea, number(cutAt, "nextArea"));

  Context finishAt{at.file, "finishStage"};
  const json& finishStage = Require(at, object, "finishStage");
  AllowOnly(finishAt, finishStage, {"position"});
  Optional(finishStage, "position", scene.finishPosition, vec3(finishAt, "position"));

  Context thresholdAt{at.file, "thresholds"};
  const json& thresholds = Require(at, object, "thresholds");
  if (!thresholds.is_array()) {
    thresholdAt.Fail("must list the pass, silver and gold marks");
  }
  for (const json& mark : thresholds) {
    scene.thresholds.push_back(Integer(thresholdAt, mark, "thresholds"));
  }

  static constexpr const char* kModes[] = {"set", "pencil", "cut", "finish"};
  const json& cameras = Require(at, object, "cameras");
  AllowOnly(Context{at.file, "cameras"}, cameras, {"set", "pencil", "cut", "finish"});
  for (std::size_t i = 0; i < 4; ++i) {
    Context cameraAt{at.file, std::string("camera ") + kModes[i]};
    const json& framing = Require(cameraAt, cameras, kModes[i]);
    AllowOnly(cameraAt, framing, {"position", "angles", "fieldOfView"});
    scene.framings[i].position =
        Vector<3>(cameraAt, Require(cameraAt, framing, "position"), "position");
    scene.framings[i].angles = Vector<3>(cameraAt, Require(cameraAt, framing, "angles"), "angles");
    scene.framings[i].fieldOfView =
        Number(cameraAt, Require(cameraAt, framing, "fieldOfView"), "fieldOfView");
  }
}

const json& List(const Context& at, const json& root, const char* key) {
  AllowOnly(at, root, {key});
  const json& list = Require(at, root, key);
  if (!list.is_array()) {
    at.Fail(std::string("\"") + key + "\" must be a list");
  }
  return list;
}

}  // namespace

void ContentReader::ReadText(std::string_view fileName, std::string_view text, Content& content) {
  Context at{std::string(fileName), ""};
  json root = json::parse(text, nullptr, false, true);
  if (root.is_discarded()) {
    at.Fail("not valid JSON");
  }
  // Each list file holds one array; its entries are named by kind and position in messages.
  const auto readList = [&](const char* key, const char* kind, auto& into, auto read) {
    const json& list = List(at, root, key);
    for (std::size_t i = 0; i < list.size(); ++i) {
      into.push_back(
          read(Context{at.file, std::string(kind) + " #" + std::to_string(i + 1)}, list[i]));
    }
  };
  if (fileName == "materials.json") {
    readList("materials", "material", content.materials, ReadMaterial);
  } else if (fileName == "bodies.json") {
    readList("bodies", "body", content.bodies, ReadBody);
  } else if (fileName == "cutters.json") {
    readList("cutters", "cutter", content.cutters, ReadCutter);
  } else if (fileName == "sets.json") {
    readList("sets", "set", content.sets, ReadSet);
  } else if (fileName == "environment.json") {
    ReadEnvironment(at, root, content.environment);
  } else if (fileName == "scene.json") {
    ReadScene(at, root, content.scene);
  } else {
    at.Fail("not a content file name");
  }
}

Content ContentReader::ReadFolder(const std::filesystem::path& folder) {
  Content content;
  for (std::string_view name : kFiles) {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in) {
      throw ContentError(ContentProblem{std::string(name), "", "the file cannot be read"});
    }
    std::stringstream text;
    text << in.rdbuf();
    ReadText(name, text.str(), content);
  }
  return content;
}
