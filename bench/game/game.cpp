/*
 * Times the saved settings and the translations: a repeated read of one setting, a write and read
 * back through storage, parsing a generated table, and looking up one key. The two storage
 * benchmarks share one temporary store, made on first use. The two translation benchmarks use the
 * same 500 generated rows, and the lookup key has to match the text written for row 250.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Data.h"
#include "game/Localization.h"
#include "game/Storage.h"
#include "game/TranslationTable.h"
#include "support/TemporaryStore.h"

namespace {

bench::TemporaryStore& Store() {
  static bench::TemporaryStore store;
  return store;
}

void DataSoundCachedRead(benchmark::State& state) {
  Store();
  benchmark::DoNotOptimize(Data::sound());  // the first read goes to the store
  for (auto _ : state) {
    benchmark::DoNotOptimize(Data::sound());
  }
}
BENCHMARK(DataSoundCachedRead);

void StorageSetGetIntRoundTrip(benchmark::State& state) {
  Store();
  int value = 0;
  for (auto _ : state) {
    // The value changes each time, so no write repeats the one before.
    Scripts::Services::Storage::Set("Bench", ++value);
    benchmark::DoNotOptimize(Scripts::Services::Storage::GetInt("Bench", 0));
  }
}
BENCHMARK(StorageSetGetIntRoundTrip)->Unit(benchmark::kMicrosecond);

std::string TableOfRows(int rows) {
  std::string table = "id,English,Chinese,Russian\n";
  for (int i = 0; i < rows; ++i) {
    const std::string n = std::to_string(i);
    // The comma inside the English text is written as an entity, since a bare one would split the
    // field.
    table += n + ",Text number " + n + " &#44; with a comma,文本 " + n + ",\"Текст номер " + n +
             "\"\r\n";
  }
  return table;
}

void ParseTableOf500Rows(benchmark::State& state) {
  const std::string table = TableOfRows(500);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TranslationTable::Parse(table, 1, 3));
  }
}
BENCHMARK(ParseTableOf500Rows)->Unit(benchmark::kMicrosecond);

void TranslateOneKey(benchmark::State& state) {
  engine::GameObject& object = engine::Scene::current().CreateGameObject("Localization");
  // Kept inactive until the table and language are set, so activation finds both in place.
  object.SetActive(false);
  auto& localization = object.AddComponent<Localization>();
  localization.file = TableOfRows(500);
  localization.systemLanguage = engine::SystemLanguage::Russian;
  object.SetActive(true);
  for (auto _ : state) {
    // Row 250's English text with its entity decoded to a comma.
    benchmark::DoNotOptimize(Localization::Translate("Text number 250 , with a comma"));
  }
}
BENCHMARK(TranslateOneKey);

}  // namespace

BENCHMARK_MAIN();
