/*
 * Polls the window into a scratch list, passes on at most its size events, and puts them ahead of
 * what the player adds that frame.
 */
#include "app/WindowPump.h"

WindowPump::WindowPump(engine::InputSource* window, engine::InputSource& player,
                       bool keepScreenSize)
    : window_(window), player_(player), keepScreenSize_(keepScreenSize) {}

void WindowPump::Poll(int frame, std::vector<engine::InputEvent>& events) {
  if (window_ != nullptr) {
    // Emptied first, or earlier size events would be passed on again.
    dropped_.clear();
    window_->Poll(frame, dropped_);
    if (keepScreenSize_) {
      for (const engine::InputEvent& event : dropped_) {
        if (event.type == engine::InputEvent::Type::ScreenSize) {
          events.push_back(event);
        }
      }
    }
  }
  player_.Poll(frame, events);
}
