/*
 * Renders small scenes offscreen and compares the pixels read back with colours worked out by
 * hand. Tests queue geometry with Draw, DrawQuads or DrawParticles, then RenderFrame draws it and
 * overwrites the shared pixels_, so a returned reference shows the latest frame. Tests that need
 * several frames submit their geometry again for each. Most expected colours rest on the fixture's
 * light shining straight from the camera with no ambient. The screenshot test draws to the window
 * instead, and the last test opens a GLES window of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "GpuFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"

namespace engine::test {
namespace {

TEST_F(GpuRender, QuadFacingTheCameraCoversTheMiddleAndLeavesTheCornersClear) {
  const auto quad = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  Material material;
  material.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  // Without gloss there is no highlight on top of the diffuse colour, which lets the centre be
  // compared exactly.
  material.SetFloat("_Glossiness", 0.0f);
  renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
  const PixelBuffer& pixels = RenderFrame({0.0f, 0.0f, 0.2f, 1.0f});
  EXPECT_EQ(pixels.At(kSize / 2, kSize / 2), glm::u8vec4(255, 0, 0, 255));
  // The background's blue of 0.2 is stored as 0.2 × 255 = 51.
  EXPECT_EQ(pixels.At(1, 1), glm::u8vec4(0, 0, 51, 255));
  EXPECT_EQ(pixels.At(kSize - 2, kSize - 2), glm::u8vec4(0, 0, 51, 255));
}

TEST_F(GpuRender, BackFacesAreCulledUnlessTheMaterialIsDoubleSided) {
  // Wound the other way round, the quad shows the camera its back.
  auto quad = std::make_shared<Mesh>();
  const std::vector<glm::vec3> vertices{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  const std::vector<int> triangles{0, 1, 2, 0, 2, 3};
  quad->SetVertices(vertices);
  quad->SetTriangles(triangles);
  quad->RecalculateNormals();
  Material material;
  material.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
  // The default background is black, so a green of 0 means that nothing was drawn here.
  EXPECT_EQ(RenderFrame().At(kSize / 2, kSize / 2).y, 0);

  material.doubleSided = true;
  renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
  // The back side is lit as a face of its own, so it is as bright as a front face would be.
  EXPECT_GT(RenderFrame().At(kSize / 2, kSize / 2).y, 200);
}

TEST_F(GpuRender, FaceTowardTheLightIsBrighterThanFaceAwayFromIt) {
  // Two quads turned 45° left and right of the camera's axis; the light comes from the left.
  renderer_.SetLight({.direction = {1.0f, 0.0f, 0.0f}});
  // The fixture switched ambient light off; the default settings bring it back for the last
  // expectation below.
  renderer_.SetAmbient({});
  const auto quad = MakeQuad(-0.6f, -0.6f, 0.6f, 0.6f);
  Material material;
  material.SetFloat("_Glossiness", 0.0f);
  const glm::vec3 left(-1.2f, 0.0f, 0.0f);
  const glm::vec3 right(1.2f, 0.0f, 0.0f);
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Turned by 45° about y, the normal (0, 0, −1) becomes (−0.71, 0, −0.71) and meets the light
  // travelling along +x at a cosine of 0.71. The other quad's normal leans towards +x, its cosine
  // is −0.71, and only ambient light reaches it.
  renderer_.Draw(quad, 0, material,
                 glm::rotate(glm::translate(glm::mat4(1.0f), left), glm::radians(45.0f), up));
  renderer_.Draw(quad, 0, material,
                 glm::rotate(glm::translate(glm::mat4(1.0f), right), glm::radians(-45.0f), up));
  RenderFrame();
  const glm::u8vec4 lit = PixelAt(left);
  const glm::u8vec4 unlit = PixelAt(right);
  EXPECT_GT(lit.x, unlit.x + 100);
  // Ambient keeps the face away from the light visible.
  EXPECT_GT(unlit.x, 30);
}

TEST_F(GpuRender, GlossyMaterialShowsAHighlightAMatteOneDoesNot) {
  const auto quad = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  // Renders a whole frame per call, so the local material is still alive when it is drawn.
  const auto centre = [&](float glossiness) {
    Material material;
    material.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    material.SetFloat("_Glossiness", glossiness);
    renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
    return RenderFrame().At(kSize / 2, kSize / 2).x;
  };
  const int matte = centre(0.0f);
  const int lacquer = centre(0.9f);
  // Half grey lit head-on is 0.5 × 255 = 127.5. Light, view and normal lie on one line at the
  // centre, which is where a highlight is strongest.
  EXPECT_NEAR(matte, 128, 2);
  EXPECT_GT(lacquer, matte + 60);
}

TEST_F(GpuRender, MeshWithoutNormalsIsShadedWithItsFaceNormal) {
  auto quad = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  // Drops the normals MakeQuad calculated. With no ambient light, a surface shaded without any
  // usable normal would come out dark instead of white.
  quad->SetNormals({});
  Material material;
  material.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  material.SetFloat("_Glossiness", 0.0f);
  renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
  EXPECT_GT(RenderFrame().At(kSize / 2, kSize / 2).x, 250);
}

TEST_F(GpuRender, TransparentBandBlendsOverAnOpaqueOneWhateverTheSubmissionOrder) {
  const auto back = MakeQuad(-2.0f, -2.0f, 2.0f, 2.0f, 1.0f);
  const auto band = MakeQuad(-2.0f, -0.5f, 2.0f, 0.5f, 0.0f);
  Material opaque;
  opaque.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  opaque.SetFloat("_Glossiness", 0.0f);
  Material highlight("Unlit/Transparent");
  highlight.SetColor({0.0f, 0.0f, 1.0f, 0.5f});
  // The band is nearer but submitted first. Drawn in that order it would blend with the black
  // background instead of the red.
  renderer_.Draw(band, 0, highlight, glm::mat4(1.0f));
  renderer_.Draw(back, 0, opaque, glm::mat4(1.0f));
  const PixelBuffer& pixels = RenderFrame();
  const glm::u8vec4 blended = pixels.At(kSize / 2, kSize / 2);
  // Half of the blue band over half of the red leaves 0.5 × 255, about 128, in both channels.
  EXPECT_NEAR(blended.x, 128, 2);
  EXPECT_NEAR(blended.z, 128, 2);
  // Seen from z = −5, the line to this point crosses the band's plane at y = 1.5 × 5/6 = 1.25,
  // well above the band's edge at 0.5.
  const glm::u8vec4 outside = PixelAt({0.0f, 1.5f, 1.0f});
  EXPECT_EQ(outside, glm::u8vec4(255, 0, 0, 255));
}

// Two layers cut to the same surface, as a carved pencil's lacquer and wood are: the inner one,
// pushed back less, shows whichever is drawn last, and the pushed-back outer layer still hides
// what lies a little behind it.
TEST_F(GpuRender, SmallerDepthOffsetWinsOnACoincidentSurfaceInEitherSubmissionOrder) {
  const auto surface = MakeQuad(-2.0f, -2.0f, 2.0f, 2.0f);
  // Lies 0.05 farther from the camera and keeps the default depth offset, so blue pixels would
  // mean the outer layer was pushed back too far.
  const auto behind = MakeQuad(-2.0f, -2.0f, 2.0f, 2.0f, 0.05f);
  Material outer;
  outer.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  outer.SetFloat("_Glossiness", 0.0f);
  outer.depthOffset = 2.0f;
  Material inner;
  inner.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  inner.SetFloat("_Glossiness", 0.0f);
  inner.depthOffset = 1.0f;
  Material far;
  far.SetColor({0.0f, 0.0f, 1.0f, 1.0f});
  far.SetFloat("_Glossiness", 0.0f);
  for (const bool innerFirst : {true, false}) {
    renderer_.Draw(surface, 0, innerFirst ? inner : outer, glm::mat4(1.0f));
    renderer_.Draw(surface, 0, innerFirst ? outer : inner, glm::mat4(1.0f));
    renderer_.Draw(behind, 0, far, glm::mat4(1.0f));
    const PixelBuffer& pixels = RenderFrame();
    // Depth conflicts tend to show up as scattered pixels, so the whole middle block from 16 to 47
    // is checked rather than one sample. Red would mean the outer layer won, blue that the surface
    // behind came through.
    for (int y = kSize / 4; y < kSize * 3 / 4; ++y) {
      for (int x = kSize / 4; x < kSize * 3 / 4; ++x) {
        ASSERT_EQ(pixels.At(x, y), glm::u8vec4(0, 255, 0, 255))
            << "at " << x << "," << y << (innerFirst ? ", inner drawn first" : ", outer first");
      }
    }
  }
}

struct TransparentOrderCase {
  const char* name;
  int farSortingOrder;
  int nearSortingOrder;
  bool nearColourOnTop;
};

// Adds the parameter through WithParamInterface because GpuRender already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class GpuTransparentOrder : public GpuRender,
                            public testing::WithParamInterface<TransparentOrderCase> {};

// Half-transparent red far away and blue close by, over black: whichever is drawn last dominates.
TEST_P(GpuTransparentOrder, FarthestDrawsFirstUnlessTheSortingOrderSaysOtherwise) {
  const auto far = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f, 2.0f);
  const auto near = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
  Material red("Unlit/Transparent");
  red.SetColor({1.0f, 0.0f, 0.0f, 0.5f});
  Material blue("Unlit/Transparent");
  blue.SetColor({0.0f, 0.0f, 1.0f, 0.5f});
  // Submitted nearest first, so submission order alone would get it wrong.
  renderer_.Draw(near, 0, blue, glm::mat4(1.0f), GetParam().nearSortingOrder);
  renderer_.Draw(far, 0, red, glm::mat4(1.0f), GetParam().farSortingOrder);
  const glm::u8vec4 centre = RenderFrame().At(kSize / 2, kSize / 2);
  // The colour drawn last keeps half its strength, about 128, while the one beneath is halved
  // twice to about 64. The gap of 64 leaves room over the margin of 40.
  if (GetParam().nearColourOnTop) {
    EXPECT_GT(centre.z, centre.x + 40);
  } else {
    EXPECT_GT(centre.x, centre.z + 40);
  }
}

// FarRaisedAbove is the row that sets sorting order against distance: the far red quad has order
// 1, draws after the near blue one and ends up on top. In the other two rows the near quad draws
// last.
INSTANTIATE_TEST_SUITE_P(GpuCases, GpuTransparentOrder,
                         testing::Values(TransparentOrderCase{"ByDistance", 0, 0, true},
                                         TransparentOrderCase{"FarRaisedAbove", 1, 0, false},
                                         TransparentOrderCase{"NearRaisedAbove", 0, 1, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(GpuRender, ChangedMeshIsUploadedAgainInPlaceAndOnlyWhenItChanged) {
  auto quad = MakeQuad(-1.0f, -1.0f, 0.0f, 1.0f);
  Material material;
  material.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  // Submits the quad, renders one frame and returns that frame's counters, so each expectation
  // below concerns a single frame.
  const auto frame = [&] {
    renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
    RenderFrame();
    return renderer_.stats();
  };
  RenderStats stats = frame();
  EXPECT_EQ(stats.meshUploads, 1);
  EXPECT_GT(stats.bufferAllocations, 0);
  // The quad ends at x = 0, the middle of the picture, so ten pixels to the right of it there is
  // only background.
  EXPECT_EQ(pixels_.At(kSize / 2 + 10, kSize / 2).x, 0);

  stats = frame();
  EXPECT_EQ(stats.meshUploads, 0);
  EXPECT_EQ(stats.bufferAllocations, 0);

  // Same size, new positions: the quad moves to the right half.
  const std::vector<glm::vec3> moved{{0, -1, 0}, {0, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  // Four vertices replace four, so the data has to be sent again but fits the buffers already
  // allocated.
  quad->SetVertices(moved);
  stats = frame();
  EXPECT_EQ(stats.meshUploads, 1);
  EXPECT_EQ(stats.bufferAllocations, 0);
  EXPECT_GT(pixels_.At(kSize / 2 + 10, kSize / 2).x, 200);
  EXPECT_EQ(pixels_.At(kSize / 2 - 10, kSize / 2).x, 0);

  // A larger mesh needs larger buffers.
  const auto bigger = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  std::vector<glm::vec3> vertices = bigger->vertices();
  // No triangle uses this fifth vertex; it is there only to make the vertex data outgrow its
  // buffer.
  vertices.push_back({5, 5, 0});
  quad->SetVertices(vertices);
  stats = frame();
  EXPECT_EQ(stats.meshUploads, 1);
  EXPECT_GT(stats.bufferAllocations, 0);
}

TEST_F(GpuRender, SubMeshesDrawTheirOwnIndexRanges) {
  auto mesh = std::make_shared<Mesh>();
  // Each half has four vertices of its own, and submesh 1 indexes from 4. The mesh is given no
  // normals, so it is shaded with its face normals.
  const std::vector<glm::vec3> vertices{{-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {0, -1, 0},
                                        {0, -1, 0},  {0, 1, 0},  {1, 1, 0}, {1, -1, 0}};
  mesh->SetVertices(vertices);
  mesh->SetSubMeshCount(2);
  const std::vector<int> left{0, 1, 2, 0, 2, 3};
  const std::vector<int> right{4, 5, 6, 4, 6, 7};
  mesh->SetTriangles(left, 0);
  mesh->SetTriangles(right, 1);
  Material red;
  red.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  red.SetFloat("_Glossiness", 0.0f);
  // The copy takes over the zero gloss, so the two materials differ only in colour.
  Material green = red;
  green.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  renderer_.Draw(mesh, 0, red, glm::mat4(1.0f));
  renderer_.Draw(mesh, 1, green, glm::mat4(1.0f));
  const PixelBuffer& pixels = RenderFrame();
  EXPECT_GT(pixels.At(kSize / 2 - 8, kSize / 2).x, 200);
  EXPECT_EQ(pixels.At(kSize / 2 - 8, kSize / 2).y, 0);
  EXPECT_GT(pixels.At(kSize / 2 + 8, kSize / 2).y, 200);
  EXPECT_EQ(pixels.At(kSize / 2 + 8, kSize / 2).x, 0);
}

// Four corners of a screen rectangle, in pixels.
std::vector<QuadVertex> ScreenRect(float x0, float y0, float x1, float y1, glm::vec4 colour) {
  // The corners run bottom-left, top-left, top-right, bottom-right, and v grows with y, so v = 0
  // belongs to the lower edge.
  return {{{x0, y0, 0}, {0, 0}, colour},
          {{x0, y1, 0}, {0, 1}, colour},
          {{x1, y1, 0}, {1, 1}, colour},
          {{x1, y0, 0}, {1, 0}, colour}};
}

TEST_F(GpuRender, InterfaceQuadsDrawOverTheSceneInPixels) {
  // At z = −4 the quad is one unit from the camera, so it fills the picture and would hide the
  // interface if depth decided.
  const auto quad = MakeQuad(-3.0f, -3.0f, 3.0f, 3.0f, -4.0f);  // right before the camera
  Material material;
  material.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
  const auto rect = ScreenRect(0.0f, 0.0f, kSize / 2.0f, kSize, {0.0f, 1.0f, 0.0f, 1.0f});
  renderer_.DrawQuads(rect, nullptr, glm::mat4(1.0f), RenderLayer::UI);
  const PixelBuffer& pixels = RenderFrame();
  // Column 16 lies inside the rectangle, which ends at 32; column 48 lies outside it and must
  // still show the scene.
  EXPECT_EQ(pixels.At(kSize / 4, kSize / 2), glm::u8vec4(0, 255, 0, 255));
  EXPECT_GT(pixels.At(3 * kSize / 4, kSize / 2).x, 200);
}

TEST_F(GpuRender, CoverageTextureGivesGlyphQuadsTheirShape) {
  // Left column covered, right column empty; the vertex colour gives the glyph its colour.
  auto atlas = std::make_shared<Texture>(2, 1, TextureFormat::Alpha8);
  const std::uint8_t coverage[] = {255, 0};
  atlas->SetPixels(coverage);
  // The left sample sits at u = 16.5 / 64 = 0.258, just past the texel centre at 0.25, so linear
  // filtering would mix in some of the empty column and break the exact comparison.
  atlas->linearFilter = false;
  const auto rect = ScreenRect(0.0f, 0.0f, kSize, kSize, {1.0f, 1.0f, 0.0f, 1.0f});
  renderer_.DrawQuads(rect, atlas, glm::mat4(1.0f), RenderLayer::UI);
  const PixelBuffer& pixels = RenderFrame();
  EXPECT_EQ(pixels.At(kSize / 4, kSize / 2), glm::u8vec4(255, 255, 0, 255));
  EXPECT_EQ(pixels.At(3 * kSize / 4, kSize / 2), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(GpuRender, PictureTextureIsDrawnTheRightWayUp) {
  // Top row red, bottom row blue, as a decoded picture stores them.
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
  auto picture = std::make_shared<Texture>(1, 2, rgba);
  picture->linearFilter = false;
  const auto rect = ScreenRect(0.0f, 0.0f, kSize, kSize, glm::vec4(1.0f));
  renderer_.DrawQuads(rect, picture, glm::mat4(1.0f), RenderLayer::UI);
  const PixelBuffer& pixels = RenderFrame();
  // Rows are counted from the bottom of the target, so row 48 is in the upper half and has to show
  // the picture's first row.
  EXPECT_EQ(pixels.At(kSize / 2, 3 * kSize / 4), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(pixels.At(kSize / 2, kSize / 4), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(GpuRender, ParticlesFaceTheCameraFromAnyDirection) {
  Material material("Particles");
  // All four vertices share one centre and differ in their corner offsets. The offsets are applied
  // in relation to the camera, which is what the second view below checks.
  const auto particle = [](glm::vec3 centre) {
    const glm::vec4 colour(0.0f, 1.0f, 1.0f, 1.0f);
    return std::vector<ParticleVertex>{{centre, {-0.5f, -0.5f}, {0, 0}, colour},
                                       {centre, {-0.5f, 0.5f}, {0, 1}, colour},
                                       {centre, {0.5f, 0.5f}, {1, 1}, colour},
                                       {centre, {0.5f, -0.5f}, {1, 0}, colour}};
  };
  const auto seen = [&] {
    const auto vertices = particle({0.0f, 0.0f, 0.0f});
    renderer_.DrawParticles(vertices, material);
    return RenderFrame().At(kSize / 2, kSize / 2);
  };
  EXPECT_EQ(seen(), glm::u8vec4(0, 255, 255, 255));
  // Seen from the side, a quad in the world's xy plane would be an edge; a particle is not.
  camera_.position = {-5.0f, 0.0f, 0.0f};
  // A quarter turn about y swings the forward axis from +z to +x, so from x = −5 the camera looks
  // at the particle again.
  camera_.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(seen(), glm::u8vec4(0, 255, 255, 255));
}

// Registered while a renderer is running: the program is built for the first frame that draws it.
// One that does not build draws nothing, says so, and leaves the rest of the frame alone.
TEST_F(GpuRender, ShaderKindRegisteredLaterDrawsAndABrokenOneDrawsNothing) {
  const Shader& flat = Shader::Register({.name = "Test/LateFlat",
                                         .properties = {{"_Color", ShaderPropertyType::Color}},
                                         .vertexFiles = {"Unlit.vert"},
                                         .fragmentFiles = {"UnlitTransparent.frag"}});
  // The fragment stage names a file that is not there, which makes the build of this program fail.
  const Shader& broken = Shader::Register({.name = "Test/Broken",
                                           .properties = {},
                                           .vertexFiles = {"Unlit.vert"},
                                           .fragmentFiles = {"NoSuchStage.frag"}});
  Material left(flat);
  left.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  const Material right(broken);
  // The test keeps no hold on these meshes after the call, so the renderer has to keep what it
  // needs of them until RenderFrame.
  renderer_.Draw(MakeQuad(-1.0f, -1.0f, 0.0f, 1.0f), 0, left, glm::mat4(1.0f));
  renderer_.Draw(MakeQuad(0.0f, -1.0f, 1.0f, 1.0f), 0, right, glm::mat4(1.0f));
  {
    // Scoped so that the capture further down starts without this frame's message.
    LogCapture log;
    RenderFrame();
    EXPECT_TRUE(log.Logged(broken.name()));
  }
  EXPECT_EQ(pixels_.At(kSize / 2 - 8, kSize / 2), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(pixels_.At(kSize / 2 + 8, kSize / 2), glm::u8vec4(0, 0, 0, 255));
  // Two draws were submitted, but the one whose program failed is not counted.
  EXPECT_EQ(renderer_.stats().drawCalls, 1);

  renderer_.Draw(MakeQuad(0.0f, -1.0f, 1.0f, 1.0f), 0, right, glm::mat4(1.0f));
  LogCapture log;
  RenderFrame();
  EXPECT_TRUE(log.lines().empty()) << "a failed program is tried once, not every frame";
}

TEST_F(GpuRender, ScreenshotWritesTheBackBufferAsPng) {
  const auto quad = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  Material material;
  material.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  material.SetFloat("_Glossiness", 0.0f);
  renderer_.Draw(quad, 0, material, glm::mat4(1.0f));
  const glm::ivec2 size = window_->drawableSize();
  // The window's drawable size can differ from the fixture's target, so the camera has to follow
  // it.
  camera_.pixelWidth = static_cast<float>(size.x);
  camera_.pixelHeight = static_cast<float>(size.y);
  // Without a target the frame goes to the window's back buffer. It is captured before any buffer
  // swap, after which its contents would be undefined.
  renderer_.Render(camera_, {0.0f, 0.0f, 1.0f, 0.0f});
  const auto path =
      std::filesystem::temp_directory_path() /
      ("render-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
  ASSERT_TRUE(renderer_.CaptureScreenshot(path.string(), size.x, size.y));
  int width = 0, height = 0, channels = 0;
  // The final 4 makes the decoder return four channels whatever the file holds; the lookup below
  // steps by four bytes and depends on it.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  // Removed before the next assertion, so a failed decode leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(data, nullptr);
  // From here on the checks are EXPECT rather than ASSERT, so a mismatch still reaches the call
  // that frees the pixels.
  EXPECT_EQ(width, size.x);
  EXPECT_EQ(height, size.y);
  const auto at = [&](int x, int y) {
    const stbi_uc* p = data + (static_cast<std::size_t>(y) * width + x) * 4;
    return glm::u8vec4(p[0], p[1], p[2], p[3]);
  };
  // Opaque although the background was cleared with zero alpha.
  EXPECT_EQ(at(2, 2), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(at(width / 2, height / 2), glm::u8vec4(255, 0, 0, 255));
  stbi_image_free(data);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The phone build compiles the same sources under "#version 300 es".
TEST(GpuEmbeddedProfile, EveryProgramBuildsAndDrawsUnderGles3) {
  auto window = Window::Create({.gles = true, .vsync = false, .hidden = true});
  if (!window)
    GTEST_SKIP() << "no GLES 3.0 context on this machine";
  // Declared after the window, and therefore destroyed before it, while its GL context still
  // exists.
  RenderTexture target;
  Renderer renderer;
  ASSERT_TRUE(renderer.Initialize(true));
  ASSERT_TRUE(target.Create(16, 16));
  const auto quad = MakeQuad(-1.0f, -1.0f, 1.0f, 1.0f);
  const Material material;
  renderer.Draw(quad, 0, material, glm::mat4(1.0f));
  CameraView camera;
  camera.position = {0.0f, 0.0f, -3.0f};
  camera.pixelWidth = camera.pixelHeight = 16.0f;
  renderer.Render(camera, {0.0f, 0.0f, 0.0f, 1.0f}, &target);
  PixelBuffer pixels;
  target.ReadPixels(pixels);
  // The bound is loose because this renderer keeps its default light and ambient, not the
  // fixture's head-on light.
  EXPECT_GT(pixels.At(8, 8).x, 100);
}

}  // namespace
}  // namespace engine::test
