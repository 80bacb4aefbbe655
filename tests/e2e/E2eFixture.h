#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/SessionClock.h"
#include "content/ContentFolder.h"
#include "content/ContentLoader.h"
#include "content/SceneAssembler.h"
#include "crafting/Pencil.h"
#include "desktop/DesktopPlugin.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Runtime.h"
#include "game/BasicBehaviour.h"
#include "game/Data.h"
#include "game/Game.h"
#include "services/social/PinegroveSocialNetworksManager.h"

// The whole game as the program runs it, headless, on a data folder of the test's own: the shipped
// content assembled into the scene, the store in that folder, the session clock and the seed fixed
// per run, and whatever source of input the case gives.
class E2eTest : public testing::Test {
 protected:
  static constexpr std::uint64_t kSeed = 20261225;
  static constexpr std::int64_t kClockStart = 1798196400000000;  // 2026-12-25 10:20 UTC

  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("pencils-e2e-" + std::to_string(::getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
  }
  void TearDown() override {
    Stop();
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path Folder(const std::string& name) const { return root_ / name; }

  // A fresh start of the program on `folder` (made when missing), as after a restart.
  void Start(const std::filesystem::path& folder, engine::InputSource* input,
             std::uint64_t seed = kSeed,
             std::optional<engine::SystemLanguage> language = std::nullopt) {
    Stop();
    // The publisher's plugin is its desktop stand-in, with the settings the case gives.
    plugin::DesktopPlugin::Install(plugin_);
    std::filesystem::create_directories(folder);
    engine::Files::SetDataFolder(folder);
    engine::PreferenceStore::Open(folder / engine::PreferenceStore::kFileName);
    engine::Loop::Reset();
    Data::ResetCache();
    // The templates live in the scene, so every start loads its own.
    content_ = ContentLoader::Load(assets_, ContentLoader::MissingTranslations::ShowEnglish);
    engine::Random::SetSeed(seed);
    clock_.emplace(clockStart_);
    runtime_ = std::make_unique<engine::Runtime>(
        engine::Runtime::Options{.mode = engine::Runtime::Mode::Headless});
    scene_ = SceneAssembler::Build(content_, language);
    engine::Input::SetSource(input);
  }
  void Stop() {
    engine::Input::SetSource(nullptr);
    runtime_.reset();
    engine::Loop::Reset();
    clock_.reset();
    engine::PreferenceStore::Close();
    engine::Files::SetDataFolder({});
    plugin::DesktopPlugin::Uninstall();
    // What the kit keeps for the process between two starts in one: undelivered plugin messages,
    // the sign-in events' listeners and a quit asked for.
    engine::JavaBridge::DeliverPosted();
    PinegroveSocialNetworksManager::TavroLoginSucceeded.Clear();
    PinegroveSocialNetworksManager::TavroAuthenticatedFinished.Clear();
    engine::App::ClearQuitRequest();
  }

  // Steps frames (1/60 s unless set otherwise) until `until` holds or `seconds` of game time have
  // passed; true when it held.
  bool StepUntil(const std::function<bool()>& until, double seconds) {
    const int frames = static_cast<int>(seconds / driver_.frameSeconds());
    for (int i = 0; i < frames; ++i) {
      if (until()) {
        return true;
      }
      driver_.Step();
    }
    return until();
  }
  void Step(int frames) { driver_.Step(frames); }
  // Coarser frames make long stretches of play time quick to step.
  void SetFrameSeconds(double seconds) { driver_.SetFrameSeconds(seconds); }

  // Plays `rounds` rounds with the scripted player, failing the case with what it was doing when it
  // got stuck.
  void Autoplays(Autoplay& player, double seconds) {
    const bool finished = StepUntil([&] { return player.done(); }, seconds);
    ASSERT_TRUE(finished && !player.stuck())
        << "the player was " << player.doing() << " after " << player.rounds() << " rounds";
  }

  Game& game() const { return *scene_.game.Get(); }

  // A digest of everything a round leaves behind: the vertices of every mesh on screen, the
  // current pencil's score, the balance, every stored key with its value, and the saved pencils.
  std::uint64_t StateHash() const {
    // Object slots are handed out again in another order after a restart, so the meshes are taken
    // in the order of their digests, not of their objects.
    std::vector<std::uint64_t> meshes;
    for (const engine::MeshFilter* filter : engine::FindObjectsOfType<engine::MeshFilter>()) {
      if (const std::shared_ptr<engine::Mesh> mesh = filter->sharedMesh()) {
        const auto& vertices = mesh->vertices();
        Digest one;
        one.Add(vertices.data(), vertices.size() * sizeof(vertices[0]));
        meshes.push_back(one.value);
      }
    }
    std::sort(meshes.begin(), meshes.end());
    Digest digest;
    digest.Add(meshes.data(), meshes.size() * sizeof(meshes[0]));
    const Pencil* current = BasicBehaviour::pencil.Get();
    digest.Add(current != nullptr ? current->score : -1);
    digest.Add(Data::money());
    for (const std::string& row : StoredRows(engine::Files::DataFolder())) {
      digest.Add(row.data(), row.size());
    }
    const std::filesystem::path pencils = engine::Files::DataFolder() / "Pencils";
    if (std::filesystem::is_directory(pencils)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(pencils)) {
        files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& file : files) {
        const auto bytes = engine::Files::ReadAllBytes(file);
        digest.Add(file.filename().string().data(), file.filename().string().size());
        if (bytes) {
          digest.Add(bytes->data(), bytes->size());
        }
      }
    }
    return digest.value;
  }

  // Every row of the preference store as "key type value", in key order, read past the store's
  // own interface (which has no listing) from a second connection.
  static std::vector<std::string> StoredRows(const std::filesystem::path& folder) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    const std::string file = (folder / engine::PreferenceStore::kFileName).string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1,
                             &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
          std::string row;
          for (int column = 0; column < 3; ++column) {
            const auto* text = sqlite3_column_text(statement, column);
            row += text != nullptr ? reinterpret_cast<const char*>(text) : "";
            row += column < 2 ? " " : "";
          }
          rows.push_back(std::move(row));
        }
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
  }

  LoadedContent content_;
  plugin::PluginSettings plugin_;  // an adult, signed in; ads that fill
  std::int64_t clockStart_ = kClockStart;
  std::filesystem::path assets_ = AssetsFolder();
  std::filesystem::path root_;
  GameScene scene_;

 private:
  struct Digest {
    std::uint64_t value = 14695981039346656037u;  // FNV-1a
    void Add(const void* data, std::size_t size) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      for (std::size_t i = 0; i < size; ++i) {
        value = (value ^ bytes[i]) * 1099511628211u;
      }
    }
    void Add(int number) { Add(&number, sizeof number); }
  };

  std::optional<SessionClock> clock_;
  std::unique_ptr<engine::Runtime> runtime_;
  engine::HeadlessDriver driver_;
};
