// EventLog: the run's machine-readable diary (`--events FILE`): one JSON object a line,
// {"t": GAME_SECONDS, "kind": KIND, ...}, each line flushed as soon as it is written so a
// watcher (or a killed run) sees everything up to the last event. A World service.
//
// While open it turns engine notifications into events by itself: every log line ("log"),
// every scene that becomes active ("scene"), every panel shown or hidden ("panel"), every interface
// label whose text changed ("label") and every preferences write or delete ("prefs"). Any layer
// adds its own kinds through `emit`; while no file is open, `emit` does nothing.
//
// Threads: `emit` may be called from any thread (log lines come from tile workers too). `t` is
// the World's game time on the main thread; elsewhere it is the time of the latest main-thread
// frame. A failed write is reported once, on the main thread after the frame, and stops the
// file: the game goes on.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/result.h"

namespace engine {

struct LogLine;
class Preferences;
class World;

// One field value of an event: a text, a number or a flag.
class EventValue {
  public:
    EventValue(std::string_view text) : value_(std::string(text)) {}
    EventValue(const char* text) : value_(std::string(text)) {}
    EventValue(const std::string& text) : value_(text) {}
    EventValue(bool flag) : value_(flag) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) EventValue(T number)
        : value_(static_cast<std::int64_t>(number)) {}
    template <std::floating_point T>
    EventValue(T number) : value_(static_cast<double>(number)) {}

    // Appends the value as JSON: texts escaped (broken UTF-8 becomes U+FFFD), numbers that are
    // not finite as null.
    void append_json(std::string& out) const;

  private:
    std::variant<std::string, std::int64_t, double, bool> value_;
};

struct EventField {
    std::string key;
    EventValue value;
};

// The JSON line (without its newline) for one event at game time `t`.
std::string event_json_line(double t, std::string_view kind, const std::vector<EventField>& fields);

class EventLog {
  public:
    explicit EventLog(World& world);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Starts a fresh file (an old one of that name is replaced) and starts listening to the
    // log, the scenes, the panels and the World's preferences store if it has one yet.
    Status open(const std::filesystem::path& file);
    void close();
    bool is_open() const;

    // Listens to a store set on the World after `open` (the app opens the events file first so
    // the store's own start-up lines are in it). The store must outlive this log.
    void watch_preferences(Preferences& preferences);

    void emit(std::string_view kind, const std::vector<EventField>& fields = {});
    // A "log" event for a line logged before the file was open.
    void emit_log(const LogLine& line);
    // Emits into the World's events log if it has one; code that only reports never makes one.
    static void emit_to(World& world, std::string_view kind,
                        const std::vector<EventField>& fields = {});

  private:
    struct Sink;
    void listen();

    World& world_;
    // Shared with the handlers given to the scene manager and the UI service: those may be torn
    // down after this log, so the handlers hold it weakly and fall silent once it is gone.
    std::shared_ptr<Sink> sink_;
    bool listening_ = false;
    int log_listener_ = 0;
    Preferences* preferences_ = nullptr;
    int preferences_listener_ = 0;
    std::vector<int> hooks_;
};

}  // namespace engine
