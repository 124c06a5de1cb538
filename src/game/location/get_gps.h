// GetGPS: a diagnostic panel for the polled location service. Each frame it shows its message,
// a refresh counter, the last fix's latitude, longitude and time stamp (local date and time)
// and the service's status; its operations start the service and wait for it, refresh the
// message from the last fix, and stop the service. Main thread: the texts are written in the
// tick, the start is a waiting routine.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "platform/location/location_fix.h"

namespace game {

class GetGPS : public engine::Component {
  public:
    engine::Ref<engine::Text> GPSINFO, FLASH_NUM, X, Y, Time, States;

    std::string gps_info;
    int flash_num = 1;

    static constexpr int kStartTries = 20;  // one-second waits for the service to initialize

    void ReadyStartGPS();
    void RefeshGPS();
    void StopGPS();

    void awake() override;
    void update() override;

  private:
    engine::Routine StartGPS();
    std::string FixText(const platform::LocationFix& fix) const;
};

// The default text of a local date and time: "3/7/2024 6:05:09 PM".
std::string default_date_time_text(int year, int month, int day, int hour, int minute, int second);
// A number as its shortest round-trip text: 37.7699, -122.4469, 1700000000.
std::string number_text(double value);

}  // namespace game
