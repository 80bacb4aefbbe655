/*
 * Queues picture downloads for one background thread, which fetches each address with curl,
 * decodes the bytes with stb_image and hands the outcome back to the polling thread. A job moves
 * from queue_ through Fetch and Decode into finished_; Deliver then swaps it into delivering_ and
 * runs its callback. One mutex guards the queue, the finished list and the pending count, while
 * the stop flag is also atomic so that a running transfer can read it without the lock. Failures
 * travel the same path as pictures, carrying an error text instead of pixels.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Job {
  std::string url;
  WebRequest::Callback done;
};

struct Finished {
  WebRequest::Callback done;
  WebRequest::Result result;
};

struct Download {
  std::vector<std::uint8_t> bytes;
  bool tooLarge = false;
};

// curl may call this many times for one transfer, so the limit is checked against the running
// total before anything is copied. A total of exactly 33,554,432 bytes still passes.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
  auto* download = static_cast<Download*>(user);
  const std::size_t length = size * count;
  if (download->bytes.size() + length > WebRequest::kMaxDownloadBytes) {
    download->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  download->bytes.insert(download->bytes.end(), data, data + length);
  return length;
}

// A small file can claim an enormous picture; beyond this many pixels it is refused unread.
constexpr long long kMaxPixels = 16ll << 20;

WebRequest::Result Decode(const std::vector<std::uint8_t>& bytes) {
  WebRequest::Result result;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Only the header is read here, so the size is known before any pixels are allocated. 4096 x
  // 4096 is 16,777,216 pixels and passes; 4097 x 4096 does not. If the header cannot be read, the
  // load below reports the failure.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels) != 0 &&
      static_cast<long long>(width) * height > kMaxPixels) {
    result.error = "picture too large";
    return result;
  }
  // The last argument forces four channels whatever the file holds, which is why four bytes per
  // pixel are copied below.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channels, 4);
  if (pixels == nullptr) {
    result.error = std::string("not a picture: ") + stbi_failure_reason();
    return result;
  }
  result.image.width = width;
  result.image.height = height;
  result.image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return result;
}

// One thread, one queue; the worker owns the curl handle so connections are reused.
class Worker {
 public:
  // Made once, before any worker thread exists: curl's global set-up must not race.
  Worker() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~Worker() {
    Stop();
    curl_global_cleanup();
  }

  void Add(Job job) {
    std::lock_guard lock(mutex_);
    // The thread is not joinable before the first job and after a Stop. The flag must be cleared
    // before the thread starts, or Run would leave at once.
    if (!thread_.joinable()) {
      stopping_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    queue_.push_back(std::move(job));
    ++pending_;
    wake_.notify_one();
  }

  void Deliver() {
    {
      std::lock_guard lock(mutex_);
      if (finished_.empty()) {
        return;
      }
      // Both vectors keep their capacity, so steady polling allocates nothing.
      delivering_.swap(finished_);
      pending_ -= delivering_.size();
    }
    // The callbacks run without the lock, so one of them can call GetTexture, which takes the same
    // mutex.
    for (Finished& item : delivering_) {
      if (item.done) {
        item.done(std::move(item.result));
      }
    }
    delivering_.clear();
  }

  std::size_t pending() {
    std::lock_guard lock(mutex_);
    return pending_;
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    // Joined without holding the lock, because Run needs it to store the result of the transfer
    // being abandoned. That result lands in finished_, so the lists are cleared only after the
    // join.
    if (thread_.joinable()) {
      thread_.join();
    }
    std::lock_guard lock(mutex_);
    queue_.clear();
    finished_.clear();
    pending_ = 0;
  }

 private:
  void Run() {
    CURL* curl = curl_easy_init();
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
          break;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      Result result = curl != nullptr ? Fetch(curl, job.url) : Result{{}, "curl is unavailable"};
      std::lock_guard lock(mutex_);
      finished_.push_back({std::move(job.done), std::move(result)});
    }
    curl_easy_cleanup(curl);
  }

  using Result = WebRequest::Result;

  // A nonzero return makes curl abort the transfer, so Stop need not wait for a slow download to
  // end.
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Worker*>(user)->stopping_ ? 1 : 0;
  }

  Result Fetch(CURL* curl, const std::string& url) {
    Download download;
    char message[CURL_ERROR_SIZE] = {};
    // Clears the options of the previous job, which pointed at that call's locals, but keeps the
    // open connections.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
    // A web address must not be able to redirect into the player's own files.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // Signals cannot be used for timeouts outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    // curl calls the progress function only when this option is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    const CURLcode code = curl_easy_perform(curl);
    // Checked before the code, which would report a refused download only as a write error.
    if (download.tooLarge) {
      return {{}, url + ": larger than the download limit"};
    }
    if (code != CURLE_OK) {
      return {{}, url + ": " + (message[0] != '\0' ? message : curl_easy_strerror(code))};
    }
    Result result = Decode(download.bytes);
    if (!result.ok()) {
      result.error = url + ": " + result.error;
    }
    return result;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<Finished> finished_;
  std::vector<Finished> delivering_;  // touched by the polling thread only
  std::size_t pending_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// Made on the first request, so that frames of a program that never downloads do not set up curl.
bool workerMade = false;

Worker& TheWorker() {
  static Worker worker;
  workerMade = true;
  return worker;
}

}  // namespace

void WebRequest::GetTexture(std::string_view url, Callback done) {
  TheWorker().Add({std::string(url), std::move(done)});
}

void WebRequest::Poll() {
  // Testing the flag first keeps polling from constructing the worker.
  if (workerMade) {
    TheWorker().Deliver();
  }
}

std::size_t WebRequest::pending() {
  return TheWorker().pending();
}

void WebRequest::Shutdown() {
  TheWorker().Stop();
}

}  // namespace engine
