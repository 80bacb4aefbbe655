#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Ad;
class Effect;
class Game;
class Highlight;
class Pencil;
class Set;
class Viewer;

// The base of nearly every game component, giving each the links to the scene's shared objects.
// The links are weak: a destroyed object reads as null. A pointer they give must not be kept
// beyond the calling function.
class BasicBehaviour : public engine::Behaviour {
 public:
  // Found in the scene on first use and again whenever the held object has been destroyed; null
  // while the scene holds none.
  static Game* game();
  static Ad* ad();
  static Viewer* viewer();

  static inline engine::Ref<Highlight> highlight;  // set by the highlight when it wakes
  static inline engine::Ref<Effect> effect;        // set by the effects component when it wakes
  static inline engine::Ref<Set> set;              // the set on the shelf
  static inline engine::Ref<Pencil> pencil;        // the pencil being made, between rounds none

 private:
  static inline engine::Ref<Game> _game;
  static inline engine::Ref<Ad> _ad;
  static inline engine::Ref<Viewer> _viewer;
};
