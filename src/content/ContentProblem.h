#pragma once

#include <stdexcept>
#include <string>

// One thing wrong with the content: the file, the entry in it ("set Meadow, pencil Sprout") and
// the rule it breaks, phrased so a designer can fix the file without reading code.
struct ContentProblem {
  std::string file;
  std::string entry;
  std::string rule;

  std::string Message() const;
};

// Raised by the reader for a file it cannot make sense of, and by the start-up check for the
// first broken rule: the game never starts on half of its content.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(ContentProblem problem);
  const ContentProblem& problem() const { return problem_; }

 private:
  ContentProblem problem_;
};
