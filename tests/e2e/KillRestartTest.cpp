#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "E2eFixture.h"
#include "crafting/Craftable.h"
#include "crafting/PencilFile.h"
#include "engine/platform/PreferenceStore.h"

namespace {

using Seconds = std::chrono::duration<double>;

// The program run as the scripted player on one data folder, read line by line from its output.
class Program {
 public:
  explicit Program(const std::filesystem::path& folder, int rounds) {
    int fds[2];
    if (::pipe(fds) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::close(fds[0]);
      const std::string data = folder.string();
      const std::string count = std::to_string(rounds);
      ::execl(PENCILS_GAME, PENCILS_GAME, "--headless", "--autoplay", "--rounds", count.c_str(),
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    Kill();
    if (out_ >= 0) {
      ::close(out_);
    }
  }

  // Reads what the program wrote until `seconds` have passed or it has ended.
  void ReadFor(Seconds seconds) {
    const auto end = std::chrono::steady_clock::now() + seconds;
    while (!ended_) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        return;
      }
      pollfd ready{out_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        continue;
      }
      char buffer[256];
      const ssize_t got = ::read(out_, buffer, sizeof buffer);
      if (got <= 0) {
        ended_ = true;
        return;
      }
      output_.append(buffer, static_cast<std::size_t>(got));
      const auto now = std::chrono::steady_clock::now();
      if (!begun_ && output_.find("begins") != std::string::npos) {
        begun_ = now;
      }
      if (!done_ && output_.find("done") != std::string::npos) {
        done_ = now;
      }
    }
  }
  // Reads until the program has reached the shelf (its first round begins), it has ended or
  // `limit` has passed; true when it reached the shelf.
  bool ReadToTheShelf(Seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!begun_ && !ended_ && std::chrono::steady_clock::now() < end) {
      ReadFor(Seconds(0.005));
    }
    return begun_.has_value();
  }
  // How long the program took to reach the shelf, and its first round from there to the shelf
  // again, when it got that far.
  std::optional<Seconds> toShelf() const {
    return begun_ ? std::optional<Seconds>(*begun_ - started_) : std::nullopt;
  }
  std::optional<Seconds> firstRound() const {
    return begun_ && done_ ? std::optional<Seconds>(*done_ - *begun_) : std::nullopt;
  }
  // SIGKILL, as the system ends an app; then the status is collected.
  void Kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  int Wait() {
    int status = 0;
    if (pid_ > 0) {
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_;
  }
  bool ended() const noexcept { return ended_; }
  // The balance the last completed round left on the screen, or `otherwise`.
  int LastBalance(int otherwise) const {
    const std::size_t at = output_.rfind("balance ");
    return at == std::string::npos ? otherwise : std::atoi(output_.c_str() + at + 8);
  }
  // What the player set out to pay for colours after the last completed round (all of it when
  // `sinceLastRound` is false): each purchase is written before the game takes the money.
  int Spent(bool sinceLastRound) const {
    static constexpr std::string_view kBuys = "buys a colour for ";
    const std::size_t last = output_.rfind("balance ");
    std::size_t at = sinceLastRound && last != std::string::npos ? last : 0;
    int spent = 0;
    for (at = output_.find(kBuys, at); at != std::string::npos; at = output_.find(kBuys, at + 1)) {
      spent += std::atoi(output_.c_str() + at + kBuys.size());
    }
    return spent;
  }
  int Count(const char* word) const {
    int count = 0;
    for (std::size_t at = output_.find(word); at != std::string::npos;
         at = output_.find(word, at + 1)) {
      ++count;
    }
    return count;
  }

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> begun_;
  std::optional<std::chrono::steady_clock::time_point> done_;
  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  int status_ = -1;
  std::string output_;
};

class KillRestartTest : public E2eTest {
 protected:
  // A round pays its score (at most 100) and 50 for each of at most four phases.
  static constexpr int kMostARoundPays = 100 + 50 * 4;

  static void StoredBalance(const std::filesystem::path& folder, int& balance) {
    engine::PreferenceStore::Open(folder / engine::PreferenceStore::kFileName);
    balance = engine::PreferenceStore::GetInt(std::string(Data::version) + "Money", 1000);
    engine::PreferenceStore::Close();
  }

  // Bytes of a whole saved file for each shelf pencil, by file name.
  std::map<std::string, std::size_t> WholeSizes() {
    std::map<std::string, std::size_t> sizes;
    const LoadedContent content = ContentLoader::Load(assets_);
    for (const SetTemplate& set : content.templates.sets) {
      for (const auto& reference : set.pencils) {
        const Pencil& pencil = *reference.Get();
        const int vertices = pencil.parts.front().Get()->verticesCount();
        sizes[pencil.gameObject().name()] = pencil.parts.size() * 12u * vertices + 12u;
      }
    }
    engine::Loop::Reset();
    return sizes;
  }

  // What a killed run left: the store opens as it was (nothing moved aside), every pencil file is
  // whole, and each pencil marked unlocked has its file.
  void ExpectSound(const std::filesystem::path& folder,
                   const std::map<std::string, std::size_t>& whole, int& unlocked) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
          << entry.path().filename() << ": the store was damaged";
    }
    engine::PreferenceStore::Open(folder / engine::PreferenceStore::kFileName);
    unlocked = 0;
    for (const auto& [name, size] : whole) {
      const std::filesystem::path file = folder / "Pencils" / name;
      const bool saved = std::filesystem::exists(file);
      if (saved) {
        EXPECT_EQ(std::filesystem::file_size(file), size) << name << " is half-written";
      }
      if (engine::PreferenceStore::GetInt(std::string(Data::version) + Data::PencilKey(name)) ==
          1) {
        ++unlocked;
        EXPECT_TRUE(saved) << name << " is unlocked without its carving";
      }
    }
    engine::PreferenceStore::Close();
  }
};

}  // namespace

// Fifty runs of the scripted player on one data folder, each killed at a random moment of its
// play; every restart opens the store and the pencil files whole, keeps the progress of the
// rounds it completed, and comes back to the shelf to begin another round.
TEST_F(KillRestartTest, KilledAtRandomFramesTheGameRestartsOnWhatItLastCompleted) {
  const std::filesystem::path folder = Folder("player");
  const std::map<std::string, std::size_t> whole = WholeSizes();

  // How long a start takes to reach the shelf and a round to finish, as this machine goes now;
  // each life that gets so far measures them again, so the lives follow the machine's load.
  Seconds toShelf{0.0};
  Seconds round{0.0};
  int spent = 0;
  {
    Program first(folder, 1);
    ASSERT_TRUE(first.ReadToTheShelf(Seconds(120))) << "a clean run reaches the shelf";
    first.ReadFor(Seconds(120));
    ASSERT_EQ(first.Wait(), 0) << "a clean run plays its round and ends";
    ASSERT_EQ(first.Count("done"), 1);
    toShelf = *first.toShelf();
    round = *first.firstRound();
    spent = first.Spent(false);
  }
  int completed = 1;
  int unlocked = 0;
  ASSERT_NO_FATAL_FAILURE(ExpectSound(folder, whole, unlocked));
  int balance = 0;
  ASSERT_NO_FATAL_FAILURE(StoredBalance(folder, balance));
  ASSERT_GT(balance, 1000 - spent) << "a round pays";

  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> moment(0.0, 1.0);
  int exact = 0;
  for (int run = 0; run < 50; ++run) {
    // One kill in five during the start-up, the others anywhere in the three rounds that follow
    // the shelf, which every restart must reach.
    const double at = moment(random);
    Program program(folder, 1000);
    if (at < 0.2) {
      program.ReadFor(toShelf * (at / 0.2));
    } else {
      EXPECT_TRUE(program.ReadToTheShelf(Seconds(120)))
          << "run " << run << " never reached the shelf";
      program.ReadFor(3.0 * round * ((at - 0.2) / 0.8));
    }
    program.Kill();
    toShelf = program.toShelf().value_or(toShelf);
    round = program.firstRound().value_or(round);
    completed += program.Count("done");
    const int shown = program.LastBalance(balance);
    ASSERT_NO_FATAL_FAILURE(ExpectSound(folder, whole, unlocked)) << "run " << run;
    int stored = 0;
    ASSERT_NO_FATAL_FAILURE(StoredBalance(folder, stored));
    // The balance of the last round completed, or more by the part of a payout that had landed
    // when the kill came (a payout lands in steps: the score, the bonus), less what a colour
    // bought since took at once.
    EXPECT_GE(stored, shown - program.Spent(true)) << "run " << run;
    EXPECT_LE(stored, shown + kMostARoundPays) << "run " << run;
    exact += stored == shown ? 1 : 0;
    balance = stored;
  }
  Program last(folder, 1);
  last.ReadFor(Seconds(120));
  EXPECT_EQ(last.Wait(), 0);
  EXPECT_EQ(last.Count("begins"), 1) << "the last restart reaches the shelf";
  std::printf(
      "50 kills: start to shelf %.2f s, a round %.2f s (the last measured), %d rounds "
      "completed, %d pencils unlocked, %d kills left exactly the last round's balance\n",
      toShelf.count(), round.count(), completed, unlocked, exact);
}
