# Sourced by the window tests and the frame-time benchmark: `start_xvfb` starts a private Xvfb on
# a display it chooses and sets DISPLAY; the EXIT trap that sourcing scripts install calls
# `stop_xvfb`, which ends that Xvfb by its process id.
xvfb_pid=""

start_xvfb() {
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian package xvfb)" >&2; return 1; }
    # Xvfb picks a free display itself and writes its number once it takes clients, so window
    # tests started at the same moment never share (and stop) one server.
    local fifo
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/dinoroam-xvfb.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    local n=""
    read -r -t 60 n <"$fifo" || true  # up to a minute on a loaded machine
    rm -f "$fifo"
    if [[ "$n" =~ ^[0-9]+$ ]]; then
        export DISPLAY=":$n"
        return 0
    fi
    stop_xvfb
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
