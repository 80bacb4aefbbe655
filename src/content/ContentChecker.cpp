/*
 * Checks loaded content against the rules that the builders, carving and the interface count on,
 * and returns every breach it finds as a list of problems. Check makes a fresh Checker for each
 * call, whose Run goes from single definitions to sets, then to rules that span several of them,
 * and adds what LayoutChecker reports. A failed check normally records its problem and goes on, so
 * one run can show many mistakes; later steps are skipped only where a bad value would make their
 * arithmetic meaningless. The three public helpers at the end hold formulas for ring spacing, edge
 * points and shaving length that the checks share.
 */
#include "content/ContentChecker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include <fmt/format.h>

#include "content/LayoutChecker.h"
#include "crafting/CutLimits.h"
#include "crafting/PencilShader.h"
#include "engine/math/MathUtil.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/TranslationTable.h"

namespace {

// Progress keys built from a pencil's name are "Pencil" + name; none may be one of the record's
// own.
bool CollidesWithProgressKey(const std::string& name) {
  return Data::IsReserved(Data::PencilKey(name));
}

// A name is a translation key, a file name (the saved pencil) and a column of the translation
// table, so it keeps to letters, digits, spaces, hyphens and apostrophes.
bool PlainName(const std::string& name) {
  // The test for empty comes first because front and back need at least one character. Spaces are
  // allowed inside a name but not at its ends.
  if (name.empty() || name.front() == ' ' || name.back() == ' ') {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes outside ASCII.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '\'';
  });
}

std::string Lower(const std::string& text) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Columns per unit of spiralLenght / spiralRadius for the longest shaving: the random factors
// stretch the length by up to 1.5 and shrink the radius to 0.75.
double ShavingColumnRatio() {
  // A column spans a sixteenth of a turn, so this comes to about 0.196 of length over radius for
  // each column; callers divide by it to get columns.
  return 0.75 * 2.0 * std::numbers::pi / 16.0 / 1.5;
}

double LongestShavingColumns(const PartDefinition& part) {
  // A length of 2 on a radius of 0.5 gives 4 / 0.196, about 20 columns. The radius must not be
  // zero, which the caller tests first. The result stays a double, so a huge ratio can be compared
  // without having to fit an int.
  return static_cast<double>(part.spiralLenght) / static_cast<double>(part.spiralRadius) /
         ShavingColumnRatio();
}

// Must hold before EdgePoints is called: it rules out a step of zero, and the limit is tested on
// the unrounded ratio. A ratio below kMostEdgePoints - 1 rounds to that at most, and the extra
// point then just reaches the limit.
bool EdgeBounded(const CutterDefinition& cutter) {
  return cutter.step > 0.0f &&
         static_cast<double>(cutter.size.x) / cutter.step < ContentChecker::kMostEdgePoints - 1;
}

// Samples the curve at j / samples and never at 1, as for points around a closed ring: four
// samples look at 0, 0.25, 0.5 and 0.75. The result is never below 0, even for a curve that is
// negative throughout.
float CurveMax(const engine::Curve& curve, int samples) {
  float best = 0.0f;
  for (int j = 0; j < samples; ++j) {
    best = std::max(best, curve.Evaluate(static_cast<float>(j) / static_cast<float>(samples)));
  }
  return best;
}

// Holds the state of one run: the problems so far and the pencil names already met. It refers to
// the content without copying it, so the content must outlive it.
class Checker {
 public:
  Checker(const Content& content, std::string_view translations)
      : content_(content), checkTranslations_(!translations.empty()) {
    // An empty table switches off the translation checks and leaves the three word lists empty;
    // otherwise each language is parsed into its own list, so that Translated can require all of
    // them.
    if (checkTranslations_) {
      english_ = TranslationTable::Parse(translations, 1, 1);
      chinese_ = TranslationTable::Parse(translations, 1, 2);
      russian_ = TranslationTable::Parse(translations, 1, 3);
    }
  }

  // The order of the calls is the order in which problems are listed. Checks do not rely on
  // earlier ones having passed: each guards its own lookups and divisions.
  std::vector<ContentProblem> Run() {
    CheckUnique(content_.materials, "material");
    CheckUnique(content_.bodies, "body");
    CheckUnique(content_.cutters, "cutter");
    CheckUnique(content_.sets, "set");
    for (const MaterialDefinition& material : content_.materials) {
      CheckMaterial(material);
    }
    for (const BodyDefinition& body : content_.bodies) {
      CheckBody(body);
    }
    for (const CutterDefinition& cutter : content_.cutters) {
      CheckCutter(cutter);
    }
    if (content_.sets.empty()) {
      Add("sets.json", "", "there must be at least one set");
    }
    for (std::size_t s = 0; s < content_.sets.size(); ++s) {
      CheckSet(content_.sets[s], static_cast<int>(s));
    }
    CheckBodiesAgree();
    CheckTemplateVertices();
    CheckScene();
    CheckEnvironment();
    CheckMisteryBox();
    CheckBadges();
    for (ContentProblem& problem : LayoutChecker::Check(content_.layout)) {
      problems_.push_back(std::move(problem));
    }
    for (ContentProblem& problem : LayoutChecker::CheckPalette(content_.palette)) {
      problems_.push_back(std::move(problem));
    }
    // problems_ is a member, so without the move it would be copied. The checker is left without
    // its results, which makes Run good for one call.
    return std::move(problems_);
  }

 private:
  void Add(const std::string& file, const std::string& entry, std::string rule) {
    problems_.push_back(ContentProblem{file, entry, std::move(rule)});
  }

  // Definitions are looked up by name, where a second one of the same name would never be found.
  template <class D>
  void CheckUnique(const std::vector<D>& definitions, const char* kind) {
    std::set<std::string> seen;
    for (const D& definition : definitions) {
      // insert tells whether the name was new, so the first definition passes and each later one
      // of that name is reported under its own file.
      if (!seen.insert(definition.name).second) {
        Add(definition.file, std::string(kind) + " " + definition.name,
            "the name is used by an earlier " + std::string(kind));
      }
    }
  }

  void CheckMaterial(const MaterialDefinition& material) {
    std::string entry = "material " + material.name;
    if (material.shader != "Standard" && material.shader != PencilShader::kName) {
      Add(material.file, entry, "shader must be Standard or Custom/Pencil");
    }
    // An absent height counts as 0, just as MakeMaterial fills it in. Heights of 3, 2 and none
    // pass; 3, none and 1 fail, because 0 is below 1.
    const auto height = [&](std::size_t i) { return material.bands[i].above.value_or(0.0f); };
    // Equal heights are allowed. Written as a negated test so that a height that is not a number
    // fails too.
    if (material.shader == PencilShader::kName &&
        !(height(0) >= height(1) && height(1) >= height(2))) {
      Add(material.file, entry, "band heights must go down from the tip");
    }
  }

  void CheckBody(const BodyDefinition& body) {
    std::string entry = "body " + body.name;
    // The same order as ContentBuilder's part names and materials, which are matched to the parts
    // by index and not by type.
    static constexpr CraftableType kOrder[] = {CraftableType::Color, CraftableType::Wood,
                                               CraftableType::Rod};
    bool ordered = body.parts.size() == 3;
    // The count is tested beforehand and kept in the loop condition, so a body with fewer than
    // three parts is never read past its end.
    for (std::size_t i = 0; ordered && i < 3; ++i) {
      ordered = body.parts[i].type == kOrder[i];
    }
    if (!ordered) {
      Add(body.file, entry,
          "parts must be three: Color (lacquer), Wood, Rod (core), in that order");
    }
    if (!content_.FindMaterial(body.wood)) {
      Add(body.file, entry, "wood material \"" + body.wood + "\" is not in materials.json");
    }
    // Runs even for a body with the wrong number of parts, so their other mistakes show in the
    // same pass. parts[0] is only read inside the loop, where at least one part exists.
    for (std::size_t i = 0; i < body.parts.size(); ++i) {
      const PartDefinition& part = body.parts[i];
      const PartDefinition& first = body.parts[0];
      std::string partEntry = entry + ", part #" + std::to_string(i + 1);
      // Five is the smallest count that leaves a carvable ring: CheckCutterOnBody allows rings 3
      // to count.x - 2, which is then ring 3 alone. It also keeps the divisor in RingSpacing,
      // count.x - 3, above zero.
      if (part.count.x < 5) {
        Add(body.file, partEntry, "count.x (rings) must be at least 5");
      }
      if (part.count.y < 4) {
        Add(body.file, partEntry, "count.y (vertices per ring) must be at least 4");
      }
      // Multiplied as long long, since two large counts such as 100000 × 100000 would overflow an
      // int.
      if (static_cast<long long>(part.count.x) * part.count.y > ContentChecker::kMostPartVertices) {
        Add(body.file, partEntry,
            fmt::format("count.x × count.y (vertices) must be at most {}",
                        ContentChecker::kMostPartVertices));
      }
      if (part.count != first.count) {
        Add(body.file, partEntry, "count must be the same for every part of a pencil");
      }
      // Compared exactly and not within a tolerance, so the parts must be authored with identical
      // numbers.
      if (part.size.x != first.size.x || part.bottom != first.bottom) {
        Add(body.file, partEntry,
            "size.x and bottom must be the same for every part (same ring spacing and placement)");
      }
      // Each part is compared with its neighbour outside; equal sizes pass.
      if (i > 0 && part.size.y > body.parts[i - 1].size.y) {
        Add(body.file, partEntry, "a part must lie inside the part before it (size.y)");
      }
      if (part.shape.length() == 0) {
        Add(body.file, partEntry, "shape curve needs at least one key");
      }
      if (part.count.y >= 4 && part.shape.length() > 0) {
        float radius = part.size.y * CurveMax(part.shape, part.count.y);
        // How far the middle of a flat side falls short of the circle through its corners. On a
        // radius of 1, four vertices give 0.29 and thirty-two about 0.005, so more vertices make
        // the contact steadier as the ring turns.
        float sag = radius *
                    (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(part.count.y)));
        if (sag > ContentChecker::kContactTolerance) {
          // Solves the sag formula for the count and rounds up. The acos stays in its domain: with
          // at least four vertices a sag above the tolerance means the tolerance is less than 0.3
          // of the radius.
          Add(body.file, partEntry,
              fmt::format(
                  "too few vertices per ring for a steady turning contact: a ring of "
                  "radius {:.2f} needs count.y of at least {:.0f}",
                  radius,
                  std::ceil(std::numbers::pi / std::acos(1.0 - ContentChecker::kContactTolerance /
                                                                   static_cast<double>(radius)))));
        }
      }
      // Tested first because both length checks after it divide by the radius.
      if (part.spiralRadius <= 0.0f || part.spiralLenght <= 0.0f) {
        Add(body.file, partEntry, "spiralRadius and spiralLenght must be positive");
      } else if (LongestShavingColumns(part) > ContentChecker::kMostShavingColumns) {
        Add(body.file, partEntry,
            fmt::format("shavings too long: at most {} columns (spiralLenght / spiralRadius at "
                        "most {:.0f})",
                        ContentChecker::kMostShavingColumns,
                        ContentChecker::kMostShavingColumns * ShavingColumnRatio()));
      } else if (ContentChecker::ShortestShavingColumns(part) <
                 ContentChecker::kMinShavingColumns) {
        // The figure shown is the length over radius that gives four columns in the worst case,
        // with the radius stretched by 1.5 and the length cut to 0.75: about 3.14.
        Add(body.file, partEntry,
            fmt::format("shavings too short to curl: spiralLenght / spiralRadius must be at "
                        "least {:.2f}",
                        4.0f * 1.5f * 2.0f * std::numbers::pi_v<float> / 16.0f / 0.75f));
      }
    }
  }

  void CheckCutter(const CutterDefinition& cutter) {
    std::string entry = "cutter " + cutter.name;
    if (cutter.directions.empty() || cutter.directions.size() > 4) {
      Add(cutter.file, entry, "directions must have 1 to 4 entries (one per shaving)");
    }
    // Comes before the check for two points, because EdgePoints divides by the step and rounds to
    // an int.
    if (!EdgeBounded(cutter)) {
      Add(cutter.file, entry,
          fmt::format("step must be positive and the edge have at most {} points (size.x / step "
                      "+ 1)",
                      ContentChecker::kMostEdgePoints));
    } else if (ContentChecker::EdgePoints(cutter) < 2) {
      // Reached when size.x is under half a step: 0.04 over 0.1 rounds to 0, which leaves a single
      // point and no edge.
      Add(cutter.file, entry, "the edge needs at least 2 points (size.x / step + 1)");
    }
    if (cutter.curve.length() == 0) {
      Add(cutter.file, entry, "curve needs at least one key");
    }
    // The value of the mode serves as its number of faces. Turn is left out, as a turning pencil
    // has no faces to count.
    if (cutter.mode != CutterMode::Turn && cutter.maxSides > static_cast<int>(cutter.mode)) {
      Add(cutter.file, entry, "maxSides must not exceed the faces of the mode");
    }
    if (!content_.FindMaterial(cutter.material)) {
      Add(cutter.file, entry, "material \"" + cutter.material + "\" is not in materials.json");
    }
  }

  bool Translated(const std::string& name) const {
    std::string key = TranslationTable::Key(name);
    // All three languages must have the row, and an empty cell counts as missing.
    for (const auto* column : {&english_, &chinese_, &russian_}) {
      auto found = column->find(key);
      if (found == column->end() || found->second.empty()) {
        return false;
      }
    }
    return true;
  }

  // Shown names are translation keys; the basic pencil is never shown by name.
  void CheckName(const std::string& file, const std::string& entry, const std::string& name,
                 bool shown) {
    if (!PlainName(name)) {
      Add(file, entry, "a name keeps to letters, digits, spaces, hyphens and apostrophes");
    }
    if (CollidesWithProgressKey(name)) {
      Add(file, entry, "the name collides with a progress key (\"Pencil\" + name)");
    }
    // Names are compared without regard to case, so "Oak" and "oak" clash, as they would as files
    // on a system that ignores case. The set is shared by the whole run, so pencils of different
    // sets and the basic pencils are held against each other as well.
    if (!names_.insert(Lower(name)).second) {
      Add(file, entry, "the name is used twice (names are progress keys and file names)");
    }
    if (shown && checkTranslations_ && !Translated(name)) {
      Add(file, entry, "the name has no complete row in the translation table");
    }
  }

  void CheckSet(const SetDefinition& set, int setIndex) {
    std::string entry = "set " + set.name;
    if (!PlainName(set.name)) {
      Add(set.file, entry, "a name keeps to letters, digits, spaces, hyphens and apostrophes");
    }
    if (checkTranslations_ && !Translated(set.name)) {
      Add(set.file, entry, "the name has no complete row in the translation table");
    }
    // May be null from here on; the problem is recorded once, and the cutter checks below are
    // skipped for this set.
    const BodyDefinition* body = content_.FindBody(set.body);
    if (!body) {
      Add(set.file, entry, "body \"" + set.body + "\" is not in bodies.json");
    }
    CheckMaterials(set, entry);
    if (set.pencils.empty()) {
      Add(set.file, entry, "a set needs at least one pencil");
    }
    if (set.step <= 0.0f || set.selectTime < 0.0f) {
      Add(set.file, entry, "step must be positive and selectTime not negative");
    }
    CheckName(set.file, entry + ", basic pencil", set.basicPencil, false);
    for (std::size_t p = 0; p < set.pencils.size(); ++p) {
      const PencilDefinition& pencil = set.pencils[p];
      std::string pencilEntry = entry + ", pencil " + pencil.name;
      CheckName(set.file, pencilEntry, pencil.name, true);
      if (pencil.cutters.empty() || pencil.cutters.size() > 4) {
        Add(set.file, pencilEntry, "a pencil has 1 to 4 phases (cutters)");
      }
      for (const std::string& name : pencil.cutters) {
        const CutterDefinition* cutter = content_.FindCutter(name);
        if (!cutter) {
          Add(set.file, pencilEntry, "cutter \"" + name + "\" is not in cutters.json");
        } else if (body && !body->parts.empty()) {
          // The round's level follows from the set's place and the pencil's place within it, so
          // reordering sets or pencils can change which marks are within reach.
          const bool tutorial = Game::IsTutorialLevel(Game::LevelOf(setIndex, static_cast<int>(p)));
          // Only the outermost part is passed on: CheckBody asks for the same ring count, spacing
          // and placement in every part, so it speaks for the others.
          CheckCutterOnBody(set.file, pencilEntry, *cutter, body->parts[0], tutorial);
        }
      }
    }
  }

  void CheckMaterials(const SetDefinition& set, const std::string& entry) {
    for (const std::string& name : set.colors) {
      if (!content_.FindMaterial(name)) {
        Add(set.file, entry, "lacquer \"" + name + "\" is not in materials.json");
      }
    }
    for (const std::string& name : set.rods) {
      if (!content_.FindMaterial(name)) {
        Add(set.file, entry, "core \"" + name + "\" is not in materials.json");
      }
    }
  }

  void CheckCutterOnBody(const std::string& file, const std::string& entry,
                         const CutterDefinition& cutter, const PartDefinition& part,
                         bool tutorial) {
    std::string where = entry + ", cutter " + cutter.name;
    if (part.count.x < 5) {
      return;  // reported with the body; there is no ring spacing to match
    }
    float spacing = ContentChecker::RingSpacing(part);
    // The tolerance is relative, one part in 100000 of the spacing, to allow for float division:
    // at a spacing of 0.1 the step may be off by 0.000001.
    if (std::abs(cutter.step - spacing) > 1e-5f * spacing) {
      Add(file, where,
          fmt::format("the cutter's step {} must equal the ring spacing {}", cutter.step, spacing));
      // Stops here because the ring numbers below assume that one edge point falls on each ring.
      return;
    }
    if (EdgeBounded(cutter) && spacing > 0.0f) {
      // The ring under edge point 0, as carving finds it: parts sit at the pencil's origin. One
      // far off the part is not rounded (it might not fit an int).
      const float ring = (cutter.offset.x - cutter.size.x / 2.0f) / spacing;
      // Clamping to twice the ring count keeps the number small without changing the verdict, as a
      // start that far out is well beyond the carvable rings either way.
      const float far = 2.0f * static_cast<float>(part.count.x);
      int first = engine::RoundToInt(std::clamp(ring, -far, far)) + 1;
      int last = first + ContentChecker::EdgePoints(cutter) - 1;
      if (first < 3 || last > part.count.x - 2) {
        Add(file, where,
            fmt::format("the edge covers rings {} to {}, outside the carvable rings 3 to {}", first,
                        last, part.count.x - 2));
      }
    }
    // The mark is where the template cutter stands while the stage holds the pencil for this
    // round: every round of the first set is a tutorial round, held further toward -x.
    const glm::vec3 target =
        CutLimits::PencilTarget(content_.scene.pencilPosition, tutorial) + cutter.offset;
    // Tested against the same limits that hold the player's cutter, with the pencil where this
    // kind of round places it, so one cutter can pass in a later set and fail in the first.
    if (!CutLimits::Inside(target)) {
      Add(file, where,
          fmt::format("the target ({:.2f}, {:.2f}) lies outside the drag limits x {} … {}, "
                      "y {} … {}{}: the player's cutter cannot reach it",
                      target.x, target.y, CutLimits::kDragMinX, CutLimits::kDragMaxX,
                      CutLimits::kDragMinY, CutLimits::kDragMaxY,
                      tutorial ? " (in the tutorial)" : ""));
    }
    // The offset is measured from the pencil itself, so its height is compared with an axis at 0
    // and the scene's position plays no part.
    if (CutLimits::AboveBreakHeight(cutter.offset.y, 0.0f)) {
      Add(file, where, "the target lies above the pencil's axis: reaching it breaks the pencil");
    }
  }

  // A round's pencil keeps its own parts (their counts, ring spacing and placement, and the
  // target crafted with them) but takes its meshes from the colour variant the player picks, and
  // the carousel offers every set's variants for every pencil. So every body a set uses must
  // match the others part by part, or the meshes would not hold the rings the pencil carves and
  // scores.
  void CheckBodiesAgree() {
    const BodyDefinition* first = nullptr;
    std::string firstSet;
    std::set<std::string> checked;
    for (const SetDefinition& set : content_.sets) {
      const BodyDefinition* body = content_.FindBody(set.body);
      if (body == nullptr || body->parts.empty()) {
        continue;
      }
      // The first body with parts becomes the measure for the rest. Comparing each one with it is
      // enough: bodies that equal the first also equal each other.
      if (first == nullptr) {
        first = body;
        firstSet = set.name;
        continue;
      }
      // Several sets may share a body; remembering its name keeps the same mismatch from being
      // reported for each of them.
      if (body == first || !checked.insert(body->name).second) {
        continue;
      }
      // Compares only the parts both have, since a wrong number of parts is already reported by
      // CheckBody.
      const std::size_t shared = std::min(body->parts.size(), first->parts.size());
      for (std::size_t i = 0; i < shared; ++i) {
        const PartDefinition& part = body->parts[i];
        const PartDefinition& other = first->parts[i];
        if (part.count == other.count && part.size.x == other.size.x &&
            part.bottom == other.bottom) {
          continue;
        }
        Add(body->file, "body " + body->name + ", part #" + std::to_string(i + 1),
            fmt::format("count {} × {}, size.x {} and bottom {} must match body {} (set {}: {} × "
                        "{}, {}, {}): a pencil is carved from any set's colour variant, whose "
                        "part meshes must hold the pencil's own rings",
                        part.count.x, part.count.y, part.size.x, part.bottom, first->name, firstSet,
                        other.count.x, other.count.y, other.size.x, other.bottom));
      }
    }
  }

  // Every template pencil (the shelf's and each set's basic one) holds its parts' vertices.
  void CheckTemplateVertices() {
    // Summed as long long because it is a product of counts over all sets, which could pass the
    // range of an int.
    long long total = 0;
    for (const SetDefinition& set : content_.sets) {
      if (const BodyDefinition* body = content_.FindBody(set.body)) {
        long long perPencil = 0;
        for (const PartDefinition& part : body->parts) {
          perPencil += static_cast<long long>(part.count.x) * part.count.y;
        }
        // The extra one is the set's basic pencil. Three parts of 100 × 32 make 9600 vertices a
        // pencil, so a set of four shelf pencils adds 5 × 9600 = 48000.
        total += perPencil * static_cast<long long>(set.pencils.size() + 1);
      }
    }
    if (total > ContentChecker::kMostTemplateVertices) {
      Add("sets.json", "",
          fmt::format("the templates would hold {} vertices, at most {} are allowed", total,
                      ContentChecker::kMostTemplateVertices));
    }
  }

  void CheckScene() {
    const SceneValues& scene = content_.scene;
    const std::vector<int>& marks = scene.thresholds;
    bool ascending = marks.size() >= 3;
    for (std::size_t i = 0; ascending && i < marks.size(); ++i) {
      // Marks of 60, 80 and 95 pass; 60, 60 and 95 fail, since a mark must be above the one before
      // it. The i == 0 test keeps the first mark from looking at one before the list.
      ascending = marks[i] >= 1 && marks[i] <= 100 && (i == 0 || marks[i] > marks[i - 1]);
    }
    if (!ascending) {
      Add(scene.file, "thresholds",
          "at least three marks (pass, silver, gold) must rise strictly within 1 … 100");
    }
    // Every threshold passed lights one more star and recolours the lit ones.
    if (scene.starColors.size() < marks.size() + 1) {
      // Three marks need four colours: the unlit one and one for each mark passed.
      Add(scene.file, "finishStage",
          fmt::format("\"colors\" needs an unlit colour and one per threshold: {} at least, {} "
                      "given",
                      marks.size() + 1, scene.starColors.size()));
    }
    // Counts the layout elements with a given role, so the layout can be held against the number
    // of marks and cutters.
    const auto roleCount = [this](std::string_view role) {
      return static_cast<std::size_t>(
          std::count_if(content_.layout.elements.begin(), content_.layout.elements.end(),
                        [role](const UiElementDefinition& e) { return e.role == role; }));
    };
    const std::size_t starCount = roleCount("star");
    if (starCount < marks.size()) {
      Add(content_.layout.file, "",
          fmt::format("the result screen needs a \"star\" per threshold: {} at least, {} given",
                      marks.size(), starCount));
    }
    // The bonus count flies one phase icon per cutter of the pencil.
    std::size_t mostCutters = 0;
    for (const SetDefinition& set : content_.sets) {
      for (const PencilDefinition& pencil : set.pencils) {
        // The pencil with the most cutters sets the need; icons beyond that number are no problem.
        mostCutters = std::max(mostCutters, pencil.cutters.size());
      }
    }
    if (roleCount("finishPhase") < mostCutters) {
      Add(content_.layout.file, "",
          fmt::format("the result screen needs a \"finishPhase\" per cutter of the pencil with "
                      "most: {} at least, {} given",
                      mostCutters, roleCount("finishPhase")));
    }
    if (scene.nextArea <= 0.0f) {
      Add(scene.file, "cutStage", "nextArea must be positive");
    }
    for (std::size_t i = 0; i < scene.framings.size(); ++i) {
      float fov = scene.framings[i].fieldOfView;
      // The zoom setting moves the view by up to 20 degrees either way.
      if (fov - 20.0f <= 1.0f || fov + 20.0f >= 179.0f) {
        Add(scene.file, "cameras", "a field of view must stay within 21 … 159 degrees");
        // One report is enough, because the message does not name the framing. The bounds
        // themselves are refused: 60 degrees zooms between 40 and 80, while exactly 21 would come
        // down to 1 and fails.
        break;
      }
    }
  }

  void CheckEnvironment() {
    const EnvironmentDefinition& environment = content_.environment;
    if (!content_.FindMaterial(environment.groundMaterial)) {
      Add(environment.file, "ground", "material is not in materials.json");
    }
    for (const BoxDefinition& box : environment.boxes) {
      if (!content_.FindMaterial(box.material)) {
        Add(environment.file, "box " + box.name, "material is not in materials.json");
      }
    }
  }

  void CheckMisteryBox() {
    const SceneValues& scene = content_.scene;
    // The boxes come from the scene values, so a missing material is reported against the scene's
    // file, unlike those of the environment above.
    for (const BoxDefinition& part : scene.misteryParts) {
      if (!content_.FindMaterial(part.material)) {
        Add(scene.file, "mystery box part " + part.name, "material is not in materials.json");
      }
    }
  }

  // Badge names are storage keys ("Badge" + name), looked up exactly as written, so none may
  // repeat or be one of the record's own keys. Collection badge i belongs to set i, and the first
  // is owned from the start, since a fresh install chooses it. One quality material per score
  // mark.
  void CheckBadges() {
    const BadgesDefinition& badges = content_.badges;
    // BadgeBuilder fills the panel's material list one for one from these names, so their number
    // here is the number the panel gets.
    if (badges.materials.size() != content_.scene.thresholds.size()) {
      Add(badges.file, "materials",
          fmt::format("there must be one material per score mark ({}), not {}",
                      content_.scene.thresholds.size(), badges.materials.size()));
    }
    for (const std::string& material : badges.materials) {
      if (!content_.FindMaterial(material)) {
        Add(badges.file, "materials", "\"" + material + "\" is not in materials.json");
      }
    }
    if (badges.collection.size() != content_.sets.size()) {
      Add(badges.file, "collection",
          fmt::format("there must be one collection badge per set ({}), not {}",
                      content_.sets.size(), badges.collection.size()));
    }
    // The test for an empty list comes first because front needs an element. The flag must be
    // exactly 1, the only value BadgeBuilder takes as unlocked.
    if (!badges.collection.empty() && badges.collection.front().defaultUnlocked != 1) {
      Add(badges.file, "badge " + badges.collection.front().name,
          "the first collection badge is chosen on a fresh install, so it needs "
          "\"defaultUnlocked\": 1");
    }
    // Shared by the three groups, so a shop badge cannot repeat the name of a mystery badge.
    // Unlike pencil names these are compared with their case, because the key is used as written.
    std::set<std::string> keys;
    for (const auto* group : {&badges.collection, &badges.shop, &badges.mystery}) {
      for (const BadgeDefinition& badge : *group) {
        const std::string entry = "badge " + badge.name;
        const std::string key = Data::BadgeKey(badge.name);
        if (!PlainName(badge.name)) {
          Add(badges.file, entry,
              "a name keeps to letters, digits, spaces, hyphens and apostrophes");
        }
        if (Data::IsReserved(key)) {
          Add(badges.file, entry, "the name collides with a progress key (\"Badge\" + name)");
        }
        if (!keys.insert(key).second) {
          Add(badges.file, entry, "the name is used twice (badge names are storage keys)");
        }
      }
    }
  }

  const Content& content_;
  bool checkTranslations_;
  TranslationTable::Words english_, chinese_, russian_;
  // Lower-case names of the pencils seen so far, shelf and basic alike; set and badge names are
  // not kept here.
  std::set<std::string> names_;
  std::vector<ContentProblem> problems_;
};

}  // namespace

std::vector<ContentProblem> ContentChecker::Check(const Content& content,
                                                  std::string_view translations) {
  return Checker(content, translations).Run();
}

float ContentChecker::RingSpacing(const PartDefinition& part) {
  // Three of the rings do not count as spaces along the length: 103 rings over a size.x of 10 lie
  // 0.1 apart. count.x must be above 3, or the divisor is zero or negative.
  return part.size.x / static_cast<float>(part.count.x - 3);
}

int ContentChecker::EdgePoints(const CutterDefinition& cutter) {
  // Rounds instead of cutting off, so that 0.4 / 0.1 coming out a little below 4 still gives 5
  // points. The extra one is the point at the far end. The step must not be zero.
  return engine::RoundToInt(cutter.size.x / cutter.step) + 1;
}

int ContentChecker::ShortestShavingColumns(const PartDefinition& part) {
  // The opposite case to LongestShavingColumns: here the radius is stretched by 1.5 and the length
  // cut to 0.75. Length 4 on radius 1 gives columns of 0.589 and 3 / 0.589, which rounds to 5. The
  // radius must not be zero.
  float columnLength = part.spiralRadius * 1.5f * 2.0f * std::numbers::pi_v<float> / 16.0f;
  return engine::RoundToInt(part.spiralLenght * 0.75f / columnLength);
}
