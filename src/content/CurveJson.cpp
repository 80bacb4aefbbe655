#include "content/CurveJson.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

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

constexpr const char* kModeNames[] = {"None", "In", "Out", "Both"};

engine::WeightedMode ModeFromJson(const nlohmann::json& json) {
  const std::string text = json.get<std::string>();
  for (int i = 0; i < 4; ++i) {
    if (text == kModeNames[i]) {
      return static_cast<engine::WeightedMode>(i);
    }
  }
  throw nlohmann::json::type_error::create(302, "unknown weightedMode \"" + text + "\"", &json);
}

engine::Keyframe KeyFromJson(const nlohmann::json& json) {
  engine::Keyframe key;
  if (json.is_array()) {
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
  if (json.contains("inTangent"))
    key.inTangent = TangentFromJson(json["inTangent"]);
  if (json.contains("outTangent"))
    key.outTangent = TangentFromJson(json["outTangent"]);
  key.inWeight = json.value("inWeight", key.inWeight);
  key.outWeight = json.value("outWeight", key.outWeight);
  if (json.contains("weightedMode"))
    key.weightedMode = ModeFromJson(json["weightedMode"]);
  return key;
}

}  // namespace

nlohmann::json CurveToJson(const engine::Curve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const engine::Keyframe& key : curve.keys()) {
    if (key.weightedMode == engine::WeightedMode::None) {
      keys.push_back(
          {key.time, key.value, TangentToJson(key.inTangent), TangentToJson(key.outTangent)});
    } else {
      keys.push_back({{"time", key.time},
                      {"value", key.value},
                      {"inTangent", TangentToJson(key.inTangent)},
                      {"outTangent", TangentToJson(key.outTangent)},
                      {"inWeight", key.inWeight},
                      {"outWeight", key.outWeight},
                      {"weightedMode", kModeNames[static_cast<int>(key.weightedMode)]}});
    }
  }
  return {{"keys", std::move(keys)}};
}

engine::Curve CurveFromJson(const nlohmann::json& json) {
  std::vector<engine::Keyframe> keys;
  for (const nlohmann::json& key : json.at("keys")) {
    keys.push_back(KeyFromJson(key));
  }
  return engine::Curve(std::move(keys));
}
