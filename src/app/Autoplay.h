#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/input/InputSource.h"

class Cutter;
namespace engine {
class Component;
class Selectable;
class Toggle;
class WorldText;
}  // namespace engine

// A scripted player. Each frame it looks at what a player sees — where the controls and the
// objects are drawn, whether a control can be pressed, the highlighted band still to carve, the
// texts — and answers with touches and keys only; it never calls into the game. It plays rounds
// on the shelf's chosen pencil: Play, keeps the colour (or turns the ring to one on sale and buys
// it), carves every phase onto its mark, and takes what the finish offers, until `rounds` rounds
// are done. On the shelf it may spend its money on badges first.
//
//   Autoplay player({.rounds = 3});
//   Input::SetSource(&player);
//   while (!player.done()) driver.Step();
class Autoplay final : public engine::InputSource {
 public:
  // How one round goes; a round beyond the plan is carved perfectly and taken with Finish.
  struct Round {
    bool breaks = false;  // push the first cutter up through the pencil
    bool repair = false;  // at the result, take the repair offer (a rewarded video) first
    bool retry = false;   // at the result, carve the same pencil again (once)
    // On the shelf, before Play: open the badges, and on the shop tab buy one badge after the
    // other, cheapest first, until one costs more than the balance.
    bool buyBadges = false;
    // On the carousel: turn the ring to the cheapest colour whose price shows and buy it, or
    // leave it when the money offer shows in place of the buy button.
    bool buyColour = false;
  };

  struct Options {
    int rounds = 1;
    // After the rounds, reset the progress from the settings and play on to the shelf again.
    bool resetAtEnd = false;
    // What the player does with a mystery box the shelf offers: open it (through its video) or
    // leave it for later.
    bool openBoxes = false;
    // Every round, on the carousel: buy the cheapest colour in view that the balance covers.
    bool buyColours = false;
    // Game seconds a step may take before the player gives up as stuck.
    double patience = 60.0;
    // The rounds in order, from the first.
    std::vector<Round> plan = {};
  };

  // Something the player set out to buy, and how it went.
  struct Purchase {
    enum class Item : std::uint8_t { Colour, Badge };
    Item item = Item::Colour;
    int price = 0;    // as its label reads
    int balance = 0;  // as the screen showed it when the player went for it
    // False when the money offer stood in place of the buy button: the player was short of it.
    bool bought = false;
  };

  explicit Autoplay(Options options);

  void Poll(int frame, std::vector<engine::InputEvent>& events) override;

  // Rounds begun (Play answered on the shelf) and rounds played through: carved, the result
  // taken, back on the shelf.
  int begun() const noexcept { return begun_; }
  int rounds() const noexcept { return rounds_; }
  bool done() const noexcept {
    return (rounds_ >= options_.rounds && (!options_.resetAtEnd || resets_ > 0)) || stuck();
  }
  // Times the player answered the dialog with this control (see kAnswers in the source).
  int answered(std::string_view control) const;
  int resets() const noexcept { return resets_; }
  // Ads seen through to their close, and of them the interstitials.
  int ads() const noexcept { return ads_; }
  int interstitials() const noexcept { return interstitials_; }
  // Every purchase the player went for, in order. One that is bought is listed as the buy
  // button is tapped, before the game has taken the money.
  const std::vector<Purchase>& purchases() const noexcept { return purchases_; }
  // The balance as the screen shows it (its digits); -1 while none shows.
  static int Balance();
  // True once a step has waited longer than the patience allows; doing() names it.
  bool stuck() const noexcept { return stuck_; }
  std::string_view doing() const noexcept;

 private:
  enum class Step : std::uint8_t {
    Shelf,    // waiting for the shelf to settle, then Play
    Colours,  // waiting for the carousel, then Choose
    Ring,     // turning the ring to a colour on sale and buying it
    Badges,   // in the badges panel, buying on the shop tab
    Lathe,    // waiting for a cutter to come to rest under the pencil
    Carve,    // dragging the cutter onto the band's edge and holding it there
    Finish,   // the round's result, then back to the shelf
    Reset,    // settings, reset, confirm; then through the start-up again to the shelf
  };

  void Enter(Step step);
  // Answers a dialog that stands in the way, as a player who wants to play does; true while one
  // is up.
  bool Answer();
  void Shelf();
  void Colours();
  void Ring();
  void Badges();
  void Lathe();
  void Carve();
  void Finish();
  void Reset();

  // A control that can be pressed now, found by its name on the screen.
  const engine::Component* Control(std::string_view name) const;
  // A control on the screen by its name, pressable or not (an offer waiting for its video).
  static const engine::Selectable* Shown(std::string_view name);
  // The colours' price labels in view, where they are drawn and the price they read.
  struct PriceTag {
    const engine::WorldText* label = nullptr;
    glm::vec2 at{0.0f};
    int price = 0;
  };
  static std::vector<PriceTag> PriceTags();
  // The leftmost cell of the badges on show whose price shows.
  static const engine::Toggle* BadgeOnSale();
  // Notes the purchase of what `price_` was read from, with the balance shown now.
  void Bought(Purchase::Item item, bool bought);
  // Taps the middle of the control after it has stood still for a moment; true once tapped.
  bool TapWhenSteady(std::string_view name);
  bool TapWhenSteady(const engine::Component* control);
  void Tap(glm::vec2 at);
  void Press(glm::vec2 at);
  void MoveTo(glm::vec2 at);
  void Release();
  // Where a point of the world is drawn, in pixels of the picture.
  static std::optional<glm::vec2> OnScreen(glm::vec3 world);
  // The size of the picture and of the touch screen, in pixels; the same in a window, while
  // headless the picture keeps the camera's own size.
  static glm::vec2 Picture();
  static glm::vec2 Touches();
  // The plan of the round under way.
  Round Planned() const;
  // Counts frames a value has stayed the same; true once it has for `frames` frames.
  bool Steady(glm::vec3 value, int frames);

  Options options_;
  Step step_ = Step::Shelf;
  std::vector<engine::InputEvent>* out_ = nullptr;
  double stepStart_ = -1.0;  // before the first poll: the player may start late in a session
  int begun_ = 0;
  int resets_ = 0;
  bool resetConfirmed_ = false;
  int consentsAtReset_ = 0;
  std::array<int, 7> answers_{};  // by dialog, in the order of kAnswers
  int rounds_ = 0;
  bool stuck_ = false;

  std::string_view dialog_;  // the dialog being answered, if any
  bool pressed_ = false;
  bool pendingRelease_ = false;  // a tap's finger comes up in the next frame
  glm::vec2 finger_{0.0f};
  glm::vec3 steadyValue_{0.0f};
  int steadyFrames_ = 0;
  int waitFrames_ = 0;
  // The cutter being carved with, and how the band shrank while it was held.
  engine::Ref<const Cutter> cutter_;
  float lastArea_ = 0.0f;
  int flatFrames_ = 0;
  // What this round's plan has done so far.
  bool broke_ = false;
  bool repaired_ = false;
  bool retried_ = false;
  int ads_ = 0;  // ads seen through to their close
  int interstitials_ = 0;
  bool adIsInterstitial_ = false;  // the ad up is an interstitial, by its title
  int adsAtOffer_ = -1;            // ads_ when the offer was tapped; -1 before
  // The cutter's last position and how many frames it has stood there; while `sideways_` the
  // cutter is still being brought under its mark.
  float lastX_ = 0.0f;
  float lastY_ = 0.0f;
  int stillFrames_ = 0;
  bool sideways_ = true;
  int phases_ = 0;
  // Shopping: what was bought or found too dear, and the errands of this round done.
  std::vector<Purchase> purchases_;
  bool badgesDone_ = false;
  bool colourDone_ = false;
  bool shopTab_ = false;    // the shop tab was tapped
  std::string badgesView_;  // what the badges panel showed at the last look
  bool settled_ = false;    // the ring stands still, so the colour in front can be judged
  bool turning_ = false;    // the finger is on the ring, taking `label_` to the front
  int turns_ = 0;
  bool buying_ = false;
  engine::Ref<const engine::WorldText> label_;
  int price_ = 0;
};
