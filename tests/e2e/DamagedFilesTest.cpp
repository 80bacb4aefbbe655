#include <fstream>
#include <functional>
#include <string>

#include "E2eFixture.h"
#include "crafting/Craftable.h"
#include "engine/ui/Text.h"
#include "game/Set.h"
#include "game/SetStage.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  return engine::Files::ReadAllBytes(file).value_or(std::vector<std::uint8_t>{});
}

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Between two runs one file of the data folder or of the install is damaged or goes; the next run
// starts, plays a round, and keeps everything the damage did not touch.
class DamagedFilesTest : public E2eTest {
 protected:
  // The progress of an earlier run: a balance, a carved pencil and a bought colour, stored as the
  // game stores them.
  void EarlierRun(const fs::path& folder) {
    fs::create_directories(folder);
    engine::PreferenceStore::Open(folder / engine::PreferenceStore::kFileName);
    Data::ResetCache();
    Data::SetMoney(1234);
    Data::SetBoolean(Data::PencilShapeKey(3), true);
    engine::PreferenceStore::Save();
    engine::PreferenceStore::Close();
  }
  // The scripted player reaches the shelf, where `onTheShelf` looks at what the start left, and
  // plays a round through.
  void PlaysARound(const fs::path& folder, const std::function<void()>& onTheShelf,
                   std::optional<engine::SystemLanguage> language = std::nullopt) {
    Autoplay player({.rounds = 1});
    Start(folder, &player, kSeed, language);
    ASSERT_TRUE(StepUntil([&] { return player.begun() == 1; }, 60.0)) << player.doing();
    onTheShelf();
    ASSERT_NO_FATAL_FAILURE(Autoplays(player, 240.0));
  }
  std::string FirstPencil() {
    const LoadedContent content = ContentLoader::Load(assets_);
    const std::string name = content.templates.sets[0].pencils[0].Get()->gameObject().name();
    engine::Loop::Reset();
    return name;
  }
};

}  // namespace

// A pencil file cut short in its second block: the first part shows its saved carving, the rest
// of the pencil stays uncarved, and the rest of the progress stays.
TEST_F(DamagedFilesTest, ACutShortPencilFileKeepsWhatIsWholeAndTheRestOfTheProgress) {
  const fs::path folder = Folder("player");
  EarlierRun(folder);
  const std::string name = FirstPencil();
  engine::PreferenceStore::Open(folder / engine::PreferenceStore::kFileName);
  Data::SetBoolean(Data::PencilKey(name), true);  // carved and saved in that run
  engine::PreferenceStore::Close();
  std::vector<glm::vec3> carved;
  {
    const LoadedContent content = ContentLoader::Load(assets_);
    carved = content.templates.sets[0].pencils[0].Get()->parts[0].Get()->GetVertices();
    engine::Loop::Reset();
  }
  for (glm::vec3& vertex : carved) {
    vertex.y *= 0.5f;  // thinner, as a carving leaves it
    vertex.z *= 0.5f;
  }
  std::string bytes(reinterpret_cast<const char*>(carved.data()), carved.size() * 12);
  bytes += std::string(100, '\x7f');
  Write(folder / "Pencils" / name, bytes);

  Start(folder, nullptr);
  ASSERT_TRUE(StepUntil([&] { return BasicBehaviour::set.Get() != nullptr; }, 5.0));
  Step(120);  // the set slides in and loads its pencils
  const Pencil& loaded = *BasicBehaviour::set.Get()->pencils[0].Get();
  const Pencil& uncarved = *game().sets1[0].Get()->pencils[0].Get();
  ASSERT_EQ(loaded.parts.size(), uncarved.parts.size());
  EXPECT_EQ(loaded.parts[0].Get()->GetVertices(), carved) << "the whole block is read";
  for (std::size_t i = 1; i < loaded.parts.size(); ++i) {
    EXPECT_EQ(loaded.parts[i].Get()->GetVertices(), uncarved.parts[i].Get()->GetVertices())
        << "part " << i << " keeps the template's vertices";
  }
  EXPECT_EQ(Data::money(), 1234);
  EXPECT_TRUE(Data::GetBoolean(Data::PencilShapeKey(3), false));
  Stop();
  ASSERT_NO_FATAL_FAILURE(PlaysARound(folder, [] {}));
  EXPECT_GT(Data::money(), 1234) << "the round paid on top of what was there";
}

// A preference database overwritten with garbage is moved aside, never deleted; the game starts
// fresh on a new one, and the carved pencils' files stay as they were.
TEST_F(DamagedFilesTest, ADamagedPreferenceDatabaseIsMovedAsideAndTheGameStartsFresh) {
  const fs::path folder = Folder("player");
  EarlierRun(folder);
  const fs::path carving = folder / "Pencils" / FirstPencil();
  Write(carving, std::string(3612, '\0'));
  const std::vector<std::uint8_t> saved = Bytes(carving);
  Write(folder / engine::PreferenceStore::kFileName, std::string(8192, 'x'));

  ASSERT_NO_FATAL_FAILURE(PlaysARound(folder, [&] {
    EXPECT_EQ(Data::money(), 1000) << "a fresh start";
    EXPECT_EQ(Bytes(carving), saved) << "the pencil files are not the store's to touch";
  }));
  Stop();
  int asides = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.find("damaged") != std::string::npos && file.find("-wal") == std::string::npos &&
        file.find("-shm") == std::string::npos) {
      ++asides;
      EXPECT_EQ(fs::file_size(entry.path()), 8192u) << "the damaged database is kept as it was";
    }
  }
  EXPECT_EQ(asides, 1);
}

// Without the translation table the texts show in English (a Russian player included), the game
// plays, and the stored progress stays.
TEST_F(DamagedFilesTest, AMissingTranslationTableShowsEnglishAndKeepsTheProgress) {
  const fs::path folder = Folder("player");
  EarlierRun(folder);
  const fs::path install = Folder("install");
  fs::copy(assets_, install, fs::copy_options::recursive);
  fs::remove(install / "translations.csv");
  assets_ = install;

  ASSERT_NO_FATAL_FAILURE(PlaysARound(
      folder,
      [&] {
        EXPECT_EQ(Data::money(), 1234);
        EXPECT_TRUE(Data::GetBoolean(Data::PencilShapeKey(3), false));
        const engine::Text& setName = *game().setStage.Get()->setText.Get();
        EXPECT_EQ(setName.text, game().sets1[0].Get()->gameObject().name()) << "the English name";
      },
      engine::SystemLanguage::Russian));
}
