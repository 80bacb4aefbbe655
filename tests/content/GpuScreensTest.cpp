#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "ScreenAudit.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "crafting/CutStage.h"
#include "desktop/AdOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"
#include "game/Accessibility.h"
#include "game/Cheats.h"
#include "game/Data.h"
#include "game/Game.h"
#include "game/QuitGame.h"
#include "game/Rate.h"
#include "game/SetStage.h"
#include "game/Settings.h"
#include "progression/Badges.h"
#include "progression/PencilStage.h"
#include "protection/PrivacyPolicy.h"
#include "protection/RealNameCertification.h"
#include "protection/RuntimePermissions.h"
#include "support/OffscreenTest.h"

namespace {

namespace fs = std::filesystem;

// A screen the game is drawn on: its size in pixels (phones at half their resolution, which
// keeps their proportions and so their canvas) and its safe area in those pixels.
struct Display {
  const char* name;
  int width;
  int height;
  ScreenAudit::SafeArea safeArea;
  bool pictures;  // the one display whose pictures go to docs/screens
};

constexpr std::uint64_t kPictureSeed = 20261225;

constexpr Display kDisplays[] = {
    {"Phone9x16", 540, 960, {50.0f, 30.0f}, true},
    {"Phone9x19_5", 540, 1170, {50.0f, 30.0f}, false},
    {"Phone9x21", 540, 1260, {50.0f, 30.0f}, false},
    {"DesktopWindow", 600, 900, {}, false},
};

struct Language {
  const char* code;
  engine::SystemLanguage language;
};

constexpr Language kLanguages[] = {
    {"en", engine::SystemLanguage::English},
    {"zh", engine::SystemLanguage::ChineseSimplified},
    {"ru", engine::SystemLanguage::Russian},
};

// Every screen of the game in turn, drawn offscreen on one display in one language; each is
// audited (GL errors, clipped and overlapping rectangles, overflowing texts) once it has settled.
class GpuScreens : public OffscreenTest, public testing::WithParamInterface<Display> {
 protected:
  void SetUp() override {
    StartRuntime({.mode = engine::Runtime::Mode::Offscreen,
                  .width = GetParam().width,
                  .height = GetParam().height,
                  .samples = 0});
  }

  // Game time at 20 frames a second, which settles every tween the screens run in few frames;
  // GL errors of every frame count.
  void Wait(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 20.0f); ++frame) {
      runtime->Step(1, 1.0 / 20.0);
      glErrors += runtime->renderer().stats().glErrors;
    }
  }

  void Audit(const std::string& screen, const Language& language) {
    const bool larger = Accessibility::largeText();
    SCOPED_TRACE(screen + " in " + language.code + " on " + GetParam().name +
                 (larger ? " with larger text" : ""));
    EXPECT_EQ(glErrors, 0);
    const glm::vec2 screenSize(GetParam().width, GetParam().height);
    // The debug panel is drawn over the screen on purpose, beside the balance that opens it.
    static constexpr std::string_view kFloating[] = {"Cheats"};
    for (const std::string& problem :
         ScreenAudit::Problems(screenSize, GetParam().safeArea, kFloating)) {
      ADD_FAILURE() << problem;
    }
    if (GetParam().pictures && !larger) {
      const float area = ScreenAudit::TextArea();
      if (std::string(language.code) == "en") {
        Capture(screen + ".png");
      } else if (area > longest[screen].first) {
        longest[screen] = {area, language.code};
      }
    }
  }

  void Capture(const std::string& file) {
    fs::create_directories(ScreensFolder());
    runtime->CaptureNextFrame((ScreensFolder() / file).string());
    Wait(0.05f);
    EXPECT_TRUE(runtime->captured()) << file;
  }

  // The round from the shelf to the lathe, with the settings panel and its confirmation opened
  // on the way; `pictured` names the screens to picture in the language (none: audit them all).
  void PlayThrough(const Language& language, const std::set<std::string>& pictured = {}) {
    // The offscreen target has no window to report its size; each round starts a new loop,
    // which forgets the input source.
    engine::Input::SetSource(&script);
    script.ScreenSize(engine::Time::frameCount() + 1, GetParam().width, GetParam().height);
    // The templates live in the scene, so each round loads its own; one seed per round draws the
    // same mystery prize and particles, so a picture changes only when the screen does.
    engine::Random::SetSeed(kPictureSeed);
    const LoadedContent content = ContentLoader::Load(AssetsFolder());
    const GameScene scene = SceneAssembler::Build(content, language.language);
    Game& game = *scene.game.Get();
    const auto screen = [&](const std::string& name) {
      if (pictured.empty()) {
        Audit(name, language);
      } else if (pictured.contains(name)) {
        Capture(name + "-" + language.code + ".png");
      }
    };
    Wait(3.0f);
    // The start-up's consent dialog first; the chain behind it (permission, sign-in) is shown
    // panel by panel, each put aside again, so that every dialog is seen over the shelf.
    screen("consent");
    game.privacyPolicy.Get()->gameObject().SetActive(false);
    const auto dialog = [&](engine::GameObject& panel, const std::string& name) {
      panel.SetActive(true);
      Wait(0.3f);
      screen(name);
      panel.SetActive(false);
    };
    dialog(game.runtimePermissions.Get()->gameObject(), "permission");
    RealNameCertification& realName = *game.realNameCertification.Get();
    realName._gotItPanel.Get()->SetActive(false);
    dialog(realName.gameObject(), "sign-in");
    realName._loginPanel.Get()->SetActive(false);
    realName._gotItPanel.Get()->SetActive(true);
    dialog(realName.gameObject(), "anti-addiction");
    dialog(game.rate.Get()->gameObject(), "rate");
    dialog(game.quitGame.Get()->gameObject(), "quit");
    dialog(*game.cheats.Get()->buttons.Get(), "debug");
    Wait(0.3f);
    screen("shelf");
    SetStage& shelf = *game.setStage.Get();
    dialog(*shelf.unlockMistery.Get(), "mystery-offer");
    dialog(*shelf.unlockCollection.Get(), "collection-badge");
    game.BadgesShow();
    Badges& badges = *game.badges.Get();
    constexpr const char* kTabs[] = {"badges-collection", "badges-shop", "badges-mystery"};
    for (int tab = 0; tab < 3; ++tab) {
      badges.SetTab(tab);
      Wait(0.3f);
      screen(kTabs[tab]);
    }
    game.BadgesHide();
    // The desktop plugin's full-screen placeholders of the two kinds of video.
    for (const auto& [kind, name] :
         {std::pair{plugin::AdOverlay::Kind::Rewarded, "ad-rewarded"},
          std::pair{plugin::AdOverlay::Kind::Interstitial, "ad-interstitial"}}) {
      plugin::AdOverlay& overlay = plugin::AdOverlay::Open(kind, 5.0, {});
      Wait(0.5f);
      screen(name);
      overlay.Dismiss();
      Wait(0.1f);
    }
    game.SettingsShow();
    Wait(0.5f);
    screen("settings");
    Settings& settings = *game.settings.Get();
    settings.resetPanel.Get()->SetActive(true);
    Wait(0.3f);
    screen("settings-reset");
    settings.resetPanel.Get()->SetActive(false);
    game.SettingsHide();
    Wait(0.5f);
    game.setStage.Get()->Play();
    Wait(3.0f);
    screen("carousel");
    game.pencilStage.Get()->Select();
    CutStage& lathe = *game.cutStage.Get();
    for (int frame = 0; frame < 200 && !(lathe.enabled() && lathe.isControling); ++frame) {
      Wait(0.05f);
    }
    Wait(0.5f);
    screen("lathe");
    // Every phase skipped, the round goes to its result.
    for (int phase = 0; phase < 16 && game.stage == Stage::Cut; ++phase) {
      lathe.Skip();
      Wait(1.5f);
    }
    Wait(3.0f);
    screen("finish");
    engine::Loop::Reset();
    Data::Clear();
  }

  int glErrors = 0;
  std::map<std::string, std::pair<float, std::string>> longest;
};

TEST_P(GpuScreens, EveryScreenFitsInEveryLanguage) {
  for (const Language& language : kLanguages) {
    PlayThrough(language);
  }
  // Every text must still fit at the larger size the settings panel offers.
  for (const Language& language : kLanguages) {
    Accessibility::SetLargeText(true);
    PlayThrough(language);
  }
  // The second picture of each screen is in the language whose texts take the most room.
  for (const Language& language : kLanguages) {
    std::set<std::string> pictured;
    for (const auto& [screen, found] : longest) {
      if (found.second == language.code) {
        pictured.insert(screen);
      }
    }
    if (!pictured.empty()) {
      PlayThrough(language, pictured);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Gpu, GpuScreens, testing::ValuesIn(kDisplays),
                         [](const testing::TestParamInfo<Display>& shown) {
                           return std::string(shown.param.name);
                         });

}  // namespace
