/*
 * Runs Pencil against real files, stored data and a live scene: scoring, saving and loading,
 * unlocking, breaking, carving and preparing. Tests that need a pencil get one of three 100-vertex
 * parts from MakePencil, and the loading tests put bytes where Read looks for them, through Write
 * or WriteBytes. A save is found by the pencil's object name, so two pencils with one name share a
 * file. The set chosen in Data decides the default shape and badge, which is why Data is cleared
 * before and after each test.
 */
#include "crafting/Pencil.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "CraftingFixture.h"
#include "crafting/PencilFile.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Files.h"
#include "game/Data.h"
#include "progression/Badge.h"
#include "support/LogCapture.h"

namespace {

class PencilTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    Data::Clear();
  }
  void TearDown() override {
    Data::Clear();
    CraftingTest::TearDown();
  }

  // Three parts of 10×10 under one pencil object, with a target holder.
  static Pencil& MakePencil(const char* name = "Pencil test") {
    auto& object = engine::Scene::current().CreateGameObject(name);
    auto& pencil = object.AddComponent<Pencil>();
    // The radii come out as 1.0, 0.8 and 0.6. With 100 vertices of 12 bytes, each part takes 1200
    // bytes in a saved file, which the byte offsets in the tests below rely on.
    for (int i = 0; i < 3; ++i) {
      Craftable& part =
          MakePart({10, 10}, {2.0f, 1.0f - 0.2f * static_cast<float>(i)}, &object.transform());
      pencil.parts.emplace_back(part);
    }
    auto& target = engine::Scene::current().CreateGameObject("Target");
    target.transform().SetParent(&object.transform(), false);
    pencil.targetFilter = target.AddComponent<engine::MeshFilter>();
    return pencil;
  }

  // ASSERT_TRUE returns from the function it stands in, so a failed write ends this helper but not
  // the test that called it.
  static void WriteBytes(const Pencil& pencil, const std::vector<std::uint8_t>& bytes) {
    engine::Files::CreateFolder(Pencil::pencilsPath());
    ASSERT_TRUE(engine::Files::WriteAllBytes(Pencil::pencilsPath() / pencil.name(), bytes));
  }
};

TEST_F(PencilTest, ScoreCountsDeviationFromTheTargetAndZeroWhenBroken) {
  Pencil& pencil = MakePencil();
  const Craftable& last = *pencil.parts.back().Get();
  // A separate copy of the mesh, so that moving the target's vertices below leaves the part itself
  // as it was.
  auto target = std::make_shared<engine::Mesh>(*last.mesh);
  pencil.targetFilter.Get()->SetSharedMesh(target);
  pencil.ComputeScore();
  EXPECT_EQ(pencil.score, 100) << "a perfect copy";

  std::vector<glm::vec3> off = target->vertices();
  for (auto& v : off) {
    v.y += 0.6f;
  }
  target->SetVertices(off);
  pencil.ComputeScore();
  EXPECT_EQ(pencil.score, 55) << "50 samples of 0.5: delta 25";

  pencil.broken = true;
  pencil.ComputeScore();
  EXPECT_EQ(pencil.score, 0);
}

TEST_F(PencilTest, WrittenFileReadsBackBitExactly) {
  Pencil& pencil = MakePencil();
  Craftable& part = *pencil.parts[1].Get();
  part.CutSym(glm::vec3(0, -0.3f, 0), 5, 0);
  // Written straight into the vertices to get values no cut would give: one tiny, one negative at
  // a magnitude of 1e6. Both must survive, whereas −2e6 is refused in the damaged file test.
  part.GetVertices()[part.I(6, 3)] = glm::vec3(1.25f, -1e-30f, -1e6f);
  pencil.shape = 7;
  pencil.score = 83;
  pencil.badgeIndex = 1002;
  ASSERT_TRUE(pencil.Write());
  const auto bytes = engine::Files::ReadAllBytes(Pencil::pencilsPath() / pencil.name());
  ASSERT_TRUE(bytes);
  // Three blocks of 100 vertices at 12 bytes make 3600, followed by shape at 3600, score at 3604
  // and badge at 3608, 4 bytes each.
  EXPECT_EQ(bytes->size(), 3612u);
  std::int32_t score = 0;
  std::memcpy(&score, bytes->data() + 3604, 4);
  EXPECT_EQ(score, 83);

  // The same name as the first pencil, so this one reads the file just written.
  Pencil& loaded = MakePencil("Pencil test");
  loaded.Read(0);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& a = pencil.parts[i].Get()->GetVertices();
    const auto& b = loaded.parts[i].Get()->GetVertices();
    ASSERT_EQ(a.size(), b.size());
    // Compares raw bytes, because float equality would let −0 pass for 0.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)), 0) << "part " << i;
    EXPECT_EQ(loaded.parts[i].Get()->mesh->vertices(), b);
  }
  EXPECT_EQ(loaded.shape, 7);
  EXPECT_EQ(loaded.score, 83);
  EXPECT_EQ(loaded.badgeIndex, 1002);

  pencil.DeleteSave();
  EXPECT_FALSE(engine::Files::Exists(Pencil::pencilsPath() / pencil.name()));
}

// Whatever the file holds, reading it never breaks what is shown: damaged blocks keep the parts
// as they were and integers fall back to their defaults.
TEST_F(PencilTest, DamagedFilesLoadWithDefaults) {
  // With set 2 and Read(0) the defaults are shape 10 and badge 2. The set has to outlast the
  // Loop::Reset in each case, since the rows expect these values throughout.
  Data::SetSet(2);
  Pencil& source = MakePencil();
  for (const auto& part : source.parts) {
    part.Get()->CutSym(glm::vec3(0, -0.5f, 0), 4, 0);
  }
  std::vector<std::span<const glm::vec3>> blocks;
  for (const auto& part : source.parts) {
    blocks.emplace_back(part.Get()->GetVertices());
  }
  const std::vector<std::uint8_t> good = PencilFile::Encode(blocks, 11, 42, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Overwrites four bytes of a good file at a byte offset. Offset 40, for example, is float 10,
  // the y of vertex 3 in part 0.
  const auto withFloat = [&](std::size_t at, float value) {
    auto bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  const auto withInt = [&](std::size_t at, std::int32_t value) {
    auto bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  const auto cut = [&](std::size_t size) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size));
  };
  // Surplus bytes after the badge are to be ignored without a log line.
  auto longer = good;
  longer.resize(good.size() + 100, 0xAB);
  // The rows show how far damage spreads: a bad block costs its own part, a bad integer falls back
  // alone, and what follows is still read from its usual offset. A file that ends among the
  // integers loads quietly, while one that ends inside the blocks logs. The 1800 bytes of "a block
  // and a half" would also fit three blocks of 5 vertices per ring without integers, yet they are
  // expected to count as one whole block of 10 per ring.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool carved[3];
    int score, shape, badge;
    bool logged;
  } cases[] = {
      {"whole", good, {true, true, true}, 42, 11, 3, false},
      {"empty", {}, {false, false, false}, 100, 10, 2, true},
      {"blocks only", cut(3600), {true, true, true}, 100, 10, 2, false},
      {"blocks and shape", cut(3604), {true, true, true}, 100, 11, 2, false},
      {"two bytes of shape", cut(3602), {true, true, true}, 100, 10, 2, false},
      {"a block and a half", cut(1800), {true, false, false}, 100, 10, 2, true},
      {"longer", longer, {true, true, true}, 42, 11, 3, false},
      {"NaN in part 0", withFloat(40, nan), {false, true, true}, 42, 11, 3, true},
      {"infinity in part 2", withFloat(2400 + 4, -inf), {true, true, false}, 42, 11, 3, true},
      {"3e38 in part 1", withFloat(1200 + 8, 3e38f), {true, false, true}, 42, 11, 3, true},
      {"-2e6 in part 0", withFloat(0, -2e6f), {false, true, true}, 42, 11, 3, true},
      {"score out of range", withInt(3604, 5000), {true, true, true}, 100, 11, 3, true},
      {"negative badge", withInt(3608, -7), {true, true, true}, 42, 11, 2, true},
  };
  for (const auto& c : cases) {
    engine::Loop::Reset();
    Pencil& pencil = MakePencil();
    WriteBytes(pencil, c.bytes);
    // Remembers the mesh objects shown before reading, since a part with a damaged block must go
    // on showing the very same object, not an equal one.
    std::vector<std::shared_ptr<engine::Mesh>> shown;
    for (const auto& part : pencil.parts) {
      shown.push_back(part.Get()->filter.Get()->sharedMesh());
    }
    LogCapture log;
    pencil.Read(0);
    for (std::size_t i = 0; i < 3; ++i) {
      const Craftable& part = *pencil.parts[i].Get();
      // The limits are 0.95, 0.75 and 0.55, just under the uncut radii. A part therefore passes as
      // carved only if ring 4 came from the file, where it was cut to 0.5.
      EXPECT_EQ(part.GetRange(4, 0) < 0.95f - 0.2f * static_cast<float>(i), c.carved[i])
          << c.what << ", part " << i;
      if (!c.carved[i]) {
        EXPECT_EQ(part.filter.Get()->sharedMesh(), shown[i]) << c.what << ", part " << i;
      }
      for (const auto& v : part.filter.Get()->sharedMesh()->vertices()) {
        ASSERT_TRUE(std::isfinite(v.x + v.y + v.z)) << c.what;
      }
    }
    EXPECT_EQ(pencil.score, c.score) << c.what;
    EXPECT_EQ(pencil.shape, c.shape) << c.what;
    EXPECT_EQ(pencil.badgeIndex, c.badge) << c.what;
    // One line per file at the most, even when several parts are lost, as with the empty file.
    EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << c.what;
  }
}

// A file saved while the parts had fewer vertices per ring (5 here, 10 now) is read around each
// ring: the new vertices at the old angles keep their radius, those between take the radius
// halfway, every vertex keeps its place along the axis, and the integers after the blocks are
// read where that layout puts them.
TEST_F(PencilTest, AFileSavedWithFewerVerticesPerRingIsReadAroundEachRing) {
  constexpr int kRings = 10;
  constexpr int kOld = 5;
  // Differs for neighbouring rings and angles, so a vertex read from the wrong place shows up. The
  // largest value, at ring 8 and angle 4, is 0.8.
  const auto radius = [](int i, int j) { return 0.2f + 0.05f * static_cast<float>(i + j); };
  const Pencil& probe = MakePencil("Probe");
  const Craftable& model = *probe.parts[0].Get();
  std::vector<glm::vec3> old(static_cast<std::size_t>(kRings * kOld));
  for (int j = 0; j < kOld; ++j) {
    for (int i = 0; i < kRings; ++i) {
      const float r = i == 0 || i == kRings - 1 ? 0.0f : radius(i, j);
      // Vertices are stored angle by angle, with the rings of one angle side by side. Old angle j
      // is 72°·j, which is turn 2·j of the 36° steps in use now, and angle 0 points down, hence
      // −r.
      old[static_cast<std::size_t>(i + j * kRings)] =
          model.turns[static_cast<std::size_t>(2 * j)] * glm::vec3(0.1f * i, -r, 0.0f);
    }
  }
  const std::vector<std::span<const glm::vec3>> blocks(3, std::span<const glm::vec3>(old));
  Pencil& pencil = MakePencil("Older");
  // The file is 3·50·12 + 12 = 1812 bytes, with its integers starting at 1800 instead of 3600.
  WriteBytes(pencil, PencilFile::Encode(blocks, 4, 77, 1001));

  pencil.Read(0);
  EXPECT_EQ(pencil.shape, 4);
  EXPECT_EQ(pencil.score, 77);
  EXPECT_EQ(pencil.badgeIndex, 1001);
  for (const auto& link : pencil.parts) {
    const Craftable& part = *link.Get();
    ASSERT_EQ(part.GetVertices().size(), 100u);
    for (int i = 1; i < kRings - 1; ++i) {
      for (int j = 0; j < 10; ++j) {
        // On ring 1, angle 3 lies between old angles 1 and 2 and gets (0.3 + 0.35) / 2 = 0.325.
        // Angle 9 lies between old angles 4 and 0, so the remainder closes the ring: (0.45 + 0.25)
        // / 2 = 0.35.
        const float expected =
            j % 2 == 0 ? radius(i, j / 2) : (radius(i, j / 2) + radius(i, (j / 2 + 1) % kOld)) / 2;
        EXPECT_NEAR(part.GetRange(i, j), expected, 1e-5f) << "ring " << i << ", angle " << j;
        const glm::vec3 v = part.GetVertices()[static_cast<std::size_t>(part.I(i, j))];
        EXPECT_NEAR(v.x, 0.1f * i, 1e-5f);
        // On its own angle's ray.
        const glm::vec3 ray = part.radiuses[static_cast<std::size_t>(j)];
        // Projects the vertex on the ray of its angle. One that sat a 36° step away would give
        // just about 0.81 of its radius.
        EXPECT_NEAR(glm::dot(glm::vec2(v.y, v.z), glm::vec2(ray.y, ray.z)), expected, 1e-5f);
      }
    }
    EXPECT_EQ(part.GetRange(0, 3), 0.0f) << "the caps stay on the axis";
  }
}

// With set 1 and Read(3) the default shape is 8. Together with the 10 for set 2 and Read(0) this
// fits 5·set + index.
TEST_F(PencilTest, MissingFileKeepsTheDefaults) {
  Data::SetSet(1);
  Pencil& pencil = MakePencil("Never saved");
  pencil.Read(3);
  EXPECT_EQ(pencil.score, 100);
  EXPECT_EQ(pencil.shape, 8);
  EXPECT_EQ(pencil.badgeIndex, 1);
}

// Opening a FIFO for reading normally blocks until something opens it for writing, so a Read that
// simply opened the path would hang here. In contrast to a damaged block, nothing of the file is
// used, and a single line is logged.
TEST_F(PencilTest, AFolderOrAFifoAtTheSavedPathReadsAsNeverSaved) {
  Data::SetSet(1);
  for (const bool fifo : {false, true}) {
    Pencil& pencil = MakePencil(fifo ? "Fifo" : "Folder");
    const auto path = Pencil::pencilsPath() / pencil.name();
    engine::Files::CreateFolder(Pencil::pencilsPath());
    if (fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
      engine::Files::CreateFolder(path);
    }
    LogCapture log;
    pencil.Read(3);
    EXPECT_EQ(pencil.score, 100);
    EXPECT_EQ(pencil.shape, 8);
    EXPECT_EQ(log.lines().size(), 1u) << pencil.name();
    std::filesystem::remove(path);
  }
}

TEST_F(PencilTest, UnlockedOnlyForAStoredOne) {
  Pencil& pencil = MakePencil("Slot");
  // Nothing but exactly 1 counts as unlocked, so other non-zero values must not pass as true.
  for (const int stored : {0, 2, -1, 100}) {
    Data::Set(Data::PencilKey("Slot"), stored);
    EXPECT_FALSE(pencil.unlocked()) << stored;
  }
  pencil.SetUnlocked(true);
  EXPECT_TRUE(pencil.unlocked());
  EXPECT_EQ(Data::Get(Data::PencilKey("Slot"), 0), 1);
  pencil.SetUnlocked(false);
  // The fallback of 9 tells a stored 0 from a missing key: locking writes 0 and does not remove
  // the entry.
  EXPECT_EQ(Data::Get(Data::PencilKey("Slot"), 9), 0);
}

TEST_F(PencilTest, BreaksOnlyWithinTheBreakableLength) {
  Pencil& pencil = MakePencil();
  const Craftable& first = *pencil.parts[0].Get();
  Cutter& cutter = MakeCutter(first, 3, -0.5f, 3);
  engine::HeadlessDriver().Step();  // the cutter's highest point is found at start
  // Subtracts the cutter's highest point so that this point, not the cutter's origin, lands at x.
  // The value of max is valid only after the step above.
  const auto placeTip = [&](float x) {
    cutter.transform().SetPosition(glm::vec3(x - cutter.max.x, -0.5f, 0));
  };
  // Just 0.001 beyond the limit of size.x − 0.5. This refusal has to be tested before the
  // successful break, because breaking changes the meshes and sets broken.
  placeTip(first.size.x - 0.5f + 0.001f);
  const auto before = first.filter.Get()->sharedMesh();
  EXPECT_FALSE(pencil.Break(cutter));
  EXPECT_FALSE(pencil.broken);
  EXPECT_EQ(first.filter.Get()->sharedMesh(), before);
  EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);

  placeTip(first.size.x - 0.5f);
  EXPECT_TRUE(pencil.Break(cutter));
  EXPECT_TRUE(pencil.broken);
  engine::GameObject* other = engine::GameObject::Find("Other");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->transform().childCount(), 3) << "each part gives up its upper piece";
  for (const auto& part : pencil.parts) {
    for (const auto& v : part.Get()->filter.Get()->sharedMesh()->vertices()) {
      // The lower piece may reach past the break by up to one ring step, as the cut falls on
      // rings.
      EXPECT_LE(v.x, first.size.x - 0.5f + first.step + 1e-4f);
    }
  }
  // The piece broken off removes itself, and 3.1 seconds of stepping must be enough for that.
  engine::HeadlessDriver().StepSeconds(3.1);
  EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);
}

TEST_F(PencilTest, CraftCarvesTheTargetWithEveryToolCutter) {
  Pencil& pencil = MakePencil();
  auto& tools = engine::Scene::current().CreateGameObject("Tools");
  tools.transform().SetParent(&pencil.transform(), false);
  pencil.tools = tools;
  const Craftable& last = *pencil.parts.back().Get();
  Cutter& turning = MakeCutter(last, 3, -0.5f, 4);
  Cutter& flat = MakeCutter(last, 7, -0.3f, 3, CutterMode::TwoSide);
  turning.transform().SetParent(&tools.transform());
  flat.transform().SetParent(&tools.transform());
  // An inactive cutter still has to be collected and used: the count of 2 and the 0.3 faces below
  // depend on it.
  flat.gameObject().SetActive(false);
  pencil.Craft();
  ASSERT_EQ(pencil.cutters.size(), 2u);
  EXPECT_EQ(pencil.targetFilter.Get()->sharedMesh(), last.mesh);
  // The turning cutter works all round, so angle 3 is cut as well. The two-sided one leaves angle
  // 3 at the part's own radius of 0.6 and cuts angles 0 and 5, half of the ten angles apart.
  EXPECT_NEAR(last.GetRange(4, 3), 0.5f, 1e-5f);
  EXPECT_NEAR(last.GetRange(7, 0), 0.3f, 1e-5f) << "bottom face";
  EXPECT_NEAR(last.GetRange(7, 5), 0.3f, 1e-5f) << "face 180° away";
  EXPECT_NEAR(last.GetRange(7, 3), 0.6f, 1e-5f) << "between the faces, uncut";
  // Any turning done while carving must be undone by the end.
  EXPECT_EQ(pencil.transform().localRotation(), glm::identity<glm::quat>());
}

// A new badge may be made in the same frame, which must not find the old one to destroy again.
TEST_F(PencilTest, PrepareDestroysTheBadgeAndForgetsIt) {
  const Pencil& basic = MakePencil("Template");
  Pencil& pencil = MakePencil();
  auto& shown = engine::Scene::current().CreateGameObject("Badge");
  shown.transform().SetParent(&pencil.transform(), false);
  pencil.badge = shown.AddComponent<Badge>();
  // A separate reference, because the pencil's own link is cleared at once while the object itself
  // lives until the frame is stepped.
  const engine::Ref<engine::GameObject> old(shown);
  pencil.Prepare(basic, false);
  EXPECT_EQ(pencil.badge.Get(), nullptr);
  engine::HeadlessDriver().Step(1);
  EXPECT_FALSE(old.IsAlive());
}

TEST_F(PencilTest, FloatConversionsKeepVectorOrder) {
  const std::vector<glm::vec3> vectors = {{1, 2, 3}, {-4, 5.5f, 6}};
  // The caller sizes the destination: three floats for each vector here, and one vector for every
  // three floats on the way back.
  std::vector<float> floats(6);
  Pencil::VectorsToFloats(vectors, floats);
  EXPECT_EQ(floats, (std::vector<float>{1, 2, 3, -4, 5.5f, 6}));
  std::vector<glm::vec3> back(2);
  Pencil::FloatsToVectors(floats, back);
  EXPECT_EQ(back, vectors);
}

}  // namespace
