#pragma once

#include <string_view>
#include <vector>

#include "content/ContentProblem.h"
#include "content/LayoutDefinitions.h"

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

  static std::vector<ContentProblem> Check(const LayoutDefinition& layout);
};
