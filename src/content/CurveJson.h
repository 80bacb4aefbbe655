#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Curve.h"

// The content form of a curve: {"keys": [k, ...], ...} where each k is either [time, value] (flat
// tangents), [time, value, inTangent, outTangent], or an object {"time", "value", "inTangent",
// "outTangent", "inWeight", "outWeight", "weightedMode": "None"|"In"|"Out"|"Both"} whose
// missing members take the Keyframe defaults. An infinite tangent is written as the string
// "inf" or "-inf". Writing uses the four-number array for unweighted keys and the object for
// weighted ones. Optional members "preWrapMode" and "postWrapMode" ("Clamp", "Loop" or
// "PingPong") say how the curve answers before its first and after its last key; writing leaves
// out the ones that clamp. Malformed input, unknown members included, throws nlohmann::json's
// exceptions.
nlohmann::json CurveToJson(const engine::Curve& curve);
engine::Curve CurveFromJson(const nlohmann::json& json);
