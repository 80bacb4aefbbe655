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
  static constexpr Role kRoles[] = {
      {"moneyText", "text"},     {"addMoneyText", "text"},   {"fpsText", "text"},
      {"misteryIcon", "image"},  {"settingsPanel", "panel"}, {"resetPanel", "panel"},
      {"soundToggle", "toggle"}, {"vibroToggle", "toggle"},  {"zoomSlider", "slider"},
  };
  // What a button may call: the controller's panel switches, the confirmation panel's opening and
  // closing, and the settings panel's own buttons.
  static constexpr std::string_view kActions[] = {
      "SettingsShow", "SettingsHide",  "BadgesShow",      "ResetShow",
      "ResetHide",    "ResetProgress", "OnPrivacyPolicy", "OnServiceAgreement",
  };

  static std::vector<ContentProblem> Check(const LayoutDefinition& layout);
};
