#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "progression/PencilStageFixture.h"

namespace {

constexpr float kTurn = 24.0f;  // 15 variants on the ring
constexpr float kSmoothTime = 0.5f;

// The smooth-damp step written out from its definition, to check the ring against.
float Damp(float current, float target, float& velocity, float dt) {
  const float omega = 2.0f / kSmoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float k = (velocity + omega * change) * dt;
  velocity = (velocity - omega * k) * e;
  float result = target + (change + k) * e;
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

float DampAngle(float current, float target, float& velocity, float dt) {
  float delta = std::fmod(target - current, 360.0f);
  delta += delta < 0.0f ? 360.0f : 0.0f;
  delta -= delta > 180.0f ? 360.0f : 0.0f;
  return Damp(current, current + delta, velocity, dt);
}

// The ring's angle as read back from its rotation.
float ReadBack(float y) {
  y -= 360.0f * std::floor(y / 360.0f);
  return y > 360.0f - 0.0057296f ? y - 360.0f : y;
}

int UnderPointer(float y) {
  return std::clamp(static_cast<int>(std::nearbyint(y / kTurn)), 0, 14);
}

// The released ring, frame by frame: a fast ring slows down by the spring, a slow one snaps to
// the variant under the pointer.
struct ReleasedRing {
  float y;
  float velocity;
  float acceleration;
  int shape = UnderPointer(ReadBack(y));

  void Step(float dt) {
    y = ReadBack(y);
    shape = UnderPointer(y);
    if (std::abs(velocity) < 10.0f) {
      y = DampAngle(y, kTurn * static_cast<float>(shape), velocity, dt);
    } else {
      velocity = Damp(velocity, 0.0f, acceleration, dt);
      y += velocity * dt;
    }
  }
};

}  // namespace

class PencilStageTurning : public PencilStageTest {
 protected:
  void SetUp() override {
    PencilStageTest::SetUp();
    Pencil& current = TakePencil(0, 0);
    current.SetUnlocked(true);
    Enter();
  }

  float dt() const { return static_cast<float>(driver.frameSeconds()); }

  void ExpectFollows(ReleasedRing& model, int frames) {
    for (int i = 0; i < frames; ++i) {
      RunTo(frameCount + 1);
      model.Step(dt());
    }
    EXPECT_NEAR(RingAngle(), ReadBack(model.y), 2e-3f);
    EXPECT_NEAR(stage->turnVelocity, model.velocity, 2e-2f);
    EXPECT_EQ(Data::shape(), model.shape);
  }
};

// Released slowly, the ring snaps to the variant under the pointer, the shortest way round; an
// angle just below a full turn is the last variant (clamped, not wrapped to the first).
TEST_F(PencilStageTurning, SlowReleaseSnapsToTheVariantUnderThePointer) {
  const struct {
    float angle;
    int shape;
  } cases[] = {{127.0f, 5}, {109.0f, 5}, {12.0f, 0}, {359.0f, 14}, {345.0f, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.angle);
    SetRingAngle(c.angle);
    stage->turnVelocity = 0.0f;
    stage->turnAcceleration = 0.0f;
    ReleasedRing model{c.angle, 0.0f, 0.0f};
    ExpectFollows(model, 20);
    ExpectFollows(model, 220);
    EXPECT_EQ(Data::shape(), c.shape);
    EXPECT_NEAR(RingAngle(), kTurn * static_cast<float>(c.shape), 0.05f);
  }
}

// A drag rolls the ring's rim under the finger; let go fast, the ring coasts past several
// variants, slowing down by the spring, until the snap takes over below 10 degrees a second.
TEST_F(PencilStageTurning, DragTurnsTheRingAndAFlingCoastsUntilTheSnapTakesOver) {
  const int start = engine::Time::frameCount() + 1;
  const glm::vec2 from{400.0f, 480.0f};
  const glm::vec2 to{100.0f, 480.0f};
  script.Press(start, from).Drag(start + 1, start + 10, from, to).Release(start + 11, to);
  for (int frame = start; frame <= start + 10; ++frame) {
    const float before = RingAngle();
    const glm::vec3 point = stage->point;
    RunTo(frameCount + 1);
    if (frame == start) {
      continue;  // the press only takes the drag's origin
    }
    const float step =
        (stage->point.x - point.x) / stage->radius / std::numbers::pi_v<float> * 180.0f;
    EXPECT_EQ(stage->point, game->point) << frame;
    EXPECT_NEAR(RingAngle(), ReadBack(before - step), 1e-3f) << frame;
    EXPECT_NEAR(stage->turnVelocity, -step / dt(), 1e-2f) << frame;
  }
  ASSERT_GT(stage->turnVelocity, 100.0f) << "a leftward drag turns the ring forward, fast";

  ReleasedRing model{RingAngle(), stage->turnVelocity, stage->turnAcceleration};
  const int released = model.shape;
  ExpectFollows(model, 30);
  EXPECT_GE(std::abs(model.velocity), 10.0f) << "still coasting";
  ExpectFollows(model, 270);
  EXPECT_LT(std::abs(model.velocity), 10.0f) << "snapped";
  EXPECT_GE(Data::shape(), released + 2) << "coasted past at least two variants";
  EXPECT_NEAR(RingAngle(), kTurn * static_cast<float>(Data::shape()), 0.05f);
}

// A press on a button leaves it selected; the ring stays put until the player presses elsewhere.
TEST_F(PencilStageTurning, RingStaysPutWhileAControlHoldsTheSelection) {
  SetRingAngle(127.0f);
  engine::EventSystem::SetSelectedGameObject(&stage->unlockButton.Get()->gameObject());
  RunFor(0.5f);
  EXPECT_NEAR(RingAngle(), 127.0f, 1e-3f);
  EXPECT_EQ(Data::shape(), 0);
  engine::EventSystem::SetSelectedGameObject(nullptr);
  RunFor(0.1f);
  EXPECT_EQ(Data::shape(), 5);
}
