/*
 * Looks texts up in a word table parsed for one language column and swaps the scene's texts for
 * their translations. Translate finds and initialises the shared component on first use, so it may
 * be called before Awake has run. Column is consulted only in Initialize, so a later change of the
 * language settings shows no effect until that runs again.
 */
#include "game/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/Game.h"

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // The search resumes behind the inserted text; otherwise a replacement that contains the
    // searched text, such as "$" becoming "US$", would be found again without end.
    at += to.size();
  }
}

// "Money" texts keep their amounts and only get the currency sign translated; "IgnoreTranslate"
// ones hold names or numbers that must stay as authored.
void TranslateTagged(const engine::GameObject& object, std::string& text) {
  if (object.CompareTag("Money")) {
    ReplaceAll(text, "$", Localization::Translate("$"));
  } else if (!object.CompareTag("IgnoreTranslate")) {
    text = Localization::Translate(text);
  }
}

// UI texts and the texts placed in the scene (price labels) alike.
template <class TextComponent>
void TranslateAllUnder(const engine::GameObject& root) {
  for (TextComponent* text : root.GetComponentsInChildren<TextComponent>(true)) {
    // The text is overwritten in place, so a second pass would look up the translations as if they
    // were keys.
    TranslateTagged(text->gameObject(), text->text);
  }
}

}  // namespace

std::string Localization::Translate(std::string_view key) {
  if (!instance) {
    instance = engine::FindObjectOfType<Localization>();
    if (instance) {
      instance.Get()->Initialize();
    }
  }
  // With no component in the scene the key itself comes back, and the next call searches the scene
  // again.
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
  if (const Game* controller = game()) {
    TranslateAllUnder<engine::Text>(controller->gameObject());
    TranslateAllUnder<engine::WorldText>(controller->gameObject());
  }
}
