#pragma once

#include <string_view>
#include <vector>

#include "content/ContentDefinitions.h"
#include "content/ContentProblem.h"
#include "content/LayoutDefinitions.h"

// An icon glyph a button can carry, by the name the layout gives it, and its code point in the
// icon face the engine finds.
struct LayoutIcon {
  std::string_view name;
  char32_t codePoint;
};

// A link of the screen that an element fills, and the kind of element it needs.
struct LayoutRole {
  std::string_view name;
  std::string_view kind;
  bool many = false;  // a list of links, one element each, in the order of the file
};

// The rules of layout.json beyond the form of its fields: names unique and parents defined
// before their children, known kinds, each link of the controller and the settings panel filled
// exactly once by an element of the right kind, and buttons calling only what the screen offers.
class LayoutChecker {
 public:
  using Role = LayoutRole;
  static constexpr std::string_view kKinds[] = {"panel",  "image",  "text", "button",
                                                "toggle", "slider", "offer"};
  // The links of the controller, the settings panel and the stages to the screen.
  static constexpr Role kRoles[] = {
      {"moneyText", "text"},
      {"addMoneyText", "text"},
      {"fpsText", "text"},
      {"misteryIcon", "image"},
      {"settingsPanel", "panel"},
      {"resetPanel", "panel"},
      {"soundToggle", "toggle"},
      {"vibroToggle", "toggle"},
      {"largeTextToggle", "toggle"},
      {"safeBandToggle", "toggle"},
      {"reducedMotionToggle", "toggle"},
      {"zoomSlider", "slider"},
      {"setText", "text"},
      {"title", "text"},
      {"complete", "text"},
      {"qualityBar", "slider"},
      {"setsPorgress", "slider"},
      {"play", "button"},
      {"unlockCollection", "panel"},
      {"unlockMistery", "panel"},
      {"unlockButton", "button"},
      {"moneyButton", "offer"},
      {"offerText", "text"},
      {"phase", "toggle", true},
      {"wave", "image"},
      {"finger", "image"},
      // The consent, permission, rate, quit and debug panels.
      {"privacyPolicy", "panel"},
      {"consentText", "text"},
      {"runtimePermissions", "panel"},
      {"rate", "panel"},
      {"quitGame", "panel"},
      {"cheatsButtons", "panel"},
      // The mystery box's offer and decline.
      {"misteryUnlock", "offer"},
      {"misteryLose", "button"},
      // The real-name panels.
      {"realNameCertification", "panel"},
      {"loginPanel", "panel"},
      {"gotItPanel", "panel"},
      // The ad policy's close button.
      {"closeAd", "button"},
      // The Finish stage's result screen.
      {"finishTitle", "text"},
      {"perfectTitle", "text"},
      {"star", "image", true},
      {"finishQuality", "slider"},
      {"finishMoney", "text"},
      {"bonusText", "text"},
      {"phaseLayout", "panel"},
      {"finishPhase", "image", true},
      {"repair", "offer"},
      {"factor", "offer"},
      {"factorText", "text"},
      {"finishButton", "button"},
  };
  // The badges panel's links and the HUD button that opens it: three tabs and three pages,
  // collection, shop and mystery in file order.
  static constexpr Role kBadgeRoles[] = {
      {"badgesPanel", "panel"},     {"badgesIcon", "button"},    {"badgeTab", "button", true},
      {"badgePage", "panel", true}, {"badgeCell", "toggle"},     {"badgeCost", "text"},
      {"badgesUnlock", "button"},   {"badgeSelection", "image"}, {"badgesMoney", "offer"},
      {"badgesMoneyText", "text"},
  };
  static constexpr int kBadgeGroups = 3;
  static constexpr std::string_view kStages[] = {"set", "pencil", "cut", "finish"};
  // What a button may call: the controller's panel switches, the confirmation panel's opening and
  // closing, the settings panel's own buttons, the stages' buttons and the real-name panels'.
  static constexpr std::string_view kActions[] = {
      "SettingsShow",
      "SettingsHide",
      "BadgesShow",
      "ResetShow",
      "ResetHide",
      "ResetProgress",
      "OnPrivacyPolicy",
      "OnServiceAgreement",
      "Play",
      "UnlockMistery",
      "LoseMistery",
      "Take",  // the collection badge's presentation
      "Select",
      "PencilSet",
      "Unlock",
      "Skip",
      "CutSet",
      // The consent, permission, rate, quit and debug panels.
      "OnAgree",
      "OnQuitGame",
      "Agree",
      "Android",
      "Later",
      "Quit",
      "NotGame",
      "CheatsShow",
      "Money",
      "Pencils",
      "Colors",
      "Badges",
      "NoAd",
      "YesAd",
      "ResetCerTime",
      "ResetCerDay",
      // The real-name panels.
      "RealNameQuit",
      "LoginCertification",
      // The ad policy's close button.
      "CloseAd",
      // The badges panel's close button.
      "BadgesHide",
      // The Finish stage's result screen.
      "Retry",
      "Finish",
  };
  // The parts of the controller that own an ad offer (the "control" of an offer).
  static constexpr std::string_view kControls[] = {"PencilStage", "FinishStage", "Badges",
                                                   "MisteryBox"};

  // The icons of docs/art-direction.md.
  static constexpr LayoutIcon kIcons[] = {
      {"back", 0xF053},         {"close", 0xF00D},   {"settings", 0xF013},  {"badges", 0xF091},
      {"play", 0xF04B},         {"skip", 0xF051},    {"lock", 0xF023},      {"money", 0xF0D6},
      {"video", 0xF03D},        {"star", 0xF005},    {"gift", 0xF06B},      {"retry", 0xF0E2},
      {"check", 0xF00C},        {"sound", 0xF028},   {"vibration", 0xF10B}, {"zoom", 0xF00E},
      {"reset", 0xF1F8},        {"privacy", 0xF132}, {"terms", 0xF15C},     {"textSize", 0xF034},
      {"colourVision", 0xF06E}, {"motion", 0xF1DB},  {"finger", 0xF25A},    {"rate", 0xF164},
      {"quit", 0xF08B},         {"debug", 0xF188},   {"signIn", 0xF090},    {"identity", 0xF2C2},
  };
  // The palette colours the screen builder draws its own parts with: toggle checks and bar fills,
  // slider knobs and the highlight band's colour-blind-safe paint.
  static constexpr std::string_view kPaletteColors[] = {"actionDeep", "paper", "bandSafe"};

  static std::vector<ContentProblem> Check(const LayoutDefinition& layout);
  // Names unique, and every colour of kPaletteColors there.
  static std::vector<ContentProblem> CheckPalette(const PaletteDefinition& palette);
  // The code point of a named icon, or 0.
  static char32_t IconCodePoint(std::string_view name);
};
