/*
 * Turns log calls into lines of text and hands them to the installed sink, or to stderr when there
 * is none. WriteFormatted rebuilds typed values from its LogArguments, formats them with fmt and
 * passes the result to Write. The switch and the sink are global state shared by all callers.
 */
#include "engine/core/Log.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <utility>

namespace engine {

namespace {

bool logEnabled = true;

// A function-local static is built on first use, so logging from another file's static initialiser
// finds a constructed sink.
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (!logEnabled) {
    return;
  }
  if (const Sink& sink = CurrentSink()) {
    sink(level, text);
    return;
  }
  // The precision bounds the read, because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::WriteFormatted(LogLevel level, std::string_view format,
                         std::initializer_list<LogArgument> arguments) {
  // Tested here as well as in Write, so that a disabled log costs no formatting.
  if (!logEnabled) {
    return;
  }
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  store.reserve(arguments.size(), 0);
  for (const LogArgument& argument : arguments) {
    switch (argument.kind()) {
      case LogArgument::Kind::Bool:
        // Bools travel as 0 or 1; the comparison restores the type, so they print as true or
        // false.
        store.push_back(argument.asUnsigned() != 0);
        break;
      case LogArgument::Kind::Char:
        store.push_back(static_cast<char>(argument.asSigned()));
        break;
      case LogArgument::Kind::Signed:
        store.push_back(argument.asSigned());
        break;
      case LogArgument::Kind::Unsigned:
        store.push_back(argument.asUnsigned());
        break;
      case LogArgument::Kind::Float:
        store.push_back(argument.asFloat());
        break;
      case LogArgument::Kind::Double:
        store.push_back(argument.asDouble());
        break;
      case LogArgument::Kind::Text:
        store.push_back(argument.asText());
        break;
      case LogArgument::Kind::Pointer:
        store.push_back(argument.asPointer());
        break;
    }
  }
  // A text argument under "{:.2f}" passes the field count but makes vformat throw; the line then
  // shows the raw format and fmt's reason, so the message is not lost.
  std::string text;
  try {
    text = fmt::vformat(format, store);
  } catch (const fmt::format_error& e) {
    // The field count is checked at compile time; a spec that does not fit the value's type is not.
    text = fmt::format("{} (unformatted: {})", format, e.what());
  }
  Write(level, text);
}

bool Log::enabled() {
  return logEnabled;
}

void Log::SetEnabled(bool enabled) {
  logEnabled = enabled;
}

// Returning the previous sink lets a caller put it back afterwards.
Log::Sink Log::SetSink(Sink sink) {
  return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace engine
