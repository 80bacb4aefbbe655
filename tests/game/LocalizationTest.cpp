/*
 * Tests how texts are looked up in a translation table and how a waking Localization component
 * rewrites the texts of the game. A small table is handed to the component while its object is
 * inactive, and activating the object makes it ready for Translate and L10n::T. The column depends
 * on the system language unless the test setting is on. Failed lookups are checked through the
 * captured log.
 */
#include "game/Localization.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/Game.h"
#include "game/L10n.h"
#include "support/LogCapture.h"

using engine::GameObject;
using engine::Scene;

namespace {

// The English cell of a row is its lookup key. A comma inside a cell is written as &#44; because
// plain commas separate the columns. Row 1 translates the currency sign, and row 4 leaves the
// Russian cell empty on purpose.
constexpr std::string_view kTable =
    "id,English,Chinese,Russian\n"
    "1,$,¥,₽\n"
    "2,Play,玩,Играть\n"
    "3,Yes&#44; please,好的,Да&#44; пожалуйста\n"
    "4,Empty,空,\n";

class LocalizationTest : public testing::Test {
 protected:
  // Resetting on both sides keeps a component from one test from answering the lookups of another.
  void SetUp() override { engine::Loop::Reset(); }
  void TearDown() override { engine::Loop::Reset(); }

  // The component wakes only once its object is activated, after its fields are set.
  static Localization& AddLocalization(engine::SystemLanguage language, bool test = false) {
    GameObject& object = Scene::current().CreateGameObject("Localization");
    object.SetActive(false);
    auto& localization = object.AddComponent<Localization>();
    localization.file = kTable;
    localization.systemLanguage = language;
    localization.test = test;
    object.SetActive(true);
    return localization;
  }
};

// The tag and the active state are parameters because translation is expected to treat texts
// differently by tag, but to reach inactive ones too.
template <class TextComponent = engine::Text>
TextComponent* AddText(GameObject& parent, std::string_view text, std::string_view tag,
                       bool active) {
  GameObject& child = Scene::current().CreateGameObject("Text");
  child.transform().SetParent(&parent.transform());
  child.SetTag(std::string(tag));
  child.SetActive(active);
  auto& component = child.AddComponent<TextComponent>();
  component.text = text;
  return &component;
}

}  // namespace

TEST_F(LocalizationTest, TheSystemLanguageChoosesTheColumn) {
  using engine::SystemLanguage;
  // The three Chinese settings share one column, and languages without a column fall back to
  // English.
  const std::pair<SystemLanguage, std::string_view> languages[] = {
      {SystemLanguage::Chinese, "玩"},
      {SystemLanguage::ChineseSimplified, "玩"},
      {SystemLanguage::ChineseTraditional, "玩"},
      {SystemLanguage::Russian, "Играть"},
      {SystemLanguage::Japanese, "Play"},
      {SystemLanguage::Unknown, "Play"},
  };
  for (const auto& [language, play] : languages) {
    // Removes the component of the previous language before the next one is added.
    engine::Loop::Reset();
    AddLocalization(language);
    // Extra spaces and capitals in the key do not matter, so this finds the row of "Play".
    EXPECT_EQ(Localization::Translate("  PLAY "), play) << static_cast<int>(language);
  }
}

TEST_F(LocalizationTest, TheTestSettingOverridesTheSystemLanguage) {
  Localization& localization = AddLocalization(engine::SystemLanguage::Chinese, true);
  EXPECT_EQ(localization.Column(), localization.testLang);
  EXPECT_EQ(L10n::T("Play"), "Играть");
}

TEST_F(LocalizationTest, AnEscapedCommaShowsAsAComma) {
  AddLocalization(engine::SystemLanguage::Russian);
  // The key is unescaped as well as the translation, so callers ask with a plain comma.
  EXPECT_EQ(L10n::T("yes, please"), "Да, пожалуйста");
}

TEST_F(LocalizationTest, AMissingOrEmptyTranslationGivesTheKeyWithAWarning) {
  AddLocalization(engine::SystemLanguage::Russian);
  // The first key has no row, while the second has one whose Russian cell is empty. Both count as
  // missing.
  for (const std::string_view key : {"Unknown text", "Empty"}) {
    // A new capture for each key, so the single line counted below belongs to this lookup.
    LogCapture log;
    EXPECT_EQ(Localization::Translate(key), key);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.levels()[0], engine::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0], "No translation: " + std::string(key));
  }
}

TEST_F(LocalizationTest, WithoutAComponentEveryTextStaysAsItIs) {
  LogCapture log;
  EXPECT_EQ(Localization::Translate("Play"), "Play");
  // The lookup still logs one line, even with no table to search.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LocalizationTest, WakingTranslatesEveryTextUnderTheGameByItsTag) {
  GameObject& root = Scene::current().CreateGameObject("Game");
  root.AddComponent<Game>();
  engine::Text* plain = AddText(root, "Play", "Untagged", true);
  engine::Text* hidden = AddText(root, "Play", "Untagged", false);
  engine::Text* money = AddText(root, "$100 or $5", "Money", true);
  engine::Text* ignored = AddText(root, "Play", "IgnoreTranslate", true);
  auto* label = AddText<engine::WorldText>(root, "Play", "Untagged", false);
  auto* price = AddText<engine::WorldText>(root, "$250", "Money", true);
  // Has no parent under the Game object, so it must keep its text although its tag would allow
  // translation.
  engine::Text* outside =
      &Scene::current().CreateGameObject("Outside").AddComponent<engine::Text>();
  outside->text = "Play";

  // Comes after the texts, because they are translated at the moment the component wakes.
  AddLocalization(engine::SystemLanguage::Russian);
  EXPECT_EQ(plain->text, "Играть");
  EXPECT_EQ(hidden->text, "Играть");
  // In a text tagged Money only the currency sign is replaced, at every place it occurs, and the
  // amounts stay.
  EXPECT_EQ(money->text, "₽100 or ₽5");
  EXPECT_EQ(ignored->text, "Play");
  EXPECT_EQ(label->text, "Играть");
  EXPECT_EQ(price->text, "₽250");
  EXPECT_EQ(outside->text, "Play");
}
