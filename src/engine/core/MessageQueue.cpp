/*
 * Buffers named messages in two queues that swap roles on each delivery. Send fills the queue
 * selected by sending; Deliver flips that index, then looks up each target by name and offers the
 * message to its behaviours.
 */
#include "engine/core/MessageQueue.h"

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Message {
  std::string object;
  std::string method;
  std::string text;
};

// Two queues whose entries are reused: strings keep their capacity, so a steady flow of messages
// no longer than earlier ones allocates nothing.
struct Queue {
  std::vector<Message> entries;
  // Entries from count onward are spares with old contents, kept for their string capacity.
  std::size_t count = 0;
};

Queue queues[2];
int sending = 0;

}  // namespace

void MessageQueue::Send(std::string_view objectName, std::string_view method,
                        std::string_view text) {
  Queue& queue = queues[sending];
  if (queue.count == queue.entries.size()) {
    queue.entries.emplace_back();
  }
  Message& message = queue.entries[queue.count++];
  message.object.assign(objectName);
  message.method.assign(method);
  message.text.assign(text);
}

void MessageQueue::Deliver() {
  Queue& queue = queues[sending];
  // Flipped before the loop, so a Send from a receiver goes to the other queue and cannot
  // reallocate the entries being read.
  sending = 1 - sending;
  for (std::size_t i = 0; i < queue.count; ++i) {
    const Message& message = queue.entries[i];
    GameObject* object = GameObject::Find(message.object);
    if (object == nullptr) {
      Log::Error("SendMessage {}: no active object named '{}'", message.method, message.object);
      continue;
    }
    bool received = false;
    for (std::size_t c = 0; c < object->componentCount(); ++c) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(&object->GetComponentAt(c))) {
        // The call stands left of the ||, so later behaviours still get the message after one has
        // accepted it.
        received = behaviour->ReceiveMessage(message.method, message.text) || received;
      }
    }
    if (!received) {
      Log::Error("SendMessage {}: '{}' has no receiver for it", message.method, message.object);
    }
  }
  queue.count = 0;
}

// Also ends a delivery in progress, since its loop reads count again on each turn.
void MessageQueue::Clear() noexcept {
  queues[0].count = 0;
  queues[1].count = 0;
}

// During a delivery this counts only messages sent since it began.
int MessageQueue::pendingCount() noexcept {
  return static_cast<int>(queues[sending].count);
}

}  // namespace engine
