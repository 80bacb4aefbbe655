/*
 * Checks how a DrawList orders and batches what is submitted to it, without opening a window or GL
 * context. The table-driven cases turn each row into a mesh or quad submission, sort with an
 * identity view and compare the items' sequence numbers with the expected order. The remaining
 * tests look at vertex batches, at meshes that belong to a view, and at the state after Clear.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"

namespace engine {
namespace {

struct Submission {
  // Handed over as it is for quads. A mesh gets its layer from its material's queue, so here the
  // value only states what that should come to.
  RenderLayer layer;
  int queue;  // meshes only; quads always sit in the transparent queue
  int sortingOrder;
  float z;  // view depth: with an identity view, larger is farther
  bool quads = false;
};

struct OrderCase {
  const char* name;
  std::vector<Submission> submissions;
  std::vector<std::uint32_t> expected;  // 1-based submission numbers in drawing order
};

class DrawListOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(DrawListOrder, SortsAsTheLayersRulesSay) {
  DrawList list;
  // A deque leaves its elements in place as it grows, so references handed to the list stay valid
  // through the sort; a vector could move them.
  std::deque<Material> materials;
  const QuadVertex quad[4] = {};
  for (const Submission& s : GetParam().submissions) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, s.z));
    if (s.quads) {
      list.AddQuads(quad, nullptr, world, s.layer, s.sortingOrder);
      continue;
    }
    Material& material = materials.emplace_back();
    material.SetRenderQueue(s.queue);
    // Guards the table itself: a row's layer must agree with what its queue makes of the material,
    // 2500 being opaque and 3000 transparent.
    ASSERT_EQ(material.transparent(), s.layer == RenderLayer::Transparent);
    // The sort point is the matrix's translation column, here (0, 0, s.z).
    list.AddMesh(nullptr, 0, 3, material, world, glm::vec3(world[3]), s.sortingOrder);
  }
  list.Sort(glm::mat4(1.0f));
  std::vector<std::uint32_t> order;
  for (const DrawItem& item : list.items())
    order.push_back(item.sequence);
  EXPECT_EQ(order, GetParam().expected);
}

constexpr RenderLayer kOpaque = RenderLayer::Opaque;
constexpr RenderLayer kTransparent = RenderLayer::Transparent;
constexpr RenderLayer kUI = RenderLayer::UI;

// In the farthest-first row the depths 1, 5 and 3 give 2, 3, 1; the middle submission is a quad,
// so quads and meshes have to share one ordering.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListOrder,
    testing::Values(
        // Depth and sorting order do not reorder opaque geometry; the queue does.
        OrderCase{"OpaqueByQueueThenSubmission",
                  {{kOpaque, 2000, 5, 1.0f}, {kOpaque, 1000, 0, 9.0f}, {kOpaque, 2000, -5, 9.0f}},
                  {2, 1, 3}},
        OrderCase{"TransparentBySortingOrderFirst",
                  {{kTransparent, 3000, 1, 9.0f}, {kTransparent, 4000, 0, 1.0f}},
                  {2, 1}},
        OrderCase{"TransparentThenByQueue",
                  {{kTransparent, 4000, 0, 9.0f}, {kTransparent, 3000, 0, 1.0f}},
                  {2, 1}},
        OrderCase{"TransparentThenFarthestFirst",
                  {{kTransparent, 3000, 0, 1.0f},
                   {kTransparent, 3000, 0, 5.0f, true},
                   {kTransparent, 3000, 0, 3.0f}},
                  {2, 3, 1}},
        OrderCase{"TransparentTiesKeepSubmissionOrder",
                  {{kTransparent, 3000, 0, 2.0f, true}, {kTransparent, 3000, 0, 2.0f}},
                  {1, 2}},
        // UI ignores depth: sorting order, then submission.
        OrderCase{"UiBySortingOrderThenSubmission",
                  {{kUI, 0, 1, 1.0f, true}, {kUI, 0, 0, 1.0f, true}, {kUI, 0, 1, 9.0f, true}},
                  {2, 1, 3}},
        OrderCase{
            "LayersBeforeEverythingElse",
            {{kUI, 0, -9, 1.0f, true}, {kTransparent, 3000, -9, 9.0f}, {kOpaque, 2500, 9, 1.0f}},
            {3, 2, 1}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DrawList, BatchesKeepWholeQuadsAndClearingEmptiesEverything) {
  DrawList list;
  const Material material("Particles");
  // Seven vertices make one whole quad with three left over. Vertex 4 belongs to the remainder, so
  // its depth of 4 must not reach the sort point.
  std::vector<ParticleVertex> particles(7);
  particles[0].center = {0.0f, 0.0f, 2.0f};
  particles[4].center = {0.0f, 0.0f, 4.0f};
  list.AddParticles(std::span(particles).first(3), material, nullptr, 0);
  EXPECT_TRUE(list.items().empty()) << "less than one quad adds nothing";
  list.AddParticles(particles, material, nullptr, 0);
  const QuadVertex quads[8] = {};
  list.AddQuads(quads, nullptr, glm::mat4(1.0f), RenderLayer::UI, 0);
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_EQ(list.items()[0].count, 4u);
  EXPECT_EQ(list.items()[0].sortPoint, glm::vec3(0.0f, 0.0f, 2.0f)) << "one whole quad, its centre";
  EXPECT_EQ(list.particleVertices().size(), 4u);
  // Quad vertices are counted in their own array, so the range starts at 0 although four particle
  // vertices were added earlier.
  EXPECT_EQ(list.items()[1].first, 0u);
  EXPECT_EQ(list.items()[1].count, 8u);
  list.Clear();
  EXPECT_TRUE(list.items().empty());
  EXPECT_TRUE(list.particleVertices().empty());
  EXPECT_TRUE(list.quadVertices().empty());
}

// A view's meshes draw in the UI layer at the view's sorting order, opaque materials too, in
// submission order among the quads around them; a cleared list numbers its views from 1 again.
TEST(DrawList, ViewMeshesStayTogetherInTheUiLayerAtTheirViewsPlace) {
  DrawList list;
  const Material opaque;
  const QuadVertex quad[4] = {};
  list.AddMesh(nullptr, 0, 3, opaque, glm::mat4(1.0f), glm::vec3(0.0f), 0);
  list.AddQuads(quad, nullptr, glm::mat4(1.0f), RenderLayer::UI, 2);
  const std::uint32_t view = list.AddView({.viewport = {1, 2, 30, 40}, .sortingOrder = 2});
  list.AddViewMesh(view, nullptr, 0, 3, opaque, glm::mat4(1.0f));
  list.AddViewMesh(view, nullptr, 3, 6, opaque, glm::mat4(1.0f));
  list.AddQuads(quad, nullptr, glm::mat4(1.0f), RenderLayer::UI, 2);
  list.AddQuads(quad, nullptr, glm::mat4(1.0f), RenderLayer::UI, 1);
  list.Sort(glm::mat4(1.0f));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> order;  // submission, view
  for (const DrawItem& item : list.items())
    order.emplace_back(item.sequence, item.view);
  // AddView takes no sequence number, so the view's meshes are 3 and 4. The opaque mesh leads by
  // layer, quad 6 follows with sorting order 1, and the items at order 2 keep their submission
  // order. View 0 marks an item outside any view.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{1, 0}, {6, 0}, {2, 0},
                                                                      {3, 1}, {4, 1}, {5, 0}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(list.view(view).viewport, glm::ivec4(1, 2, 30, 40));
  list.Clear();
  EXPECT_EQ(list.AddView({}), 1u);
}

}  // namespace
}  // namespace engine
