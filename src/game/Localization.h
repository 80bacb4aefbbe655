#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "engine/platform/App.h"
#include "game/BasicBehaviour.h"
#include "game/TranslationTable.h"

// Turns English texts into the player's language from the translation table. The language is
// chosen once, from the system language or the test setting; a text without a translation is
// shown unchanged.
class Localization : public engine::Cloneable<Localization, BasicBehaviour> {
 public:
  // The component Translate uses; found in the scene (and initialised) on first use.
  static inline engine::Ref<Localization> instance;

  std::string file;  // the table's text
  int english = 1;   // also the key column
  int chinese = 2;
  int russian = 3;
  bool test = false;  // use testLang whatever the system language
  int testLang = 3;
  // Read from the device when the component is made; tests choose their own.
  engine::SystemLanguage systemLanguage = engine::App::systemLanguage();
  TranslationTable::Words words;

  // The translation of key, or key itself (with a warning) when there is none or it is empty.
  static std::string Translate(std::string_view key);
  void Initialize();
  static std::string Key(std::string_view key);

  // The column the table is read from.
  int Column() const;

 protected:
  // Translates every UI and scene text under the game's controller, inactive ones included:
  // "Money" texts get
  // their currency sign translated, "IgnoreTranslate" ones stay, all others are replaced whole.
  void Awake() override;
};
