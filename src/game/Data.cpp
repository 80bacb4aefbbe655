/*
 * Keeps the player's saved integers in step between the preference store and one map shared by the
 * whole process. The named properties go through typed helpers that pick a row of the field table,
 * then through Get and Set, which also serve the keys built from content names. The map uses plain
 * keys and only the store sees the version prefix. Clear wipes both sides and then hands the old
 * test group to the analytics, while ResetCache drops the map alone.
 */
#include "game/Data.h"

#include "engine/platform/PreferenceStore.h"
#include "game/TextKeyMap.h"
#include "progression/Analytics.h"

namespace {

// Keyed without the version.
using Values = TextKeyMap<int>;

// Built on the first call, so code that runs during static initialization can already use it.
// There is no lock, so calls must not overlap on different threads.
Values& values() {
  static Values cache;
  return cache;
}

// "Money" is stored as "0.1Money"; changing the version would make every existing entry
// unreachable.
std::string StoreKey(std::string_view key) {
  std::string stored(Data::version);
  stored += key;
  return stored;
}

// The property at `index`, read and written as the kind the table gives it.
template <Data::FieldIndex index>
int GetInteger() {
  // The index is a template argument, so pairing a property with a row of the other kind stops the
  // build.
  static_assert(Data::fields[index].kind == Data::Kind::Integer);
  return Data::Get(Data::fields[index].key, Data::fields[index].defaultValue);
}
template <Data::FieldIndex index>
void SetInteger(int value) {
  static_assert(Data::fields[index].kind == Data::Kind::Integer);
  Data::Set(Data::fields[index].key, value);
}
template <Data::FieldIndex index>
bool GetFlag() {
  static_assert(Data::fields[index].kind == Data::Kind::Boolean);
  // The table holds defaults as integers: the 1 of "Sound" becomes true, the 0 of "NoAd" false.
  return Data::GetBoolean(Data::fields[index].key, Data::fields[index].defaultValue == 1);
}
template <Data::FieldIndex index>
void SetFlag(bool value) {
  static_assert(Data::fields[index].kind == Data::Kind::Boolean);
  Data::SetBoolean(Data::fields[index].key, value);
}

}  // namespace

int Data::Get(std::string_view key, int value) {
  Values& cache = values();
  if (const auto cached = cache.find(key); cached != cache.end()) {
    return cached->second;
  }
  const int read = engine::PreferenceStore::GetInt(StoreKey(key), value);
  // A default is cached like a stored value but not written here, so a missing "Money" reads 1000
  // and leaves the store without the key.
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
  // Must be read first: after the wipe the group would come back as its default, 0.
  const int oldGroup = group();
  engine::PreferenceStore::DeleteAll();
  engine::PreferenceStore::Save();
  // Emptied before the analytics call, so whatever that reads through Data comes from the wiped
  // store.
  values().clear();
  Analytics::ResetProgress(oldGroup);
}

void Data::ResetCache() {
  values().clear();
}

// An empty name would give "Badge", the fixed key of the chosen badge; IsReserved detects such a
// clash.
std::string Data::BadgeKey(std::string_view badgeName) {
  return "Badge" + std::string(badgeName);
}

std::string Data::PencilKey(std::string_view pencilName) {
  return "Pencil" + std::string(pencilName);
}

// Variant 12 gives "PencilShape12", its bought flag, while the bare prefix is the fixed key of the
// selected variant.
std::string Data::PencilShapeKey(int shape) {
  return std::string(kPencilShapePrefix) + std::to_string(shape);
}

int Data::group() {
  return GetInteger<kGroup>();
}
void Data::SetGroup(int value) {
  SetInteger<kGroup>(value);
}
int Data::set() {
  return GetInteger<kSet>();
}
void Data::SetSet(int value) {
  SetInteger<kSet>(value);
}
int Data::pencil() {
  return GetInteger<kPencil>();
}
void Data::SetPencil(int value) {
  SetInteger<kPencil>(value);
}
int Data::money() {
  return GetInteger<kMoney>();
}
// Stored as given, without a range check, so callers keep the balance valid.
void Data::SetMoney(int value) {
  SetInteger<kMoney>(value);
}
int Data::shape() {
  return GetInteger<kShape>();
}
void Data::SetShape(int value) {
  SetInteger<kShape>(value);
}
int Data::badge() {
  return GetInteger<kBadge>();
}
void Data::SetBadge(int value) {
  SetInteger<kBadge>(value);
}
int Data::mistery() {
  return GetInteger<kMistery>();
}
void Data::SetMistery(int value) {
  SetInteger<kMistery>(value);
}
bool Data::noAd() {
  return GetFlag<kNoAd>();
}
void Data::SetNoAd(bool value) {
  SetFlag<kNoAd>(value);
}
bool Data::sound() {
  return GetFlag<kSound>();
}
void Data::SetSound(bool value) {
  SetFlag<kSound>(value);
}
bool Data::vibro() {
  return GetFlag<kVibro>();
}
void Data::SetVibro(bool value) {
  SetFlag<kVibro>(value);
}
int Data::zoom() {
  return GetInteger<kZoom>();
}
void Data::SetZoom(int value) {
  SetInteger<kZoom>(value);
}
bool Data::rated() {
  return GetFlag<kRated>();
}
void Data::SetRated(bool value) {
  SetFlag<kRated>(value);
}
int Data::rateShowed() {
  return GetInteger<kRateShowed>();
}
void Data::SetRateShowed(int value) {
  SetInteger<kRateShowed>(value);
}
