/*
 * Builds a scene in which the real Game controller runs against recording doubles, for use by the
 * controller's tests. Each double appends a line to one shared Journal instead of doing its work,
 * so a test can compare the exact order of calls. SetUp clears the global state, creates the
 * objects and wires them into the controller, but steps no frame. A test can therefore still
 * change Data or unlock pencils before its first driver.Step, which runs the start-up.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crafting/CutStage.h"
#include "crafting/Pencil.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Cheats.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/QuitGame.h"
#include "game/Rate.h"
#include "game/Set.h"
#include "game/SetStage.h"
#include "game/Settings.h"
#include "progression/Ad.h"
#include "progression/Analytics.h"
#include "progression/Badge.h"
#include "progression/Badges.h"
#include "progression/FinishStage.h"
#include "progression/PencilStage.h"
#include "protection/PrivacyPolicy.h"
#include "protection/RealNameCertification.h"
#include "protection/RuntimePermissions.h"

// Every call the controller makes into the panels and stages, in order, as "name.Call".
inline std::vector<std::string>& Journal() {
  // One journal serves every source file that includes this header, and it outlives each test.
  // SetUp has to clear it, or calls from an earlier test would show up in the next.
  static std::vector<std::string> journal;
  return journal;
}

template <class Base>
class RecordingPanel : public engine::Cloneable<RecordingPanel<Base>, Base> {
 public:
  // Empty until Named fills it in just after the component is added, so a call recorded before
  // that would have no name in front.
  std::string label;
  void Initialize() override { Journal().push_back(label + ".Initialize"); }
};

template <class Base>
class RecordingStage : public engine::Cloneable<RecordingStage<Base>, Base> {
 public:
  std::string label;
  void Initialize() override { Journal().push_back(label + ".Initialize"); }
  void Intro() override { Journal().push_back(label + ".Intro"); }
  void ResetProgress() override { Journal().push_back(label + ".ResetProgress"); }
};

// Separate from RecordingStage because this Intro takes a flag. The two values give different
// journal entries, so a test can tell a retry from a first visit.
class RecordingPencilStage : public engine::Cloneable<RecordingPencilStage, PencilStage> {
 public:
  void Initialize() override { Journal().push_back("pencilStage.Initialize"); }
  void Intro(bool retry) override {
    Journal().push_back(retry ? "pencilStage.Intro(retry)" : "pencilStage.Intro");
  }
  void ResetProgress() override { Journal().push_back("pencilStage.ResetProgress"); }
};

// The overrides do not call the base, so showing or hiding the panel leaves nothing but a journal
// entry. The inherited collection1 list is still filled by SetUp and read by the tests.
class RecordingBadges : public engine::Cloneable<RecordingBadges, Badges> {
 public:
  void Initialize() override { Journal().push_back("badges.Initialize"); }
  void Show() override { Journal().push_back("badges.Show"); }
  void Hide() override { Journal().push_back("badges.Hide"); }
};

// A dialog that records being shown and finishes at once.
template <class Base>
class RecordingDialog : public engine::Cloneable<RecordingDialog<Base>, Base> {
 public:
  std::string label;
  void Initialize() override { Journal().push_back(label + ".Initialize"); }
  void Show(std::function<void()> onDone) override {
    Journal().push_back(label + ".Show");
    // The callback runs inside Show, so a chain of dialogs completes within one frame and its
    // entries follow each other directly in the journal.
    onDone();
  }
};

// An ad policy whose interstitial waits until the test closes it.
class RecordingAd : public engine::Cloneable<RecordingAd, Ad> {
 public:
  // False by default, so tests that do not care about ads never have to close one.
  bool ready = false;
  // Holds the latest close callback. The test calls it to play the part of the player closing the
  // ad, and a second interstitial would replace it.
  std::function<void()> onClose;
  bool interstitialReady() const override { return ready; }
  void Interstitial(std::function<void()> close) override {
    Journal().push_back("ad.Interstitial");
    onClose = std::move(close);
  }
};

// A scene with the controller, a recording double for each of its twelve panels and stages, a
// balance text with its floating template under one parent, a mystery icon, three sets of two
// pencils and their collection badges, stepped at 1/60 s. The start-up runs in the first frame.
class GameFixture : public testing::Test {
 protected:
  // Some tests call TearDown and SetUp again for each of their cases, so everything a case could
  // leave behind has to be cleared here.
  void SetUp() override {
    engine::Loop::Reset();
    Data::Clear();
    engine::AnalyticsSdk::Reset();
    // Follows the SDK reset, which would otherwise undo it. Tests that reset the SDK again repeat
    // this call too.
    Analytics::InitFlurry();
    Journal().clear();

    game = &Add<Game>("Game");
    game->settings = Named<RecordingPanel<Settings>>("settings");
    game->cheats = Named<RecordingPanel<Cheats>>("cheats");
    game->rate = Named<RecordingPanel<Rate>>("rate");
    badges = &Add<RecordingBadges>("Badges");
    game->badges = badges;
    setStage = &Named<RecordingStage<SetStage>>("setStage");
    game->setStage = setStage;
    pencilStage = &Add<RecordingPencilStage>("Pencil stage");
    game->pencilStage = pencilStage;
    cutStage = &Named<RecordingStage<CutStage>>("cutStage");
    game->cutStage = cutStage;
    finishStage = &Named<RecordingStage<FinishStage>>("finishStage");
    game->finishStage = finishStage;
    game->realNameCertification =
        Named<RecordingPanel<RealNameCertification>>("realNameCertification");
    game->quitGame = Named<RecordingPanel<QuitGame>>("quitGame");
    game->runtimePermissions = Named<RecordingDialog<RuntimePermissions>>("runtimePermissions");
    game->privacyPolicy = Named<RecordingDialog<PrivacyPolicy>>("privacyPolicy");
    ad = &Add<RecordingAd>("Ad");

    // The HUD starts with exactly three children. Tests count the money texts in flight as the
    // children beyond these three.
    engine::GameObject& hud = engine::Scene::current().CreateGameObject("HUD");
    moneyText = &Child<engine::Text>(hud, "Money");
    moneyText->transform().SetLocalPosition({300.0f, 800.0f, 0.0f});
    addMoneyText = &Child<engine::Text>(hud, "Add money");
    misteryIcon = &Child<engine::Image>(hud, "Mistery");
    game->moneyText = moneyText;
    game->addMoneyText = addMoneyText;
    game->misteryIcon = misteryIcon;

    for (int s = 0; s < 3; ++s) {
      ::Set& set = Add<::Set>(("Set " + std::to_string(s)).c_str());
      for (int p = 0; p < 2; ++p) {
        set.pencils.push_back(
            &Add<Pencil>(("Pencil " + std::to_string(s) + "." + std::to_string(p)).c_str()));
      }
      game->sets1.push_back(&set);
      // Badge s stands at the same index as set s, which the tests of the unlocking rule rely on.
      badges->collection1.push_back(&Add<Badge>(("Collection " + std::to_string(s)).c_str()));
    }
  }

  void TearDown() override {
    engine::Loop::Reset();
    // The controller switches the log off when it wakes; the tests that follow expect it on.
    engine::Log::SetEnabled(true);
  }

  // Each call creates a new object, so no two components added this way share one.
  template <class T>
  static T& Add(const char* name) {
    return engine::Scene::current().CreateGameObject(name).AddComponent<T>();
  }
  // The label serves both as the object's name and as the prefix of its journal entries.
  template <class T>
  static T& Named(const char* label) {
    T& component = Add<T>(label);
    component.label = label;
    return component;
  }
  template <class T>
  static T& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject& object = engine::Scene::current().CreateGameObject(name);
    // The object joins its parent before the component is added, so the component is in the
    // hierarchy from the start.
    object.transform().SetParent(&parent.transform(), false);
    return object.AddComponent<T>();
  }

  // Unlocks every pencil of the set.
  void Complete(int set) {
    // To affect the start-up's choice of set or badges, this has to run after SetUp and before the
    // first step.
    for (const auto& pencil : game->sets1[set].Get()->pencils) {
      pencil.Get()->SetUnlocked(true);
    }
  }

  engine::HeadlessDriver driver;
  // These pointers are null until SetUp assigns them, and SetUp gives them new objects each time
  // it runs.
  Game* game = nullptr;
  RecordingBadges* badges = nullptr;
  RecordingStage<SetStage>* setStage = nullptr;
  RecordingPencilStage* pencilStage = nullptr;
  RecordingStage<CutStage>* cutStage = nullptr;
  RecordingStage<FinishStage>* finishStage = nullptr;
  RecordingAd* ad = nullptr;
  engine::Text* moneyText = nullptr;
  engine::Text* addMoneyText = nullptr;
  engine::Image* misteryIcon = nullptr;
};
