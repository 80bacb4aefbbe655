/*
 * Checks the JSON form of animation curves in both directions: a curve with infinite tangents, a
 * weighted key and non-default wrap modes survives writing and reading, while hand-written key
 * lists are read in their short forms or refused with an exception of the JSON library.
 */
#include "content/CurveJson.h"

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Curve;
using engine::Keyframe;
using engine::WeightedMode;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(CurveJson, RoundTripKeepsEveryField) {
  // JSON text has no literal for infinity, so the stepped tangents are the values most easily lost
  // on the way.
  std::vector<Keyframe> keys = {Keyframe(0, 1, 0, kInf), Keyframe(0.5f, 2, 1.5f, -2),
                                Keyframe(1, 0, -kInf, 0)};
  keys[1].weightedMode = WeightedMode::In;
  keys[1].inWeight = 0.7f;
  Curve curve(keys);
  curve.SetPreWrapMode(engine::WrapMode::PingPong);
  curve.SetPostWrapMode(engine::WrapMode::Loop);
  const Curve back = CurveFromJson(CurveToJson(curve));
  EXPECT_EQ(back.preWrapMode(), engine::WrapMode::PingPong);
  EXPECT_EQ(back.postWrapMode(), engine::WrapMode::Loop);
  ASSERT_EQ(back.length(), 3);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(back.keys()[i].time, keys[i].time);
    EXPECT_EQ(back.keys()[i].value, keys[i].value);
    EXPECT_EQ(back.keys()[i].inTangent, keys[i].inTangent);
    EXPECT_EQ(back.keys()[i].outTangent, keys[i].outTangent);
    EXPECT_EQ(back.keys()[i].inWeight, keys[i].inWeight);
    EXPECT_EQ(back.keys()[i].weightedMode, keys[i].weightedMode);
  }
}

TEST(CurveJson, AcceptsShortKeysAndRejectsMalformedOnes) {
  // The keys are given out of order, time 1 before time 0, and come back sorted by time: index 0
  // holds the value 2, and index 1 is the short key, whose tangents default to 0.
  const Curve curve =
      CurveFromJson(nlohmann::json::parse(R"({"keys": [[1, 5], {"time": 0, "value": 2}]})"));
  EXPECT_EQ(curve.keys()[0].value, 2);
  EXPECT_EQ(curve.keys()[1].outTangent, 0);
  EXPECT_EQ(curve.postWrapMode(), engine::WrapMode::Clamp);
  EXPECT_EQ(CurveToJson(curve).size(), 1u) << "clamping sides are left out";
  for (const char* bad :
       {R"({"keys": [[1, 2, 3]]})", R"({"keys": [{"value": 1}]})", R"({"keys": [[0, 1, "up", 0]]})",
        R"({"curve": []})", R"({"keys": [], "postWrapMode": "Repeat"})",
        R"({"keys": [], "postWrap": "Loop"})"}) {
    EXPECT_THROW(CurveFromJson(nlohmann::json::parse(bad)), nlohmann::json::exception) << bad;
  }
}

}  // namespace
