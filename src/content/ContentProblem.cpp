/*
 * Joins file, entry and rule into one line, leaving out an empty entry.
 */
#include "content/ContentProblem.h"

#include <utility>

std::string ContentProblem::Message() const {
  return entry.empty() ? file + ": " + rule : file + ": " + entry + ": " + rule;
}

// The base is initialised first, so Message() has built its text before the problem is moved away.
ContentError::ContentError(ContentProblem problem)
    : std::runtime_error(problem.Message()), problem_(std::move(problem)) {}
