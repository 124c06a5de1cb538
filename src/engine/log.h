// Log: the engine's one log, with information, warning and error levels.
//
// Every line goes to stderr (unless muted) and into a ring buffer that tests read back, and to
// any number of listeners (the headless runner turns each line into an event). Safe to call
// from any thread; listeners run on the calling thread, under the log's lock.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view to_string(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
};

class Log {
  public:
    using Listener = std::function<void(const LogLine&)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    static std::vector<LogLine> recent();  // oldest first, at most `capacity()` lines
    static std::size_t capacity();
    static void clear_recent();
    static bool contains(std::string_view fragment);  // any recent line holds the fragment
    static std::size_t count(std::string_view fragment);

    static void set_stderr_enabled(bool enabled);  // tests mute the console, keep the buffer
    static int add_listener(Listener listener);    // returns an id for remove_listener
    static void remove_listener(int id);
};

// A message as the console shows it: control bytes (NUL, escape sequences) written as \xNN.
std::string console_text(std::string_view message);

}  // namespace engine
