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
  std::vector<Keyframe> keys = {Keyframe(0, 1, 0, kInf), Keyframe(0.5f, 2, 1.5f, -2),
                                Keyframe(1, 0, -kInf, 0)};
  keys[1].weightedMode = WeightedMode::In;
  keys[1].inWeight = 0.7f;
  const Curve back = CurveFromJson(CurveToJson(Curve(keys)));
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
  const Curve curve =
      CurveFromJson(nlohmann::json::parse(R"({"keys": [[1, 5], {"time": 0, "value": 2}]})"));
  EXPECT_EQ(curve.keys()[0].value, 2);
  EXPECT_EQ(curve.keys()[1].outTangent, 0);
  for (const char* bad : {R"({"keys": [[1, 2, 3]]})", R"({"keys": [{"value": 1}]})",
                          R"({"keys": [[0, 1, "up", 0]]})", R"({"curve": []})"}) {
    EXPECT_THROW(CurveFromJson(nlohmann::json::parse(bad)), nlohmann::json::exception) << bad;
  }
}

}  // namespace
