// The window tests run Mesa's software renderer, whose worker threads are still winding down
// when the program exits; the leak checker's stop-the-world pass can crash on them and fail a
// test that passed. The address and undefined-behaviour checks stay on; only the exit-time leak
// scan is off in this program, as it is for the window scripts.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
