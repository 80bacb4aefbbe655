/*
 * Simulates the carving of pencils frame by frame, without input or a running stage. Check plays
 * each shelf pencil from its own set's blank and from those of sets with another body; Play makes
 * a throwaway copy and sends it through PlayPhase once per cutter, in order, each phase cutting
 * what the ones before it left. One highlight serves the phases of a round. During a round the
 * static BasicBehaviour::pencil points to the copy, so rounds cannot overlap.
 */
#include "content-tools/PlayabilityCheck.h"

#include <fmt/format.h>

#include "crafting/Craftable.h"
#include "crafting/CutLimits.h"
#include "crafting/Cutter.h"
#include "crafting/Highlight.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// How far below its target the stroke starts, and how far it rises per frame: a steady push
// that the snapping glide would otherwise finish.
constexpr float kStrokeLength = 2.0f;
constexpr float kStrokeStep = 0.05f;
// Frames held at the target before the highlight is read, one full turn of the pencil.
constexpr int kHoldFrames = 60;

// Gives each part the same cutter pose and turn, so the parts are cut in step, and adds up the
// widths they report.
float CutAll(const Pencil& pencil, const Cutter& cutter, float turn) {
  float width = 0.0f;
  for (const auto& part : pencil.parts) {
    width += part.Get()->Cut(cutter, turn);
  }
  return width;
}

void StopAll(const Pencil& pencil) {
  for (const auto& part : pencil.parts) {
    part.Get()->StopCut();
  }
}

// Builds by hand the object a Highlight needs: the filter and renderer are added first so that
// they can be assigned to it. The caller destroys the game object.
Highlight& MakeHighlight(glm::vec3 position) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject("Playability Highlight");
  object.transform().SetPosition(position);
  auto& filter = object.AddComponent<engine::MeshFilter>();
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Transparent"));
  auto& highlight = object.AddComponent<Highlight>();
  highlight.filter = filter;
  highlight.rend = renderer;
  return highlight;
}

// One phase as the Cut stage runs it, with the player's hand replaced by a straight push that the
// stage's drag limits hold in. Returns the area left; `breaks` is set when the push would have
// risen past the height at which the stage breaks the pencil.
float PlayPhase(const SceneValues& scene, bool tutorial, float shortfall, Pencil& pencil,
                const Cutter& current, Highlight& highlight, bool& breaks) {
  engine::Transform& pose = pencil.transform();
  pose.SetPosition(CutLimits::PencilTarget(scene.pencilPosition, tutorial));
  // The pencil takes the cutter's angles negated and the copied cutter is set upright below, so
  // the stroke can go straight up whatever angle the cutter was mounted at.
  pose.SetRotation(engine::Euler(-current.transform().localEulerAngles()));
  highlight.Show(current);

  // Read after the pencil is placed and turned, since a cutter parented to the pencil moves with
  // it. A shortfall of 0.1 puts the end of the stroke 0.1 below the target.
  glm::vec3 worldTarget = current.transform().position();
  glm::vec3 target{worldTarget.x, worldTarget.y - shortfall, scene.cutterPosition.z};
  // The copy does the moving, while `current` stays where it is as the target the highlight was
  // shown for.
  Cutter& cutter = engine::Instantiate(current);
  cutter.transform().SetParent(nullptr, false);
  cutter.transform().SetRotation(glm::identity<glm::quat>());

  const bool turning = current.mode == CutterMode::Turn;
  // Turn cutters rotate the pencil by scene.rotate per second, spread over 60 frames; for the
  // other modes it stands still during the stroke.
  const float turn = turning ? scene.rotate * kFrame : 0.0f;
  // One frame, in a fixed order: the drag limits are applied first, so the break test and the cut
  // see the position the cutter really takes; the pencil turns after the cut, and the highlight
  // updates last, on the result. `breaks` stays set once a frame has set it, through later phases
  // too.
  auto frame = [&](glm::vec3 position) {
    position = CutLimits::ClampDrag(position);
    breaks = breaks || CutLimits::AboveBreakHeight(position.y, pose.position().y);
    cutter.transform().SetPosition(position);
    CutAll(pencil, cutter, turn);
    if (turning) {
      pose.Rotate(glm::vec3(turn, 0.0f, 0.0f));
    }
    highlight.LateUpdate();
  };
  // About 40 frames, from 2 units below the target up to just under it; the hold that follows is
  // what reaches the target itself.
  for (float rise = kStrokeLength; rise > 0.0f; rise -= kStrokeStep) {
    frame(target - glm::vec3(0.0f, rise, 0.0f));
  }
  for (int i = 0; i < kHoldFrames; ++i) {
    frame(target);
  }
  // Read before the other faces are cut, so for a flat-face phase it is what the stroke left on
  // the first face.
  float area = highlight.area;
  StopAll(pencil);
  if (!turning) {
    // Each face change lifts the pencil over the resting cutter and brings the next face down.
    for (int face = 1; face < current.sides(); ++face) {
      pose.Rotate(glm::vec3(360.0f / static_cast<float>(current.mode), 0.0f, 0.0f));
      frame(target);
    }
  }
  pencil.UpdateMeshes();
  engine::Destroy(cutter.gameObject());
  return area;
}

}  // namespace

PlayabilityCheck::Result PlayabilityCheck::Play(const SceneValues& scene, const Pencil& blank,
                                                const Pencil& pencil, bool tutorial,
                                                float shortfall) {
  Result result;
  // Carves a detached copy, so the shelf template keeps its shape for the next round.
  Pencil& played = engine::Instantiate(pencil);
  played.transform().SetParent(nullptr, false);
  played.Prepare(blank, true);
  engine::Ref<Pencil> previous = BasicBehaviour::pencil;
  // Points the shared reference to the copy while the phases run and the score is taken; the
  // former value is put back afterwards.
  BasicBehaviour::pencil = played;
  Highlight& highlight = MakeHighlight(scene.pencilPosition);
  for (const auto& current : played.cutters) {
    result.areas.push_back(
        PlayPhase(scene, tutorial, shortfall, played, *current.Get(), highlight, result.breaks));
  }
  // Only after the last phase, as the score is for the finished pencil.
  played.ComputeScore();
  result.score = played.score;
  BasicBehaviour::pencil = previous;
  engine::Destroy(highlight.gameObject());
  engine::Destroy(played.gameObject());
  return result;
}

bool PlayabilityCheck::Tutorial(std::size_t set, std::size_t pencil) {
  return Game::IsTutorialLevel(Game::LevelOf(static_cast<int>(set), static_cast<int>(pencil)));
}

std::vector<ContentProblem> PlayabilityCheck::Check(const Content& content,
                                                    const ContentTemplates& templates) {
  std::vector<ContentProblem> problems;
  // Sets and pencils are matched to their templates by index, so the templates must be built from
  // this same content.
  for (std::size_t s = 0; s < content.sets.size(); ++s) {
    const SetDefinition& set = content.sets[s];
    for (std::size_t p = 0; p < set.pencils.size(); ++p) {
      const PencilDefinition& pencil = set.pencils[p];
      const Pencil& shelved = *templates.sets[s].pencils[p].Get();
      std::string entry = "set " + set.name + ", pencil " + pencil.name;
      // The phases are judged on the pencil's own colours; the other sets' blanks only by score.
      for (std::size_t b = 0; b < content.sets.size(); ++b) {
        // The set's own blank is played further down, and a set with the same body is passed over.
        // With bodies A, A and B, a pencil of the first set is played from the third set's blank
        // and from its own.
        if (b == s || content.sets[b].body == set.body) {
          continue;
        }
        const Result other =
            Play(content.scene, *templates.sets[b].basicPencil.Get(), shelved, Tutorial(s, p));
        if (other.score != 100) {
          problems.push_back(ContentProblem{
              set.file, entry,
              fmt::format("carved from the colours of set {} (body {}), every phase to its "
                          "target scores {}, not 100",
                          content.sets[b].name, content.sets[b].body, other.score)});
        }
      }
      Result result =
          Play(content.scene, *templates.sets[s].basicPencil.Get(), shelved, Tutorial(s, p));
      for (std::size_t phase = 0; phase < result.areas.size(); ++phase) {
        // An area exactly equal to nextArea counts as too much. Each phase reports for itself,
        // named by the cutter at the same index in the definition.
        if (result.areas[phase] >= content.scene.nextArea) {
          problems.push_back(ContentProblem{
              set.file, entry + ", cutter " + pencil.cutters[phase],
              fmt::format("a straight stroke to the target leaves {:.3f} highlighted, not below "
                          "nextArea {}",
                          result.areas[phase], content.scene.nextArea)});
        }
      }
      // One flag for the whole round, so a pencil gets this problem once however many strokes rose
      // too high.
      if (result.breaks) {
        problems.push_back(
            ContentProblem{set.file, entry,
                           "a straight stroke to a target rises high enough to break the pencil"});
      }
      if (result.score != 100) {
        problems.push_back(ContentProblem{
            set.file, entry,
            fmt::format("carving every phase to its target scores {}, not 100", result.score)});
      }
    }
  }
  return problems;
}
