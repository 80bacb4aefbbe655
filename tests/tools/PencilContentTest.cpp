// The content tool run as a designer runs it: a separate process in a folder of its own, judged
// by its exit status, what it says on stderr and what it leaves in the folder.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentFolder.h"

namespace {

namespace fs = std::filesystem;

struct ToolResult {
  // Stays -1 when the tool could not be started or waited for, which matches no expected status.
  int status = -1;  // the exit status, or 128 + the signal that ended the tool
  std::string err;
};

// Returns an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a folder of its own, with the tool's working folder inside it. The captured
// output and the copied assets lie beside that working folder, not in it, so Created lists only
// what was put there by the tool or by the test itself.
class ToolFolder : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised tests have slashes in their names, such as
    // "OneFaultEach/PencilContentCommandLine"; left in, they would nest folders, and TearDown's
    // parent_path would no longer be the process's folder.
    for (char& c : name) {
      c = c == '/' ? '-' : c;
    }
    // The process id keeps test programs that run at the same time apart.
    folder_ = fs::temp_directory_path() / ("pencil-content-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder_);
    fs::create_directories(work());
  }
  // Removes the whole folder of this process, not just the test's; that works because the tests of
  // one process run one after another.
  void TearDown() override { fs::remove_all(folder_.parent_path()); }

  // Where the tool runs; empty until it writes something.
  fs::path work() const { return folder_ / "work"; }

  // Runs the tool in a child process with its output sent to files, waits for it to end, and
  // returns its status and stderr. The child changes folder before execv, which does not search
  // PATH, so a relative tool path would be looked up from the working folder.
  ToolResult Tool(const std::vector<std::string>& args) const {
    const fs::path out = folder_ / "stdout", err = folder_ / "stderr";
    // These pointers refer to the strings in `args`, which outlive the call; execv leaves them
    // unchanged.
    std::vector<char*> argv{const_cast<char*>(PENCIL_CONTENT_TOOL)};
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv finds the end of the arguments by this null.
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
      // Opened before chdir, so that a relative temporary path still resolves from the test's own
      // folder.
      int outFile = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // A failed preparation ends the child with 126 and a failed execv with 127, neither of which
      // a test expects. _exit skips the exit handlers and buffered output inherited from the test
      // program.
      if (::chdir(work().c_str()) != 0 || outFile < 0 || errFile < 0 ||
          ::dup2(outFile, STDOUT_FILENO) < 0 || ::dup2(errFile, STDERR_FILENO) < 0) {
        ::_exit(126);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ToolResult result;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
      // A tool killed by signal 11 gives 139, so a crash cannot pass for the refusals with 1 or 2.
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.err = ReadFile(err);
    return result;
  }

  // What the tool left in its folder.
  std::vector<std::string> Created() const {
    std::vector<std::string> names;
    // Lists folders as well as files, so even an empty output folder counts as something written.
    // The order is unspecified, which does not matter while callers compare with an empty list.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work())) {
      names.push_back(entry.path().lexically_relative(work()).string());
    }
    return names;
  }

  // A copy of the shipped content and translation table to break.
  fs::path CopyAssets() const {
    const fs::path assets = folder_ / "assets";
    fs::create_directories(assets);
    fs::copy(AssetsFolder() / "content", assets / "content", fs::copy_options::recursive);
    fs::copy_file(AssetsFolder() / "translations.csv", assets / "translations.csv");
    return assets;
  }

  fs::path folder_;
};

// ---- malformed command lines: the usage, status 2, and nothing read or written ----

struct CommandLine {
  // Names the case in failure messages, through PrintTo.
  const char* fault;
  std::vector<std::string> args;
};

// GoogleTest finds this overload by the argument's namespace and prints the label instead of the
// struct's contents.
void PrintTo(const CommandLine& line, std::ostream* out) {
  *out << line.fault;
}

// Each size case also names a valid output folder, so the size is the only fault. The last two
// differ: 100000 fits an int but is refused as too large, while 99999999999 is beyond 2147483647
// and cannot be held in a 32-bit int at all.
const CommandLine kMalformed[] = {
    {"no command", {}},
    {"an unknown command", {"bake"}},
    {"an unknown option taken for a folder", {"preview", "--out", "pictures"}},
    {"an unknown option before the command", {"--verbose", "validate"}},
    {"a single-dash option", {"stats", "-q"}},
    {"preview without its folder", {"preview"}},
    {"an extra argument", {"validate", "extra"}},
    {"two output folders", {"preview", "pictures", "more"}},
    {"an option without its value", {"stats", "--assets"}},
    {"an option followed by another", {"preview", "pictures", "--assets", "--size", "64x64"}},
    {"an empty value", {"validate", "--assets", ""}},
    {"a size without its height", {"preview", "pictures", "--size", "640"}},
    {"a size with letters", {"preview", "pictures", "--size", "640xabc"}},
    {"a size of zero", {"preview", "pictures", "--size", "0x480"}},
    {"a negative size", {"preview", "pictures", "--size", "-640x480"}},
    {"a size with a sign", {"preview", "pictures", "--size", "+640x480"}},
    {"a size with a third side", {"preview", "pictures", "--size", "640x480x2"}},
    {"a size beyond any render target", {"preview", "pictures", "--size", "100000x480"}},
    {"a size past int", {"preview", "pictures", "--size", "99999999999x480"}},
};

class PencilContentCommandLine : public ToolFolder,
                                 public testing::WithParamInterface<CommandLine> {};

TEST_P(PencilContentCommandLine, IsRefusedWithTheUsageAndNothingWritten) {
  ToolResult result = Tool(GetParam().args);
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find("usage: pencil-content"), std::string::npos) << result.err;
  EXPECT_EQ(Created(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OneFaultEach, PencilContentCommandLine, testing::ValuesIn(kMalformed));

class PencilContent : public ToolFolder {};

TEST_F(PencilContent, ValidatesTheShippedContentWithTheOptionBeforeTheCommand) {
  ToolResult result = Tool({"--assets", AssetsFolder().string(), "validate"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Nothing at all on stderr, so a mere warning about the shipped content fails too.
  EXPECT_EQ(result.err, "");
}

// ---- broken content: status 1, the file named, nothing built from it and nothing written ----

struct ContentFault {
  const char* fault;
  enum Change { kRemove, kReplace } change;
  const char* file;  // under the assets folder
  // Unused by kRemove, which leaves both strings empty.
  const char* from;  // replaced once by `to`
  const char* to;
  const char* message;
};

void PrintTo(const ContentFault& fault, std::ostream* out) {
  *out << fault.fault;
}

// The first match in the file is the one edited, so `from` has to appear first in the entry that
// `message` names. The replacements keep the JSON well formed, which leaves the value itself as
// the fault.
const ContentFault kBroken[] = {
    {"no translation table", ContentFault::kRemove, "translations.csv", "", "",
     "translations.csv: the file is missing"},
    {"a set of an unknown body", ContentFault::kReplace, "content/sets.json", "\"body\": \"round\"",
     "\"body\": \"square\"", "sets.json: set Meadow"},
    {"a pencil with an unknown cutter", ContentFault::kReplace, "content/sets.json", "\"Cone\"",
     "\"Spoon\"", "sets.json: set Meadow, pencil Sprout"},
    {"a negative ring count", ContentFault::kReplace, "content/bodies.json", "83,", "-83,",
     "bodies.json: body round"},
    {"a negative cutter step", ContentFault::kReplace, "content/cutters.json", "\"step\": 0.125",
     "\"step\": -0.125", "cutters.json"},
};

class PencilContentBrokenContent
    : public ToolFolder,
      public testing::WithParamInterface<std::tuple<ContentFault, std::string>> {
 protected:
  // Applies the fault to a fresh copy of the assets and returns that copy's folder; the shipped
  // files are not touched.
  fs::path Break(const ContentFault& fault) const {
    const fs::path assets = CopyAssets();
    const fs::path path = assets / fault.file;
    if (fault.change == ContentFault::kRemove) {
      fs::remove(path);
      return assets;
    }
    std::string text = ReadFile(path);
    std::size_t at = text.find(fault.from);
    // ASSERT_NE needs a function returning void, so this only records the failure; replace then
    // throws out_of_range for npos, and the test ends before the tool runs.
    EXPECT_NE(at, std::string::npos) << fault.from << " is not in " << fault.file;
    text.replace(at, std::string_view(fault.from).size(), fault.to);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return assets;
  }
};

TEST_P(PencilContentBrokenContent, IsReportedWithItsFileAndStatus1) {
  const auto& [fault, command] = GetParam();
  std::vector<std::string> args{command, "--assets", Break(fault).string()};
  if (command == "preview") {
    // Preview needs its output folder, giving "preview pictures --assets <folder>"; without it the
    // tool would answer with the usage and status 2.
    args.insert(args.begin() + 1, "pictures");
  }
  ToolResult result = Tool(args);
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find(fault.message), std::string::npos) << result.err;
  // For preview this also means that the content is judged before the output folder is made.
  EXPECT_EQ(Created(), std::vector<std::string>{});
}

// Five faults with three commands each make fifteen tests.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, PencilContentBrokenContent,
                         testing::Combine(testing::ValuesIn(kBroken),
                                          testing::Values(std::string("validate"),
                                                          std::string("stats"),
                                                          std::string("preview"))));

// A mistyped --assets is the folder's fault, not one of its files': the message names the folder.
TEST_F(PencilContent, NamesAnAssetsFolderWithoutContent) {
  for (const char* command : {"validate", "stats", "preview"}) {
    // Relative to the working folder, which starts empty, so the name cannot exist there.
    std::vector<std::string> args{command, "--assets", "no-such-assets"};
    if (std::string_view(command) == "preview") {
      args.insert(args.begin() + 1, "pictures");
    }
    ToolResult result = Tool(args);
    EXPECT_EQ(result.status, 1) << command << ": " << result.err;
    EXPECT_NE(result.err.find("no-such-assets"), std::string::npos)
        << command << ": " << result.err;
    // Checked for each command, since all three share one working folder.
    EXPECT_EQ(Created(), std::vector<std::string>{}) << command;
  }
}

// ---- pictures that cannot be written: status 1 and the path named (needs a display) ----

class GpuPencilContentPreview : public ToolFolder {
 protected:
  // Only notes that there is no display: GTEST_SKIP returns without a value, so the test itself
  // has to call it after looking at `skipped_`.
  ToolResult Preview(const std::string& out) {
    ToolResult result = Tool({"preview", out, "--size", "54x96"});
    if (result.err.find("no display") != std::string::npos) {
      skipped_ = true;
    }
    return result;
  }
  bool skipped_ = false;
};

TEST_F(GpuPencilContentPreview, NamesAnOutputFolderThatCannotBeMade) {
  // A plain file stands where the folder should go: "taken" is the output path itself, and in
  // "taken/pictures" it is the parent.
  std::ofstream(work() / "taken") << "a file, not a folder";
  for (const char* out : {"taken", "taken/pictures"}) {
    ToolResult result = Preview(out);
    if (skipped_) {
      GTEST_SKIP() << "no display or GL 3.3 context";
    }
    EXPECT_EQ(result.status, 1) << out << ": " << result.err;
    EXPECT_NE(result.err.find(out), std::string::npos) << result.err;
  }
}

TEST_F(GpuPencilContentPreview, NamesAPictureThatCannotBeWritten) {
  // A folder at the picture's own path makes opening it for writing fail, whatever rights the user
  // has. Its parent is a proper output folder, so the failure comes at the picture and not
  // earlier.
  fs::create_directories(work() / "pictures" / "shelf-meadow.png");
  ToolResult result = Preview("pictures");
  if (skipped_) {
    GTEST_SKIP() << "no display or GL 3.3 context";
  }
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("pictures/shelf-meadow.png"), std::string::npos) << result.err;
}

}  // namespace
