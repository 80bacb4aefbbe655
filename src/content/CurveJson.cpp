/*
 * Converts an animation curve to JSON and back. Small helpers each handle one tangent, one enum
 * name or one key, and the two public functions build the whole curve from them. Both directions
 * share the name tables, so a mode is written and read with the same spelling. Reading throws at
 * the first value it can't accept, so a caller gets a complete curve or none.
 */
#include "content/CurveJson.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// JSON has no number for infinity and nlohmann::json would dump one as null, so the sign is kept
// in a string that TangentFromJson turns back.
nlohmann::json TangentToJson(float tangent) {
  if (std::isinf(tangent)) {
    return tangent > 0 ? "inf" : "-inf";
  }
  return tangent;
}

float TangentFromJson(const nlohmann::json& json) {
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    if (text == "inf") {
      return std::numeric_limits<float>::infinity();
    }
    if (text == "-inf") {
      return -std::numeric_limits<float>::infinity();
    }
    throw nlohmann::json::type_error::create(302, "tangent must be a number, \"inf\" or \"-inf\"",
                                             &json);
  }
  return json.get<float>();
}

// Names in the order of the enums' values.
constexpr std::array<const char*, 4> kWeightedModeNames = {"None", "In", "Out", "Both"};
// The writer indexes both name tables by enum value without a bounds check, so a new enum value
// needs its name at the same index.
constexpr std::array<const char*, 3> kWrapModeNames = {"Clamp", "Loop", "PingPong"};

// The index of the matching name becomes the enum value: "PingPong" is found at 2 and gives the
// value 2. The match is exact, so "pingpong" throws; `member` only serves the message.
template <class Enum, std::size_t N>
Enum EnumFromJson(const nlohmann::json& json, const std::array<const char*, N>& names,
                  const char* member) {
  const std::string text = json.get<std::string>();
  for (std::size_t i = 0; i < N; ++i) {
    if (text == names[i]) {
      return static_cast<Enum>(i);
    }
  }
  throw nlohmann::json::type_error::create(
      302, std::string("unknown ") + member + " \"" + text + "\"", &json);
}

engine::Keyframe KeyFromJson(const nlohmann::json& json) {
  engine::Keyframe key;
  if (json.is_array()) {
    // The size is checked first because indexing a const array past its end is undefined in
    // nlohmann::json. Three numbers are refused, as a lone tangent would not say which side it
    // belongs to.
    if (json.size() != 2 && json.size() != 4) {
      throw nlohmann::json::type_error::create(302, "a key array holds 2 or 4 numbers", &json);
    }
    key.time = json[0].get<float>();
    key.value = json[1].get<float>();
    if (json.size() == 4) {
      key.inTangent = TangentFromJson(json[2]);
      key.outTangent = TangentFromJson(json[3]);
    }
    return key;
  }
  key.time = json.at("time").get<float>();
  key.value = json.at("value").get<float>();
  // Tangents can't use value() as the weights below do, because they may be the strings for
  // infinity. The contains() test must come first: operator[] on a const object requires the
  // member to exist.
  if (json.contains("inTangent"))
    key.inTangent = TangentFromJson(json["inTangent"]);
  if (json.contains("outTangent"))
    key.outTangent = TangentFromJson(json["outTangent"]);
  key.inWeight = json.value("inWeight", key.inWeight);
  key.outWeight = json.value("outWeight", key.outWeight);
  if (json.contains("weightedMode"))
    key.weightedMode = EnumFromJson<engine::WeightedMode>(json["weightedMode"], kWeightedModeNames,
                                                          "weightedMode");
  return key;
}

}  // namespace

nlohmann::json CurveToJson(const engine::Curve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const engine::Keyframe& key : curve.keys()) {
    // The array form has no place for weights, so those of an unweighted key are not stored and
    // read back as the Keyframe defaults.
    if (key.weightedMode == engine::WeightedMode::None) {
      keys.push_back(
          {key.time, key.value, TangentToJson(key.inTangent), TangentToJson(key.outTangent)});
    } else {
      keys.push_back(
          {{"time", key.time},
           {"value", key.value},
           {"inTangent", TangentToJson(key.inTangent)},
           {"outTangent", TangentToJson(key.outTangent)},
           {"inWeight", key.inWeight},
           {"outWeight", key.outWeight},
           {"weightedMode", kWeightedModeNames[static_cast<std::size_t>(key.weightedMode)]}});
    }
  }
  nlohmann::json json = {{"keys", std::move(keys)}};
  // Leaving Clamp out relies on a newly built Curve clamping, since the reader sets no mode when
  // the member is absent.
  if (curve.preWrapMode() != engine::WrapMode::Clamp) {
    json["preWrapMode"] = kWrapModeNames[static_cast<std::size_t>(curve.preWrapMode())];
  }
  if (curve.postWrapMode() != engine::WrapMode::Clamp) {
    json["postWrapMode"] = kWrapModeNames[static_cast<std::size_t>(curve.postWrapMode())];
  }
  return json;
}

engine::Curve CurveFromJson(const nlohmann::json& json) {
  // at() throws when "keys" is missing or the value is not an object, so the member loop below
  // only ever sees an object.
  const nlohmann::json& keyList = json.at("keys");
  // A misspelt wrap mode would otherwise quietly clamp.
  for (const auto& member : json.items()) {
    if (member.key() != "keys" && member.key() != "preWrapMode" && member.key() != "postWrapMode") {
      throw nlohmann::json::other_error::create(
          501, "unknown curve member \"" + member.key() + "\"", &json);
    }
  }
  std::vector<engine::Keyframe> keys;
  for (const nlohmann::json& key : keyList) {
    keys.push_back(KeyFromJson(key));
  }
  engine::Curve curve(std::move(keys));
  if (json.contains("preWrapMode")) {
    curve.SetPreWrapMode(
        EnumFromJson<engine::WrapMode>(json["preWrapMode"], kWrapModeNames, "preWrapMode"));
  }
  if (json.contains("postWrapMode")) {
    curve.SetPostWrapMode(
        EnumFromJson<engine::WrapMode>(json["postWrapMode"], kWrapModeNames, "postWrapMode"));
  }
  return curve;
}
