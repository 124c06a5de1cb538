/*
 * Writes events as lines of JSON to a file, each stamped with game time. `open` connects the log,
 * scene, panel, label and preference notifications to a shared Sink, whose `emit` formats the line
 * and writes it under a mutex, since events may come from other threads. Closing only drops the
 * file: the listeners stay, and events are ignored until the next successful `open`. A failed
 * write is noted at once but logged later, from the main thread.
 */
#include "engine/event_log.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_service.h"
#include "engine/world.h"

namespace engine {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one
// (stray continuation bytes, overlong forms, surrogates, code points past U+10FFFF).
std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte rules out what the lead alone can't: below E0 A0 the form is overlong,
        // and from ED A0 on it is a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 begins U+10000, the first code point that needs four bytes, and F4 8F BF BF is
        // U+10FFFF, the last one allowed.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            default:
                break;
        }
        // JSON forbids raw control characters; the two hex digits come from the byte's halves, so
        // 0x1F gives 1 and f.
        if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++i;
            continue;
        }
        std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) {
            out += "\\ufffd";  // one replacement per broken byte keeps the rest readable
            // Only one byte is skipped, because the next may begin a valid sequence; a cut-off E2
            // 82 at the end of the text gives two replacements.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
}

void append_number(std::string& out, double number) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same double, whatever the locale,
    // and 32 bytes are enough for it.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, end);
}

std::vector<EventField> log_fields(const LogLine& line) {
    return {{"level", to_string(line.level)}, {"msg", line.message}};
}

// Game time to the microsecond: the float frame step would otherwise print 1.5 as
// 1.5000000678002834.
double rounded_time(double t) {
    return std::round(t * 1e6) / 1e6;
}

EventValue preference_value(const PreferenceChange& change) {
    if (change.type == PreferenceType::String) return EventValue(change.value);
    double number = 0;
    auto [end, ec] =
        std::from_chars(change.value.data(), change.value.data() + change.value.size(), number);
    // The number must take up the whole text: "12" becomes a number, while "12abc" and an empty
    // value stay strings.
    if (ec != std::errc() || end != change.value.data() + change.value.size())
        return EventValue(change.value);
    // As an integer, 1000000 is written in full, where the shortest form of the double would be
    // 1e+06.
    if (change.type == PreferenceType::Int) return EventValue(static_cast<std::int64_t>(number));
    return EventValue(number);
}

}  // namespace

void EventValue::append_json(std::string& out) const {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                append_json_string(out, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                out += std::to_string(v);
            } else {
                append_number(out, v);
            }
        },
        value_);
}

std::string event_json_line(double t, std::string_view kind,
                            const std::vector<EventField>& fields) {
    // Gives, for example, {"t": 1.5, "kind": "scene", "name": "Main"}; fields keep their order,
    // and repeated keys are not merged.
    std::string line = "{\"t\": ";
    append_number(line, rounded_time(t));
    line += ", \"kind\": ";
    append_json_string(line, kind);
    for (const auto& field : fields) {
        line += ", ";
        append_json_string(line, field.key);
        line += ": ";
        field.value.append_json(line);
    }
    line += '}';
    return line;
}

struct EventLog::Sink {
    World& world;
    std::thread::id main_thread = std::this_thread::get_id();
    // A copy of the game time for other threads, which must not read the World's clock while the
    // main thread changes it.
    std::atomic<double> frame_time{0};

    std::mutex mutex;
    std::FILE* file = nullptr;
    std::filesystem::path path;
    std::atomic<bool> write_failed{false};

    explicit Sink(World& w) : world(w) {}
    ~Sink() {
        if (file) std::fclose(file);
    }

    double now() const {
        return std::this_thread::get_id() == main_thread ? world.time().time : frame_time.load();
    }

    void emit(std::string_view kind, const std::vector<EventField>& fields) {
        // The line is built before the lock is taken, so threads wait for each other only during
        // the write.
        std::string line = event_json_line(now(), kind, fields);
        line += '\n';
        std::lock_guard lock(mutex);
        if (!file) return;
        // Log listeners run under the log's lock, so nothing here may log: a failure is only
        // noted, and reported after the frame.
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size() ||
            std::fflush(file) != 0) {
            // With the file gone, later events return early instead of failing again.
            std::fclose(file);
            file = nullptr;
            write_failed = true;
        }
    }

    // Main thread, outside every lock.
    void report_write_failure() {
        // exchange clears the flag as it reads it, so one failure is logged once.
        if (!write_failed.exchange(false)) return;
        Log::error("Events file " + path.string() +
                   " couldn't be written (disk full or removed?): no more events are recorded");
    }
};

EventLog::EventLog(World& world) : world_(world), sink_(std::make_shared<Sink>(world)) {}

EventLog::~EventLog() {
    // These listeners and hooks hold a raw pointer to the sink, so they have to go before it does.
    if (log_listener_) Log::remove_listener(log_listener_);
    if (preferences_) preferences_->remove_write_listener(preferences_listener_);
    for (int hook : hooks_) world_.remove_phase_hook(hook);
}

Status EventLog::open(const std::filesystem::path& file) {
    // Closing first reports a pending failure under the old path; if the new file can't be opened,
    // the log stays closed.
    close();
    std::FILE* handle = std::fopen(file.c_str(), "w");
    if (!handle) {
        return make_error("Events file " + file.string() +
                          " couldn't be opened for writing: " + std::strerror(errno));
    }
    {
        std::lock_guard lock(sink_->mutex);
        sink_->file = handle;
        sink_->path = file;
    }
    // Other threads would otherwise stamp their events with an old time until the next Input
    // phase.
    sink_->frame_time = world_.time().time;
    listen();
    if (world_.has_preferences()) watch_preferences(world_.preferences());
    return {};
}

void EventLog::listen() {
    // Reopening must not subscribe again, or events would be written twice.
    if (listening_) return;
    listening_ = true;
    std::weak_ptr<Sink> weak = sink_;
    Sink* sink = sink_.get();
    hooks_.push_back(world_.add_phase_hook(FramePhase::Input,
                                           [sink] { sink->frame_time = sink->world.time().time; }));
    hooks_.push_back(
        world_.add_phase_hook(FramePhase::AfterFrame, [sink] { sink->report_write_failure(); }));
    // The log outlives every World: its listener is removed by the destructor.
    log_listener_ =
        Log::add_listener([sink](const LogLine& line) { sink->emit("log", log_fields(line)); });
    // This subscription and the two below are not undone, so they hold a weak pointer and do
    // nothing once the sink is gone.
    world_.service<SceneManager>().scene_loaded.subscribe([weak](const std::string& name) {
        if (auto sink = weak.lock()) sink->emit("scene", {{"name", name}});
    });
    world_.service<UiService>().panel_changed.subscribe(
        [weak](const std::string& name, bool active) {
            if (auto sink = weak.lock()) sink->emit("panel", {{"name", name}, {"active", active}});
        });
    world_.service<UiService>().label_changed.subscribe(
        [weak](const std::string& name, const std::string& text) {
            if (auto sink = weak.lock()) sink->emit("label", {{"name", name}, {"text", text}});
        });
}

void EventLog::watch_preferences(Preferences& preferences) {
    if (preferences_ == &preferences) return;
    // The listener's id belongs to the old preferences, so it is removed there before both are
    // replaced.
    if (preferences_) preferences_->remove_write_listener(preferences_listener_);
    preferences_ = &preferences;
    Sink* sink = sink_.get();
    preferences_listener_ = preferences.add_write_listener([sink](const PreferenceChange& change) {
        if (change.all_keys) {
            sink->emit("prefs", {{"key", ""}, {"deleted", true}, {"all_keys", true}});
        } else if (change.deleted) {
            sink->emit("prefs", {{"key", change.key}, {"deleted", true}});
        } else {
            sink->emit("prefs", {{"key", change.key}, {"value", preference_value(change)}});
        }
    });
}

void EventLog::close() {
    // Must come before the lock: the error it logs comes back through the log listener to `emit`,
    // which takes the same mutex and would deadlock.
    sink_->report_write_failure();
    std::lock_guard lock(sink_->mutex);
    if (sink_->file) std::fclose(sink_->file);
    sink_->file = nullptr;
}

bool EventLog::is_open() const {
    std::lock_guard lock(sink_->mutex);
    // Also false after a failed write, which drops the file without a call to `close`.
    return sink_->file != nullptr;
}

void EventLog::emit(std::string_view kind, const std::vector<EventField>& fields) {
    sink_->emit(kind, fields);
}

void EventLog::emit_log(const LogLine& line) {
    sink_->emit("log", log_fields(line));
}

void EventLog::emit_to(World& world, std::string_view kind, const std::vector<EventField>& fields) {
    // In a World without an EventLog the event is dropped, so callers needn't check for one.
    if (auto* log = world.find_service<EventLog>()) log->emit(kind, fields);
}

}  // namespace engine
