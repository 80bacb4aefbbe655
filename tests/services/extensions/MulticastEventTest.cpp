/*
 * Checks that a raise calls the handlers present when it began, whatever they add or remove
 * meanwhile, and that empty callbacks are skipped both by the event and by the SafeInvoke helpers.
 */
#include "services/extensions/MulticastEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/extensions/ExtentionMethods.h"

namespace {

TEST(MulticastEvent, HandlersAddedOrRemovedDuringARaiseTakeEffectFromTheNext) {
  MulticastEvent<int> event;
  std::vector<std::string> calls;
  // Declared before the first handler so that the handler can capture it; the real token is filled
  // in before the raise.
  MulticastEvent<int>::Token second = 0;
  const auto first = event.Add([&](int value) {
    calls.push_back("first " + std::to_string(value));
    event.Remove(second);
    event.Add([&](int later) { calls.push_back("added " + std::to_string(later)); });
  });
  second = event.Add([&](int value) { calls.push_back("second " + std::to_string(value)); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  calls.clear();
  // Removing a token twice, or removing 0, which Add returns for an empty handler, does nothing.
  // What is left is the handler added during the first raise, hence "added 2".
  event.Remove(first);
  event.Remove(first);
  event.Remove(0);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

TEST(MulticastEvent, AnEmptyHandlerIsNotAdded) {
  MulticastEvent<bool> event;
  EXPECT_EQ(event.Add(nullptr), 0u);
  EXPECT_TRUE(event.empty());
  event.Invoke(true);
}

TEST(SafeInvoke, CallsASetCallbackWithItsArgumentsAndSkipsAnEmptyOne) {
  std::string seen;
  ExtentionMethods::SafeInvoke(std::function<void()>([&] { seen += "0;"; }));
  ExtentionMethods::SafeInvoke(
      std::function<void(int)>([&](int a) { seen += std::to_string(a) + ";"; }), 1);
  ExtentionMethods::SafeInvoke(std::function<void(int, std::string)>([&](int a, std::string b) {
                                 seen += std::to_string(a) + b + ";";
                               }),
                               2, "b");
  ExtentionMethods::SafeInvoke(
      std::function<void(int, double, const char*)>([&](int a, double b, const char* c) {
        seen += std::to_string(a + static_cast<int>(b)) + c + ";";
      }),
      1, 2.0, "c");
  EXPECT_EQ(seen, "0;1;2b;3c;");
  // Calling an empty std::function directly would throw std::bad_function_call.
  ExtentionMethods::SafeInvoke(std::function<void()>());
  ExtentionMethods::SafeInvoke(std::function<void(int, int, int)>(), 1, 2, 3);
}

}  // namespace
