#include "game/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/Game.h"

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

}  // namespace

std::unique_ptr<engine::Component> Localization::Clone() const {
  return std::make_unique<Localization>(*this);
}

std::string Localization::Translate(std::string_view key) {
  if (!instance) {
    instance = engine::FindObjectOfType<Localization>();
    if (instance) {
      instance.Get()->Initialize();
    }
  }
  if (const Localization* localization = instance.Get()) {
    const auto found = localization->words.find(Key(key));
    if (found != localization->words.end() && !found->second.empty()) {
      return found->second;
    }
  }
  engine::Log::Warning("No translation: {}", key);
  return std::string(key);
}

void Localization::Initialize() {
  words = TranslationTable::Parse(file, english, Column());
}

std::string Localization::Key(std::string_view key) {
  return TranslationTable::Key(key);
}

int Localization::Column() const {
  if (test) {
    return testLang;
  }
  switch (systemLanguage) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
    case engine::SystemLanguage::ChineseTraditional:
      return chinese;
    case engine::SystemLanguage::Russian:
      return russian;
    default:
      return english;
  }
}

void Localization::Awake() {
  Game* controller = game();
  if (controller == nullptr) {
    return;
  }
  for (engine::Text* text : controller->gameObject().GetComponentsInChildren<engine::Text>(true)) {
    const engine::GameObject& object = text->gameObject();
    if (object.CompareTag("Money")) {
      ReplaceAll(text->text, "$", Translate("$"));
    } else if (!object.CompareTag("IgnoreTranslate")) {
      text->text = Translate(text->text);
    }
  }
}
