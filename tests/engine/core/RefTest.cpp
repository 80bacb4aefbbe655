/*
 * Checks that a Ref follows one particular object: it reads as null after destruction, even once
 * the slot is reused, and hashes and compares by object. The clone test drives CloneRemap by hand,
 * reserving both originals, activating, copying and deactivating in that order.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

#include "engine/core/CloneRemap.h"

namespace engine {
namespace {

struct Thing : Object {
  Ref<Thing> link;
};

TEST(Ref, ReadsAsNullOnceItsObjectIsDestroyed) {
  auto thing = std::make_unique<Thing>();
  const Ref<Thing> ref(thing.get());
  EXPECT_EQ(ref.Get(), thing.get());
  thing.reset();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
}

TEST(Ref, StaysNullWhenItsSlotIsTakenByANewObject) {
  auto first = std::make_unique<Thing>();
  const Ref<Thing> ref(first.get());
  first.reset();
  auto second = std::make_unique<Thing>();
  // Same slot, different object: the slot number alone cannot decide whether a Ref is still alive.
  EXPECT_EQ(second->handle().slot, ref.handle().slot);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Ref, WorksAsAKeyOfHashedAndComparedContainers) {
  Thing a, b;
  std::unordered_set<Ref<Thing>> set{Ref<Thing>(a), Ref<Thing>(b), Ref<Thing>(a)};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(Ref<Object>(Ref<Thing>(a)) == Ref<Thing>(a));
}

TEST(Ref, CopiedInsideACloneFollowsTheCopyAndKeepsOutsideLinks) {
  Thing outside;
  Thing a, b;
  a.link = &b;
  b.link = &outside;
  detail::CloneRemap remap;
  // Both originals are reserved up front because copyA is built first and its link must already
  // lead to copyB.
  remap.Reserve(a);
  remap.Reserve(b);
  remap.Activate();
  Thing copyA(a), copyB(b);
  remap.Deactivate();
  EXPECT_EQ(copyA.link.Get(), &copyB);
  EXPECT_EQ(copyB.link.Get(), &outside);
  EXPECT_NE(copyA.GetInstanceID(), a.GetInstanceID());
  // After the copy, Refs copy plainly again.
  Ref<Thing> plain = a.link;
  EXPECT_EQ(plain.Get(), &b);
}

TEST(Ref, CastsToADerivedTypeOnlyWhenTheObjectIsOne) {
  Thing thing;
  Object plain;
  EXPECT_EQ(RefCast<Thing>(Ref<Object>(&thing)).Get(), &thing);
  EXPECT_EQ(RefCast<Thing>(Ref<Object>(&plain)).Get(), nullptr);
}

}  // namespace
}  // namespace engine
