/*
 * Keeps one process-wide log state behind a single mutex. Every message goes through write, which
 * prints it, hands it to the listeners and then stores it in a bounded queue that recent, count
 * and contains read.
 */
#include "engine/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr std::size_t kCapacity = 4096;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    bool to_stderr = true;
    int next_listener = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& state() {
    // Created on first use, which C++ makes thread-safe, so logging also works during static
    // initialisation.
    static LogState s;
    return s;
}

}  // namespace

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::info(std::string_view message) {
    write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
    write(LogLevel::Error, message);
}

// A NUL would end the terminal's line early and an escape sequence from a file or a peer would
// steer the terminal; the message itself is kept as it came for the listeners and events.
std::string console_text(std::string_view message) {
    std::string shown;
    shown.reserve(message.size());
    for (const char c : message) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would compare as
        // negative and be escaped. A newline (0x0a) becomes the four characters \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        // Room for a backslash, x, two hex digits and the closing NUL.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        shown += escaped;
    }
    return shown;
}

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    LogLine line{level, std::string(message)};
    if (s.to_stderr) {
        const std::string shown = console_text(line.message);
        std::fprintf(stderr, "[%s] %s\n", std::string(to_string(level)).c_str(), shown.c_str());
    }
    // The mutex is not recursive and is held here, so a listener must not call Log itself:
    // logging, or adding or removing a listener, would lock it again.
    for (auto& [id, listener] : s.listeners) listener(line);
    s.lines.push_back(std::move(line));
    if (s.lines.size() > kCapacity) s.lines.pop_front();
}

std::vector<LogLine> Log::recent() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // A copy, so the caller can walk it without holding the lock.
    return {s.lines.begin(), s.lines.end()};
}

std::size_t Log::capacity() {
    return kCapacity;
}

void Log::clear_recent() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

std::size_t Log::count(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const auto& line : s.lines) {
        // An empty fragment is found in every line, so it counts them all.
        if (line.message.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

bool Log::contains(std::string_view fragment) {
    // Takes no lock itself, because count locks the same mutex.
    return count(fragment) > 0;
}

void Log::set_stderr_enabled(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.to_stderr = enabled;
}

int Log::add_listener(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.next_listener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::remove_listener(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
