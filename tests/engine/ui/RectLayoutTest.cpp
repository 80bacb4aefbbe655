/*
 * Works through the arithmetic that fits a canvas to a screen and a child rectangle to its parent.
 * Tables of literal cases go through CanvasScaler and RectLayout::Place and are compared with
 * hand-worked results; single tests then cover a screen point, a child placed inside an already
 * placed panel, and containment at the edges. Y grows upwards, so min is the lower-left corner of
 * a rectangle.
 */
#include "engine/ui/RectLayout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ScalerCase {
  glm::vec2 screen;
  // Weight between the two ratios: 0 takes the width's, 1 the height's. With the scaler's defaults
  // the scale is (width / 1080)^(1 - match) * (height / 1920)^match, so 2160 x 1920 at 0.25 gives
  // 2^0.75 = 1.6818.
  float match;
  float scale;
};

class CanvasScaling : public testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScaling, BlendsTheWidthAndHeightRatiosInLogSpace) {
  CanvasScaler scaler;
  scaler.match = GetParam().match;
  const glm::vec2 screen = GetParam().screen;
  EXPECT_NEAR(scaler.ScaleFactor(screen), GetParam().scale, 1e-4f);
  const glm::vec2 canvas = scaler.CanvasSize(screen);
  // Multiplying the canvas size back must give the screen again. The tolerance is wider than for
  // the scale because these values run into the thousands.
  EXPECT_NEAR(canvas.x * GetParam().scale, screen.x, 1e-2f);
  EXPECT_NEAR(canvas.y * GetParam().scale, screen.y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    testing::Values(ScalerCase{{1080.0f, 1920.0f}, 0.0f, 1.0f},
                    ScalerCase{{540.0f, 960.0f}, 0.5f, 0.5f},
                    // A taller phone: matching the width keeps 1080 units across.
                    ScalerCase{{1080.0f, 2400.0f}, 0.0f, 1.0f},
                    ScalerCase{{1080.0f, 2400.0f}, 1.0f, 1.25f},
                    ScalerCase{{1440.0f, 2560.0f}, 0.0f, 4.0f / 3.0f},
                    // Twice the width and the same height: the geometric mean at 0.5.
                    ScalerCase{{2160.0f, 1920.0f}, 0.5f, 1.41421356f},
                    ScalerCase{{2160.0f, 1920.0f}, 0.25f, 1.68179283f}));

TEST(CanvasScaler, ScreenPointsDivideByTheScale) {
  CanvasScaler scaler;
  // Both ratios are 4/3 here, so the result does not depend on match: 720 / (4/3) = 540.
  const glm::vec2 point = scaler.ScreenToCanvas({720.0f, 1280.0f}, {1440.0f, 2560.0f});
  EXPECT_NEAR(point.x, 540.0f, 1e-3f);
  EXPECT_NEAR(point.y, 960.0f, 1e-3f);
}

struct PlaceCase {
  const char* name;
  // Initialised in the order anchor min, anchor max, pivot, size delta, position. For "Centred"
  // the pivot lands at (540, 960), and half of 200 x 100 to either side gives 440 to 640 and 910
  // to 1010.
  RectLayout layout;
  Rect expected;
};

class RectPlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(RectPlacement, AnchorsPivotSizeAndPositionGiveTheRectangle) {
  const Rect canvas{{0.0f, 0.0f}, {1080.0f, 1920.0f}};
  // Compares exactly, so the numbers of a new case should survive float arithmetic without
  // rounding.
  EXPECT_EQ(GetParam().layout.Place(canvas), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RectPlacement,
    testing::Values(
        PlaceCase{"Centred",
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 100.0f}, {}},
                  {{440.0f, 910.0f}, {640.0f, 1010.0f}}},
        PlaceCase{"Offset",
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 100.0f}, {10, -20}},
                  {{450.0f, 890.0f}, {650.0f, 990.0f}}},
        // Stretched with a negative size delta: a margin of 10 by 20 on every side.
        PlaceCase{"StretchedWithMargin",
                  {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-20.0f, -40.0f}, {}},
                  {{10.0f, 20.0f}, {1070.0f, 1900.0f}}},
        PlaceCase{"TopRightCorner",
                  {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {100.0f, 50.0f}, {-10.0f, -10.0f}},
                  {{970.0f, 1860.0f}, {1070.0f, 1910.0f}}},
        // A bar across the bottom, 150 high, pivot at its bottom edge.
        PlaceCase{"BottomBar",
                  {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f}, {0.0f, 30.0f}},
                  {{0.0f, 30.0f}, {1080.0f, 180.0f}}}),
    [](const testing::TestParamInfo<PlaceCase>& tested) { return std::string(tested.param.name); });

TEST(RectLayout, ChildrenArePlacedInTheirParentsRectangle) {
  const Rect canvas{{0.0f, 0.0f}, {1080.0f, 1920.0f}};
  const Rect panel =
      RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400.0f, 600.0f}, {}}.Place(canvas);
  // The panel spans x 340 to 740 and y 660 to 1260. The button stretches over its width less 40,
  // which is 360, and its bottom edge sits 20 above the panel's, at 680.
  const Rect button =
      RectLayout{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-40.0f, 80.0f}, {0.0f, 20.0f}}.Place(
          panel);
  EXPECT_EQ(button, (Rect{{360.0f, 680.0f}, {720.0f, 760.0f}}));
}

TEST(Rect, ContainsItsInsideAndEdgesOnly) {
  const Rect rect{{10.0f, 20.0f}, {30.0f, 60.0f}};
  EXPECT_TRUE(rect.Contains({20.0f, 40.0f}));
  // On the left and the top edge at once: both min and max count as inside.
  EXPECT_TRUE(rect.Contains({10.0f, 60.0f}));
  EXPECT_FALSE(rect.Contains({9.9f, 40.0f}));
  EXPECT_FALSE(rect.Contains({20.0f, 60.1f}));
  EXPECT_FALSE(rect.Contains({31.0f, 10.0f}));
}

}  // namespace
}  // namespace engine
