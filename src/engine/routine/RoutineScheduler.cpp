/*
 * Runs routines as coroutines kept in a table of records, each resumed when its wait is over.
 * Launch takes a record, ties the frame to it and runs it to its first wait; the wait calls
 * SuspendRoutine, which notes what to wait for and when the wait began. RunFixedStep, RunFrame and
 * RunEndOfFrame then scan the table and resume what is ready. Finished frames are destroyed and
 * their records reused, with a generation number telling old handles from new. The table and the
 * frame pools are plain globals without locks, so all calls belong on one thread.
 */
#include "engine/routine/RoutineScheduler.h"

#include <exception>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

namespace {

struct Record {
  Routine::Handle frame;
  ObjectHandle owner;
  std::uint32_t generation = 1;
  bool live = false;
  // Inside resume(): a stop then only marks the record, and the frame goes once it suspends.
  bool running = false;
  bool stopRequested = false;
  RoutineWait wait = RoutineWait::None;
  // The frame (for frame waits) or the pass serial (fixed-step and end-of-frame waits) in which
  // the wait began; a wait never ends in the pass or frame that began it.
  std::uint64_t armed = 0;
  // Set only by the timed waits, as poll and pollContext are by conditions; wait tells which
  // fields count.
  double due = 0.0;
  bool (*poll)(void*) = nullptr;
  void* pollContext = nullptr;
  // The routine this one waits for, and the one waiting for this one.
  RoutineHandle child;
  RoutineHandle parent;
};

std::vector<Record> records;
std::vector<std::uint32_t> freeRecords;
std::uint64_t fixedPasses = 0;
std::uint64_t endPasses = 0;

RoutineHandle HandleOf(std::uint32_t index) {
  // Slots start at 1 so that a default handle, slot 0, names no routine.
  return {index + 1, records[index].generation};
}

Record* Find(RoutineHandle handle) {
  if (handle.slot == 0 || handle.slot > records.size()) {
    return nullptr;
  }
  Record& record = records[handle.slot - 1];
  // The generation check rejects a handle whose record has since gone to another routine.
  return record.live && record.generation == handle.generation ? &record : nullptr;
}

// A reused record keeps its raised generation and its old field values, so Launch must reset what
// matters.
std::uint32_t Acquire() {
  if (!freeRecords.empty()) {
    const std::uint32_t index = freeRecords.back();
    freeRecords.pop_back();
    return index;
  }
  records.emplace_back();
  return static_cast<std::uint32_t>(records.size() - 1);
}

void Free(std::uint32_t index) {
  Routine::Handle frame = records[index].frame;
  Record& record = records[index];
  record.live = false;
  record.frame = {};
  record.wait = RoutineWait::None;
  // From here old handles no longer match, even before the record is reused.
  ++record.generation;
  freeRecords.push_back(index);
  // Last: destroying the frame destroys its locals, which may stop or start other routines.
  if (frame) {
    frame.destroy();
  }
}

void Resume(std::uint32_t index);

void Finished(std::uint32_t index) {
  // Both values are read before Free, which may let the record go to a new routine.
  const RoutineHandle parent = records[index].parent;
  const bool completed = !records[index].stopRequested;
  Free(index);
  // The parent is skipped while it is still running: then the child ended inside AwaitRoutine,
  // which tells the parent to go on without suspending.
  if (Record* waiting = Find(parent);
      completed && waiting != nullptr && waiting->wait == RoutineWait::Child && !waiting->running) {
    Resume(parent.slot - 1);
  }
}

void Resume(std::uint32_t index) {
  // While this is set Stop cannot free the record, so index still names the same routine when
  // resume() returns.
  records[index].running = true;
  records[index].wait = RoutineWait::None;
  records[index].frame.resume();
  // The vector may have grown while the routine ran.
  Record& record = records[index];
  record.running = false;
  if (record.frame.done() || record.stopRequested) {
    Finished(index);
  }
}

void Stop(std::uint32_t index) {
  Record& record = records[index];
  if (record.running) {
    record.stopRequested = true;
  } else {
    Free(index);
  }
}

template <class Ready>
void RunPass(Ready&& ready) {
  // Routines started or re-armed in this pass sit behind `count` or carry this pass's stamp.
  const std::size_t count = records.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    Record& record = records[i];
    if (!record.live || record.running || record.stopRequested) {
      continue;
    }
    // Any pass discards a routine whose owner is gone, whether or not its wait is over. A parent
    // waiting for it goes on through the Child case in RunFrame.
    if (ResolveHandle(record.owner) == nullptr) {
      Free(i);
      continue;
    }
    if (ready(record)) {
      Resume(i);
    }
  }
}

// The handle is taken before the first run: the record may be freed and reused during it.
RoutineHandle Launch(ObjectHandle owner, Routine&& routine, RoutineHandle parent) {
  const std::uint32_t index = Acquire();
  const RoutineHandle handle = HandleOf(index);
  Record& record = records[index];
  record.frame = routine.Release();
  record.owner = owner;
  record.live = true;
  record.running = false;
  record.stopRequested = false;
  record.wait = RoutineWait::None;
  record.child = {};
  record.parent = parent;
  // Must be set before the first run, because the waits find their record through the promise.
  record.frame.promise().record = index;
  Resume(index);
  return handle;
}

// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap directly.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;
// The link is written into the freed frame's own memory, so the lists need no storage besides
// their heads.
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* freeBlocks[kClassCount] = {};

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  // Rounds up to whole classes: a frame of 100 bytes gets class 2, a block of 128.
  // FreeRoutineFrame must compute the same class from the same size, or a block would be handed
  // out for frames it cannot hold.
  const std::size_t sizeClass = (size + kClassBytes - 1) / kClassBytes;
  if (sizeClass >= kClassCount) {
    return ::operator new(size);
  }
  if (FreeBlock* block = freeBlocks[sizeClass]) {
    freeBlocks[sizeClass] = block->next;
    return block;
  }
  return ::operator new(sizeClass* kClassBytes);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = (size + kClassBytes - 1) / kClassBytes;
  if (sizeClass >= kClassCount) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = freeBlocks[sizeClass];
  freeBlocks[sizeClass] = block;
}

void SuspendRoutine(std::uint32_t index, RoutineWait wait, double seconds) noexcept {
  // A promise that was never launched still holds kNoRoutine, which fails this check.
  ENGINE_ASSERT(index < records.size(), "a routine waits only when run by Behaviour::StartRoutine");
  Record& record = records[index];
  record.wait = wait;
  switch (wait) {
    case RoutineWait::FixedStep:
      record.armed = fixedPasses;
      break;
    case RoutineWait::EndOfFrame:
      record.armed = endPasses;
      break;
    case RoutineWait::Seconds:
      record.armed = static_cast<std::uint64_t>(Time::frameCount());
      // A wait of 0.5 begun at time 2.0 in frame 10 is due at 2.5 and first looked at in frame 11.
      record.due = Time::timeAsDouble() + seconds;
      break;
    case RoutineWait::RealSeconds:
      record.armed = static_cast<std::uint64_t>(Time::frameCount());
      record.due = Time::unscaledTimeAsDouble() + seconds;
      break;
    default:
      record.armed = static_cast<std::uint64_t>(Time::frameCount());
      break;
  }
}

void SuspendRoutineOn(std::uint32_t index, bool (*poll)(void*), void* context) noexcept {
  // Stamps the frame through the default case. While and Until pass themselves as context, which
  // lives in the suspended frame until it resumes.
  SuspendRoutine(index, RoutineWait::Condition);
  records[index].poll = poll;
  records[index].pollContext = context;
}

bool AwaitRoutine(std::uint32_t parentIndex, Routine&& child) {
  ENGINE_ASSERT(parentIndex < records.size(), "a routine waits only when run by StartRoutine");
  const RoutineHandle parent = HandleOf(parentIndex);
  const RoutineHandle started = Launch(records[parentIndex].owner, std::move(child), parent);
  // The child ended or was stopped during its first run; false lets the parent continue at once.
  if (Find(started) == nullptr) {
    return false;
  }
  // Looked up only now, since Launch may have grown the table and moved the records.
  Record& record = records[parentIndex];
  record.wait = RoutineWait::Child;
  record.armed = static_cast<std::uint64_t>(Time::frameCount());
  record.child = started;
  return true;
}

RoutineHandle RoutineScheduler::Start(ObjectHandle owner, Routine routine) {
  if (!routine.valid()) {
    return {};
  }
  return Launch(owner, std::move(routine), {});
}

void RoutineScheduler::Stop(ObjectHandle owner, RoutineHandle routine) noexcept {
  // A stale handle, or one that belongs to another owner, is ignored.
  if (Record* record = Find(routine); record != nullptr && record->owner == owner) {
    detail::Stop(routine.slot - 1);
  }
}

void RoutineScheduler::StopAll(ObjectHandle owner) noexcept {
  for (std::uint32_t i = 0; i < records.size(); ++i) {
    if (records[i].live && records[i].owner == owner) {
      detail::Stop(i);
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) noexcept {
  const Record* record = Find(routine);
  // A routine that stopped itself reads as ended here, though its record stays live until it next
  // suspends.
  return record != nullptr && !record->stopRequested;
}

int RoutineScheduler::runningCount() noexcept {
  return static_cast<int>(records.size() - freeRecords.size());
}

void RoutineScheduler::RunFixedStep() {
  // Raised before the scan: a wait stamped 4 runs in pass 5, and one begun during pass 5 is
  // stamped 5 and holds until pass 6.
  const std::uint64_t pass = ++fixedPasses;
  RunPass([pass](const Record& r) { return r.wait == RoutineWait::FixedStep && r.armed < pass; });
}

void RoutineScheduler::RunFrame() {
  const auto frame = static_cast<std::uint64_t>(Time::frameCount());
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTimeAsDouble();
  RunPass([&](const Record& r) {
    // Fixed-step and end-of-frame waits carry pass serials, not frame numbers; whatever this
    // comparison says of them, the switch turns them down.
    if (r.armed >= frame) {
      return false;
    }
    switch (r.wait) {
      case RoutineWait::NextFrame:
        return true;
      case RoutineWait::Seconds:
        return Reached(now, r.due);
      case RoutineWait::RealSeconds:
        return Reached(realNow, r.due);
      case RoutineWait::Condition:
        return r.poll(r.pollContext);
      case RoutineWait::Child:
        // A child that finishes resumes its parent at once; this catches one that was stopped.
        return Find(r.child) == nullptr;
      default:
        return false;
    }
  });
}

void RoutineScheduler::RunEndOfFrame() {
  const std::uint64_t pass = ++endPasses;
  RunPass([pass](const Record& r) { return r.wait == RoutineWait::EndOfFrame && r.armed < pass; });
}

void RoutineScheduler::Clear() noexcept {
  // The size is read again on each turn because destroying a frame may start routines and grow the
  // table.
  for (std::uint32_t i = 0; i < records.size(); ++i) {
    if (records[i].live) {
      detail::Stop(i);
    }
  }
}

}  // namespace detail

bool RoutineHandle::IsRunning() const noexcept {
  return detail::RoutineScheduler::IsRunning(*this);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Destroys the frame held so far, which would otherwise leak.
    if (handle_) {
      handle_.destroy();
    }
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) {
    handle_.destroy();
  }
}

void Routine::promise_type::unhandled_exception() const noexcept {
  try {
    // Rethrown only to learn its type. Once this returns, the coroutine reaches its final suspend
    // and counts as completed, so a waiting parent resumes.
    throw;
  } catch (const std::exception& e) {
    Log::Exception("Routine: {}", e.what());
  } catch (...) {
    Log::Exception("Routine: unknown exception");
  }
}

}  // namespace engine
