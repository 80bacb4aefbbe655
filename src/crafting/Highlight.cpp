/*
 * Draws the band between the pencil's surface and the cutter's edge and measures its area. Show
 * copies the cutter's edge into two rows of vertices, builds a mesh from them and starts the
 * pulse; LateUpdate then moves the first row to the pencil's surface and sums the area. Hide stops
 * the pulse and deactivates the object, leaving the last area in place.
 */
#include "crafting/Highlight.h"

#include "crafting/BandShader.h"
#include "engine/render/Shader.h"
#include "game/Accessibility.h"

#include <algorithm>

#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Pencil.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kFaintest = 0.2f;
constexpr float kStrongest = 0.8f;

}  // namespace

Highlight::Highlight() {
  AddFrameCalls(engine::FrameCalls::LateUpdate);
}

void Highlight::Awake() {
  highlight = this;
}

void Highlight::Start() {
  Hide();
}

void Highlight::Show(const Cutter& cutter) {
  gameObject().SetActive(true);

  // Ends the pulse of an earlier Show, so that two tweens never drive the same alpha.
  fade_.Kill();
  if (engine::MeshRenderer* renderer = rend.Get()) {
    std::shared_ptr<engine::Material> material = renderer->material();
    if (material) {
      // The colour-blind-safe band takes its own colour and stripes; the plain band keeps the
      // material it was given.
      const bool safe = Accessibility::safeBand();
      // The shader is switched before the stripes property is looked up below. It is not switched
      // back when the setting goes off; the stripes are set to 0 instead.
      if (safe && &material->shader() != &BandShader::Register()) {
        material->SetShader(BandShader::Register());
      }
      if (material->HasProperty(BandShader::kStripes)) {
        material->SetFloat(BandShader::kStripes, safe ? 1.0f : 0.0f);
      }
      material->SetColor(glm::vec4(safe ? safeColor : glm::vec3(1.0f), kFaintest));
      // Fades between 0.2 and 0.8 and back without end until killed; the lambdas share ownership
      // of the material meanwhile.
      fade_ = engine::Tweens::To([material] { return material->color().w; },
                                 [material](float alpha) {
                                   glm::vec4 color = material->color();
                                   color.w = alpha;
                                   material->SetColor(color);
                                 },
                                 kStrongest, fadeTime)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(-1, engine::LoopType::Yoyo)
                  .SetTarget(*this);
    }
  }

  count = cutter.count;
  step = cutter.step;
  vertices.assign(static_cast<std::size_t>(2 * count), glm::vec3(0.0f));
  const engine::Transform& from = cutter.transform();
  const engine::Transform& to = transform();
  for (int i = 0; i < count; ++i) {
    // Both rows start on the cutter's edge, so the band has no height until LateUpdate moves row
    // 0.
    const glm::vec3 v = to.InverseTransformPoint(from.TransformPoint(cutter.shape[std::size_t(i)]));
    vertices[std::size_t(i)] = v;
    vertices[std::size_t(count + i)] = v;
  }

  triangles_.clear();
  for (int k = 0; k + 1 < count; ++k) {
    // Two triangles per gap between edge points. With count 3 and k 0 they are (0, 4, 1) and (0,
    // 3, 4).
    triangles_.insert(triangles_.end(), {k, k + count + 1, k + 1, k, k + count, k + count + 1});
  }
  mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Highlight";
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles_);
  mesh->MarkDynamic();
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  if (engine::MeshFilter* holder = filter.Get()) {
    holder->SetSharedMesh(mesh);
  }

  LateUpdate();
}

void Highlight::Hide() {
  fade_.Kill();
  gameObject().SetActive(false);
}

void Highlight::LateUpdate() {
  // Cleared before the early returns, so without a pencil or a cutter the area reads 0.
  area = 0.0f;
  const Pencil* current = pencil.Get();
  if (current == nullptr || current->parts.empty() || count == 0) {
    return;
  }
  const Craftable* part = current->parts[0].Get();
  if (part == nullptr) {
    return;
  }
  const engine::Transform& self = transform();
  const int a = part->GetJ();
  const int b = part->GetI(self.TransformPoint(vertices[0]));
  const float h = current->transform().position().y - self.position().y;

  for (int i = 0; i < count; ++i) {
    const float edge = vertices[std::size_t(count + i)].y;
    // Edge point i is matched with ring b + i, which needs the cutter's points spaced like the
    // part's rings.
    const int e = b + i;
    float& surface = vertices[std::size_t(i)].y;
    // The lower surface lies one radius under the axis. With h 0, radius 0.4 and edge -0.1 it is
    // at -0.4 and the band is 0.3 high; once carved past the edge, min holds the height at 0.
    // Points off the part count as finished.
    surface = part->InRange(e) ? std::min(h - current->GetRange(e, a), edge) : edge;
    float slice = (edge - surface) * step;
    // Trapezoid rule: the end points stand for half a step.
    if (i == 0 || i == count - 1) {
      slice *= 0.5f;
    }
    area += slice;
  }
  mesh->SetVertices(vertices);
}
