#include "game/Data.h"

#include "engine/platform/PreferenceStore.h"
#include "game/TextKeyMap.h"
#include "progression/Analytics.h"

namespace {

// Keyed without the version.
using Values = TextKeyMap<int>;

Values& values() {
  static Values cache;
  return cache;
}

std::string StoreKey(std::string_view key) {
  std::string stored(Data::version);
  stored += key;
  return stored;
}

}  // namespace

int Data::Get(std::string_view key, int value) {
  Values& cache = values();
  if (const auto cached = cache.find(key); cached != cache.end()) {
    return cached->second;
  }
  const int read = engine::PreferenceStore::GetInt(StoreKey(key), value);
  cache.emplace(std::string(key), read);
  return read;
}

void Data::Set(std::string_view key, int value) {
  // Stored first: a write that throws must not leave the cache claiming the new value.
  engine::PreferenceStore::SetInt(StoreKey(key), value);
  Values& cache = values();
  if (const auto cached = cache.find(key); cached != cache.end()) {
    cached->second = value;
  } else {
    cache.emplace(std::string(key), value);
  }
}

bool Data::GetBoolean(std::string_view key, bool value) {
  return Get(key, value ? 1 : 0) == 1;
}

void Data::SetBoolean(std::string_view key, bool value) {
  Set(key, value ? 1 : 0);
}

void Data::Clear() {
  const int oldGroup = group();
  engine::PreferenceStore::DeleteAll();
  engine::PreferenceStore::Save();
  values().clear();
  Analytics::ResetProgress(oldGroup);
}

std::string Data::BadgeKey(std::string_view badgeName) {
  return "Badge" + std::string(badgeName);
}

std::string Data::PencilKey(std::string_view pencilName) {
  return "Pencil" + std::string(pencilName);
}

std::string Data::PencilShapeKey(int shape) {
  return "PencilShape" + std::to_string(shape);
}

int Data::group() {
  return Get("Group", 0);
}
void Data::SetGroup(int value) {
  Set("Group", value);
}
int Data::set() {
  return Get("SetIndex", 0);
}
void Data::SetSet(int value) {
  Set("SetIndex", value);
}
int Data::pencil() {
  return Get("PencilIndex", 0);
}
void Data::SetPencil(int value) {
  Set("PencilIndex", value);
}
int Data::money() {
  return Get("Money", 1000);
}
void Data::SetMoney(int value) {
  Set("Money", value);
}
int Data::shape() {
  return Get("PencilShape", 0);
}
void Data::SetShape(int value) {
  Set("PencilShape", value);
}
int Data::badge() {
  return Get("Badge", 0);
}
void Data::SetBadge(int value) {
  Set("Badge", value);
}
int Data::mistery() {
  return Get("Mistery", 0);
}
void Data::SetMistery(int value) {
  Set("Mistery", value);
}
bool Data::noAd() {
  return GetBoolean("NoAd", false);
}
void Data::SetNoAd(bool value) {
  SetBoolean("NoAd", value);
}
bool Data::sound() {
  return GetBoolean("Sound", true);
}
void Data::SetSound(bool value) {
  SetBoolean("Sound", value);
}
bool Data::vibro() {
  return GetBoolean("Vibro", true);
}
void Data::SetVibro(bool value) {
  SetBoolean("Vibro", value);
}
int Data::zoom() {
  return Get("Zoom", 2);
}
void Data::SetZoom(int value) {
  Set("Zoom", value);
}
bool Data::rated() {
  return GetBoolean("Rated", false);
}
void Data::SetRated(bool value) {
  SetBoolean("Rated", value);
}
int Data::rateShowed() {
  return Get("RateShowed", 0);
}
void Data::SetRateShowed(int value) {
  Set("RateShowed", value);
}
