/*
 * Builds a modal permission question out of ordinary UI objects and reports one answer through a
 * callback. Install routes permission prompts to Open, which creates a canvas, a full-screen
 * dimmer, a centred panel, the question and two or three buttons, then hands the callback to the
 * dialog component on the root object. The buttons call Choose, which takes the callback out,
 * destroys the root and delivers the answer. OnDestroy delivers Deny if the callback is still
 * held, so answer_ being empty is what marks a dialog as answered.
 */
#include "engine/ui/PermissionDialog.h"

#include <array>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Layout in canvas units of the 1080 × 1920 reference screen.
constexpr float kPanelWidth = 900.0f;
constexpr float kQuestionHeight = 300.0f;
constexpr float kButtonHeight = 130.0f;
constexpr float kButtonGap = 16.0f;
constexpr float kPadding = 48.0f;
constexpr int kQuestionSize = 46;
constexpr int kButtonTextSize = 42;

constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kPanel{0.98f, 0.98f, 0.98f, 1.0f};
constexpr glm::vec4 kQuestionColor{0.12f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kButtonColor{0.91f, 0.93f, 0.96f, 1.0f};
constexpr glm::vec4 kButtonTextColor{0.1f, 0.42f, 0.78f, 1.0f};

// One row of the wording table: the permission's name without its prefix, and the words that
// complete "Allow this app to ...?".
struct Phrase {
  std::string_view permission;
  std::string_view asks;
};

// The system's wording for the permissions a game asks for; others are named as they are.
constexpr std::array<Phrase, 8> kPhrases{{
    {"READ_PHONE_STATE", "make and manage phone calls"},
    {"ACCESS_FINE_LOCATION", "access this device's precise location"},
    {"ACCESS_COARSE_LOCATION", "access this device's approximate location"},
    {"CAMERA", "take pictures and record video"},
    {"RECORD_AUDIO", "record audio"},
    {"READ_EXTERNAL_STORAGE", "access photos, media and files on your device"},
    {"WRITE_EXTERNAL_STORAGE", "access photos, media and files on your device"},
    {"POST_NOTIFICATIONS", "send you notifications"},
}};

RectTransform& AddRect(GameObject& object, Transform& parent) {
  object.transform().SetParent(&parent, false);
  return object.AddComponent<RectTransform>();
}

// The label takes no raycasts, so a press on a caption goes to the button beneath it instead of
// stopping at the text.
Text& AddText(GameObject& object, std::string text, int size, glm::vec4 color) {
  auto& label = object.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  label.horizontal = HorizontalAlign::Center;
  label.vertical = VerticalAlign::Middle;
  label.raycastTarget = false;
  return label;
}

}  // namespace

RuntimePermissions::Prompt PermissionDialog::Install() {
  return RuntimePermissions::SetPrompt(
      [](std::string_view permission, RuntimePermissions::Answer answer) {
        Open(permission, std::move(answer));
      });
}

// "android.permission.CAMERA" loses its prefix, matches a row and gives "Allow this app to take
// pictures and record video?". A name without a row stays in the sentence itself, so "VIBRATE"
// gives "Allow this app to VIBRATE?".
std::string PermissionDialog::Question(std::string_view permission) {
  constexpr std::string_view kPrefix = "android.permission.";
  if (permission.starts_with(kPrefix)) {
    permission.remove_prefix(kPrefix.size());
  }
  std::string_view asks = permission;
  for (const Phrase& phrase : kPhrases) {
    if (phrase.permission == permission) {
      asks = phrase.asks;
    }
  }
  std::string question = "Allow this app to ";
  question += asks;
  question += '?';
  return question;
}

PermissionDialog& PermissionDialog::Open(std::string_view permission,
                                         RuntimePermissions::Answer answer) {
  Scene& scene = Scene::current();
  GameObject& root = scene.CreateGameObject("PermissionDialog");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kSortingOrder;

  GameObject& dim = scene.CreateGameObject("Dim");
  RectTransform& dimRect = AddRect(dim, root.transform());
  // Anchors at opposite corners with a zero sizeDelta make the dimmer exactly as large as the
  // canvas, whatever the screen.
  dimRect.anchorMin = glm::vec2(0.0f);
  dimRect.anchorMax = glm::vec2(1.0f);
  dimRect.sizeDelta = glm::vec2(0.0f);
  dim.AddComponent<Image>().color = kDim;

  // The system offers "don't ask again" only to a player who has already said no once.
  const bool offerDontAskAgain = RuntimePermissions::state(permission) == PermissionState::Denied;
  const int buttonCount = offerDontAskAgain ? 3 : 2;
  // Two buttons need 300 + 2 * 130 + 16 + 48 = 624 units and three need 300 + 3 * 130 + 2 * 16 +
  // 48 = 770; the last 48 is the margin under the bottom button.
  const float panelHeight = kQuestionHeight + static_cast<float>(buttonCount) * kButtonHeight +
                            static_cast<float>(buttonCount - 1) * kButtonGap + kPadding;

  GameObject& panel = scene.CreateGameObject("Panel");
  RectTransform& panelRect = AddRect(panel, dim.transform());
  // Only the size is set: the default anchors and pivot of 0.5 centre the panel in the dimmer.
  panelRect.sizeDelta = {kPanelWidth, panelHeight};
  auto& panelImage = panel.AddComponent<Image>();
  panelImage.color = kPanel;
  panelImage.shape = ImageShape::RoundedRectangle;
  panelImage.cornerRadius = 36.0f;

  GameObject& question = scene.CreateGameObject("Question");
  RectTransform& questionRect = AddRect(question, panel.transform());
  questionRect.anchorMin = {0.0f, 1.0f};
  questionRect.anchorMax = {1.0f, 1.0f};
  questionRect.pivot = {0.5f, 1.0f};
  // The anchors span the panel's width, so a negative sizeDelta insets the text: 900 - 96 = 804
  // units, with 48 free on each side.
  questionRect.sizeDelta = {-2.0f * kPadding, kQuestionHeight};
  AddText(question, Question(permission), kQuestionSize, kQuestionColor);

  // Added before the buttons because their listeners hold a reference to this component.
  auto& dialog = root.AddComponent<PermissionDialog>();
  dialog.permission_ = std::string(permission);
  dialog.answer_ = std::move(answer);

  const auto addButton = [&](std::string_view label, PermissionAnswer given, int index) {
    GameObject& object = scene.CreateGameObject(std::string(label));
    RectTransform& rect = AddRect(object, panel.transform());
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {-2.0f * kPadding, kButtonHeight};
    // Measured down from the panel's top edge: the buttons start at -300, -446 and -592. The third
    // ends at -722, which leaves the 48 units of padding in a panel 770 high.
    rect.SetAnchoredPosition(
        {0.0f, -(kQuestionHeight + static_cast<float>(index) * (kButtonHeight + kButtonGap))});
    auto& background = object.AddComponent<Image>();
    background.color = kButtonColor;
    background.shape = ImageShape::RoundedRectangle;
    background.cornerRadius = 24.0f;
    auto& button = object.AddComponent<Button>();
    // The listener keeps a Ref instead of a plain reference, and checks it at the press, so a
    // click that comes after the dialog is gone does nothing.
    button.onClick.AddListener([target = Ref<PermissionDialog>(dialog), given] {
      if (PermissionDialog* open = target.Get()) {
        open->Choose(given);
      }
    });

    GameObject& caption = scene.CreateGameObject("Label");
    RectTransform& captionRect = AddRect(caption, object.transform());
    captionRect.anchorMin = glm::vec2(0.0f);
    captionRect.anchorMax = glm::vec2(1.0f);
    captionRect.sizeDelta = glm::vec2(0.0f);
    AddText(caption, std::string(label), kButtonTextSize, kButtonTextColor);
    return Ref<Button>(button);
  };
  dialog.allow_ = addButton("Allow", PermissionAnswer::Allow, 0);
  dialog.deny_ = addButton("Deny", PermissionAnswer::Deny, 1);
  // Without this button denyForever_ stays empty, and denyAndDontAskAgainButton() returns null.
  if (offerDontAskAgain) {
    dialog.denyForever_ =
        addButton("Deny & don't ask again", PermissionAnswer::DenyAndDontAskAgain, 2);
  }
  return dialog;
}

// answer_ is left out of the list and so starts empty, which makes Choose return at once and
// OnDestroy stay silent in a copy.
PermissionDialog::PermissionDialog(const PermissionDialog& other)
    : Cloneable(other),
      permission_(other.permission_),
      allow_(other.allow_),
      deny_(other.deny_),
      denyForever_(other.denyForever_) {}

void PermissionDialog::Choose(PermissionAnswer answer) {
  if (!answer_) {
    return;
  }
  // Taken out first, so that an answer that opens the next dialog cannot re-enter this one.
  RuntimePermissions::Answer deliver = std::move(answer_);
  // A moved-from callable is not guaranteed to be empty, and both Choose and OnDestroy test
  // answer_, so it is cleared explicitly.
  answer_ = nullptr;
  // Requested before the delivery; when OnDestroy runs for this object it finds answer_ empty and
  // sends no second answer.
  Destroy(gameObject());
  deliver(answer);
}

void PermissionDialog::OnDestroy() {
  // Still holding the callback means no button was chosen; the requester gets its reply here
  // rather than waiting for one that cannot come.
  if (answer_) {
    RuntimePermissions::Answer deliver = std::move(answer_);
    answer_ = nullptr;
    deliver(PermissionAnswer::Deny);
  }
}

}  // namespace engine
