// The gpsd worker: the thread behind GpsdLocationService. It connects, reads reports, filters
// fixes and publishes status, fix and log lines into a GpsdExchange, which the main thread
// reads in poll(). Everything in the exchange is guarded by its mutex.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/log.h"
#include "platform/location/gpsd/gpsd_location_service.h"
#include "platform/location/update_filter.h"

namespace platform {

struct GpsdExchange {
    std::mutex mutex;
    std::condition_variable wake;  // cuts a back-off wait short when stopping
    bool stop = false;

    UpdateLimits limits;  // set by start(); a new serial makes the worker reset its filter
    unsigned long limits_serial = 0;

    LocationServiceStatus status = LocationServiceStatus::Initializing;
    LocationFix fix;
    unsigned long fix_serial = 0;  // bumped for every published fix
    std::vector<engine::LogLine> log;
};

// Runs until `exchange.stop` is set. Worker thread.
void run_gpsd_worker(GpsdExchange& exchange, const GpsdSettings& settings);

}  // namespace platform
