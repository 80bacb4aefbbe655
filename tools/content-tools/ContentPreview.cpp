/*
 * Draws parts of the built templates straight into a render target and reads the picture back.
 * Each picture method first hands its meshes to the renderer and then calls Finish, which renders
 * them with a camera and fills pixels_. All pictures of one ContentPreview share that buffer, so a
 * returned reference shows the latest picture only; copy it to keep or alter one. The content,
 * templates, renderer and target are held by reference and must outlive the object.
 */
#include "content-tools/ContentPreview.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "content-tools/ColourVision.h"
#include "crafting/Craftable.h"
#include "crafting/Cutter.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/Set.h"

ContentPreview::ContentPreview(const Content& content, const ContentTemplates& templates,
                               engine::Renderer& renderer, engine::RenderTexture& target)
    : content_(content), templates_(templates), renderer_(renderer), target_(target) {
  const EnvironmentDefinition& environment = content.environment;
  // The light is set once, here, on the renderer the caller passed in; the picture methods rely on
  // it staying so.
  renderer_.SetLight({glm::vec3(environment.lightDirection),
                      glm::vec3(environment.lightColor) * environment.lightIntensity, 1.0f});
  renderer_.SetAmbient({glm::vec3(environment.ambient) * 1.2f, glm::vec3(environment.ambient)});
  for (const BoxDefinition& box : environment.boxes) {
    // Box is given half the size. boxes_, boxMaterials_ and environment.boxes share one index,
    // which DrawEnvironment relies on, so a box whose material is not found still gets a default
    // one.
    boxes_.push_back(engine::Primitives::Box(glm::vec3(0.0f), box.size * 0.5f));
    auto found = templates.materials.find(box.material);
    boxMaterials_.push_back(
        found != templates.materials.end() ? found->second : std::make_shared<engine::Material>());
  }
  targetMaterial_ = std::make_shared<engine::Material>("Standard");
  targetMaterial_->SetColor(glm::vec4(0.85f, 0.87f, 0.9f, 1.0f));
}

// Walks down from the object, multiplying each local matrix onto its parent's. A given lacquer or
// core replaces the material of the Color or Rod parts; with null, a part keeps its own. The
// object passed in is drawn whatever its active flag says.
void ContentPreview::DrawHierarchy(const engine::GameObject& object, const glm::mat4& world,
                                   const std::shared_ptr<engine::Material>& lacquer,
                                   const std::shared_ptr<engine::Material>& core) {
  const engine::Transform& transform = object.transform();
  // Translation times rotation times scale: a point is scaled first and moved last. Shelf and
  // Colours count on the translation being leftmost, since they cancel it by multiplying its
  // inverse onto world.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.localPosition()) *
                    glm::mat4_cast(transform.localRotation()) *
                    glm::scale(glm::mat4(1.0f), transform.localScale());
  glm::mat4 placed = world * local;
  const auto* filter = object.GetComponent<engine::MeshFilter>();
  const auto* renderer = object.GetComponent<engine::MeshRenderer>();
  // An object without a mesh or material draws nothing itself, but its children are still visited.
  if (filter && renderer && filter->sharedMesh() && renderer->sharedMaterial()) {
    std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
    if (const auto* part = object.GetComponent<Craftable>()) {
      if (part->type == CraftableType::Color && lacquer)
        material = lacquer;
      if (part->type == CraftableType::Rod && core)
        material = core;
    }
    renderer_.Draw(filter->sharedMesh(), 0, *material, placed);
  }
  for (int i = 0; i < transform.childCount(); ++i) {
    // Hidden children (the tools, a hidden target) stay hidden; only the template root's own
    // inactive flag is looked past.
    const engine::GameObject& child = transform.GetChild(i).gameObject();
    if (child.activeSelf()) {
      DrawHierarchy(child, placed, lacquer, core);
    }
  }
}

void ContentPreview::DrawEnvironment() {
  const EnvironmentDefinition& environment = content_.environment;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    renderer_.Draw(boxes_[i], 0, *boxMaterials_[i],
                   glm::translate(glm::mat4(1.0f), environment.boxes[i].position));
  }
}

const engine::PixelBuffer& ContentPreview::Finish(const engine::CameraView& camera) {
  // Comes after the Draw calls of a picture. ReadPixels overwrites pixels_, and with it what
  // earlier returned references show.
  renderer_.Render(camera, content_.environment.background, &target_);
  target_.ReadPixels(pixels_);
  return pixels_;
}

engine::CameraView ContentPreview::ShelfCamera() const {
  // The first framing is the set framing, so the scene needs at least one.
  const CameraFraming& framing = content_.scene.framings[0];
  engine::CameraView camera;
  camera.position = framing.position;
  camera.rotation = engine::Euler(framing.angles);
  camera.fieldOfView = framing.fieldOfView;
  // Taken from the target, so the view keeps the proportions of the picture whatever size was
  // asked for.
  camera.pixelWidth = static_cast<float>(target_.width());
  camera.pixelHeight = static_cast<float>(target_.height());
  return camera;
}

engine::CameraView ContentPreview::CloseCamera(glm::vec3 centre, float height) const {
  engine::CameraView camera;
  camera.fieldOfView = 30.0f;
  // Half the height over the tangent of half the 30 degree field of view, so that `height` about
  // fills the picture at the centre. A height of 6 gives 3 / 0.268, about 11.2 units.
  float distance = height / 2.0f / std::tan(glm::radians(15.0f));
  camera.position = centre + glm::vec3(0.0f, height * 0.25f, -distance);
  // The camera sits a quarter of the height above the centre, and this pitch aims it back there.
  // Both lengths grow with the height, so the angle is about 7.6 degrees for any height.
  camera.rotation = engine::Euler(glm::degrees(std::atan(height * 0.25f / distance)), 0.0f, 0.0f);
  camera.pixelWidth = static_cast<float>(target_.width());
  camera.pixelHeight = static_cast<float>(target_.height());
  return camera;
}

const engine::PixelBuffer& ContentPreview::Shelf(std::size_t set) {
  DrawEnvironment();
  const engine::GameObject& object = templates_.sets[set].set.Get()->gameObject();
  glm::mat4 world = glm::translate(glm::mat4(1.0f), content_.scene.setPosition);
  // Drawn from the set object down, so the template root's placement does not count.
  DrawHierarchy(object, world * glm::inverse(glm::translate(glm::mat4(1.0f),
                                                            object.transform().localPosition())));
  return Finish(ShelfCamera());
}

const engine::PixelBuffer& ContentPreview::PencilAndTarget(std::size_t set, std::size_t pencil) {
  const SetTemplate& entry = templates_.sets[set];
  const Pencil& shelf = *entry.pencils[pencil].Get();
  // The uncarved pencil above, the carved target below, both lying along x.
  glm::mat4 above = glm::translate(glm::mat4(1.0f), glm::vec3(-4.0f, 1.4f, 0.0f));
  // The camera below looks at y = 0, midway between the two pencils at 1.4 and -1.4.
  glm::mat4 below = glm::translate(glm::mat4(1.0f), glm::vec3(-4.0f, -1.4f, 0.0f));
  for (const auto& part : entry.basicPencil.Get()->parts) {
    // Only mesh and material are taken from a part; its own transform is left out, and the whole
    // pencil is placed by one matrix.
    const Craftable& p = *part.Get();
    renderer_.Draw(p.mesh, 0, *p.rend.Get()->sharedMaterial(), above);
  }
  for (const auto& part : shelf.parts) {
    const Craftable& p = *part.Get();
    renderer_.Draw(p.mesh, 0, *p.rend.Get()->sharedMaterial(), below);
  }
  return Finish(CloseCamera(glm::vec3(2.0f, 0.0f, 0.0f), 6.0f));
}

const engine::PixelBuffer& ContentPreview::CutterPicture(std::size_t set, std::size_t pencil,
                                                         std::size_t phase) {
  const Cutter& cutter = *templates_.sets[set].pencils[pencil].Get()->cutters[phase].Get();
  const auto* renderer = cutter.GetComponent<engine::MeshRenderer>();
  glm::mat4 place = glm::rotate(glm::mat4(1.0f), glm::radians(-20.0f), glm::vec3(0, 1, 0));
  renderer_.Draw(cutter.mesh, 0, *renderer->sharedMaterial(), place);
  // The larger side with a margin. A cutter of 4 by 2 has an extent of 5.2 and a view height of
  // 3.12; the height may be less than the width because a landscape target shows more across than
  // up.
  float extent = std::max(cutter.size.x, cutter.size.y) * 1.3f;
  // Looks at a point half the cutter's height below its origin.
  return Finish(CloseCamera(glm::vec3(0.0f, -cutter.size.y * 0.5f, 0.0f), extent * 0.6f));
}

const engine::PixelBuffer& ContentPreview::Colours(std::size_t set) {
  const SetTemplate& entry = templates_.sets[set];
  // The set's first pencil, carved, in each variant, standing side by side.
  const engine::GameObject& pencil = entry.pencils[0].Get()->gameObject();
  for (std::size_t k = 0; k < entry.colors.size(); ++k) {
    // Variants stand 3 units apart from x = -6, so five of them, at -6, -3, 0, 3 and 6, are
    // centred on the view. The quarter turn about z stands the pencil, which lies along x,
    // upright.
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(-6.0f + 3.0f * float(k), 0, 0)) *
                      glm::mat4_cast(engine::Euler(0.0f, 0.0f, 90.0f));
    // Cancels the pencil's own shelf position, which DrawHierarchy would otherwise add to the
    // place given here.
    glm::mat4 unplaced =
        place * glm::inverse(glm::translate(glm::mat4(1.0f), pencil.transform().localPosition()));
    // Lacquer and rod material are paired by index, so the set needs a rod for each colour.
    DrawHierarchy(pencil, unplaced, entry.colors[k], entry.rods[k]);
  }
  return Finish(CloseCamera(glm::vec3(0.0f, 0.0f, 0.0f), 21.0f));
}

void ContentPreview::SimulateDeuteranopia(engine::PixelBuffer& pixels) {
  // Four bytes a pixel; the fourth, alpha, is left as it is. The bound passes over an incomplete
  // last pixel.
  for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    glm::vec3 colour{pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
    // The half rounds to the nearest byte, because the cast below cuts off the fraction: 127.6
    // becomes 128.1 and is stored as 128. Simulate clamps its result to 0 to 1, so the value fits
    // a byte.
    glm::vec3 seen = ColourVision::Deuteranopia(colour / 255.0f) * 255.0f + 0.5f;
    for (int c = 0; c < 3; ++c) {
      pixels.rgba[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(seen[c]);
    }
  }
}
