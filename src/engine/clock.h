// Wall clocks: the date and time of day the game sees. The game asks the World's clock, never
// the system, so tests fix the date (Christmas, blocked ad dates, midnight) and runs at a fixed
// step advance the wall clock with game time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

// A broken-down date and time (local or UTC).
struct DateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int day_of_year = 1;  // 1..366
    int weekday = 6;      // 0 = Sunday
};

DateTime to_date_time(SystemTime utc, std::chrono::seconds offset);
// The instant of a date and time given in a zone `offset` ahead of UTC.
SystemTime from_date_time(const DateTime& local, std::chrono::seconds offset);
int day_of_year(int year, int month, int day);

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual SystemTime now_utc() const = 0;
    virtual std::chrono::seconds utc_offset() const = 0;  // local time minus UTC, now
    virtual void advance(double seconds) {}               // called by the World each frame

    DateTime local_now() const { return to_date_time(now_utc(), utc_offset()); }
    DateTime utc_now() const { return to_date_time(now_utc(), std::chrono::seconds(0)); }
};

// The machine's clock and time zone.
class SystemClock final : public WallClock {
  public:
    SystemTime now_utc() const override;
    std::chrono::seconds utc_offset() const override;
};

// A clock that starts at a given instant and moves only with game time.
class ManualClock final : public WallClock {
  public:
    ManualClock(SystemTime start_utc, std::chrono::seconds offset)
        : now_(start_utc), offset_(offset) {}
    // Starts at the local date and time `local` in a zone `offset` ahead of UTC.
    static std::unique_ptr<ManualClock> at_local(const DateTime& local,
                                                 std::chrono::seconds offset);
    // Reads a stamp of time_stamp.h ("2024-12-24T18:30", seconds and a zone optional); one
    // without a zone is local time of the TZ zone. Nothing for a stamp it refuses.
    static std::optional<std::unique_ptr<ManualClock>> parse_iso(std::string_view text);

    SystemTime now_utc() const override { return now_; }
    std::chrono::seconds utc_offset() const override { return offset_; }
    void advance(double seconds) override;
    void set_utc(SystemTime t) { now_ = t; }
    void set_offset(std::chrono::seconds offset) { offset_ = offset; }

  private:
    SystemTime now_;
    std::chrono::seconds offset_;
    double fraction_ = 0;  // sub-microsecond remainder of advances
};

}  // namespace engine
