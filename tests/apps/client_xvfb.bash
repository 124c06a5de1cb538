# Sourced by the window tests and the frame-time benchmark: `start_xvfb` starts a private Xvfb on
# a free display number and sets DISPLAY; the EXIT trap that sourcing scripts install calls
# `stop_xvfb`, which ends that Xvfb by its process id.
xvfb_pid=""

start_xvfb() {
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian package xvfb)" >&2; return 1; }
    local n
    for n in $(seq $((200 + $$ % 500)) 999); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1024x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        local _
        for _ in $(seq 1200); do  # up to a minute on a loaded machine
            [[ -e /tmp/.X11-unix/X$n ]] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        if [[ -e /tmp/.X11-unix/X$n ]]; then
            export DISPLAY=":$n"
            return 0
        fi
        stop_xvfb
    done
    echo "Xvfb did not start" >&2
    return 1
}

stop_xvfb() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
