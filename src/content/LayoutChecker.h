#pragma once

#include <string_view>
#include <vector>

#include "content/ContentProblem.h"
#include "content/LayoutDefinitions.h"

// The rules of layout.json beyond the form of its fields: names unique and parents defined
// before their children, known kinds, each link of the controller and the settings panel filled
// exactly once by an element of the right kind, and buttons calling only what the screen offers.
class LayoutChecker {
 public:
  struct Role {
    std::string_view name;
    std::string_view kind;
  };
  static constexpr std::string_view kKinds[] = {"panel",  "image",  "text",
                                                "button", "toggle", "slider"};
  // The controller's, the settings panel's and the shelf's links to the screen.
  static constexpr Role kRoles[] = {
      {"moneyText", "text"},         {"addMoneyText", "text"},   {"fpsText", "text"},
      {"misteryIcon", "image"},      {"settingsPanel", "panel"}, {"resetPanel", "panel"},
      {"soundToggle", "toggle"},     {"vibroToggle", "toggle"},  {"zoomSlider", "slider"},
      {"setText", "text"},           {"title", "text"},          {"complete", "text"},
      {"qualityBar", "slider"},      {"setsPorgress", "slider"}, {"play", "button"},
      {"unlockCollection", "panel"}, {"unlockMistery", "panel"},
  };
  static constexpr std::string_view kStages[] = {"set", "pencil", "cut", "finish"};
  // What a button may call: the controller's panel switches, the confirmation panel's opening and
  // closing, the settings panel's own buttons, the shelf's Play and its mystery box offer.
  static constexpr std::string_view kActions[] = {
      "SettingsShow", "SettingsHide",  "BadgesShow",      "ResetShow",
      "ResetHide",    "ResetProgress", "OnPrivacyPolicy", "OnServiceAgreement",
      "Play",         "UnlockMistery", "LoseMistery",
  };

  static std::vector<ContentProblem> Check(const LayoutDefinition& layout);
};
