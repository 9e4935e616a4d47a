# Sourced by the test scripts: a private X server split into an OPERATOR and a
# GUEST monitor, and a PulseAudio server with two null sinks. Everything started
# here is stopped by its PID in stop_headless_session.

start_headless_session() {
    session_dir=$(mktemp -d "${TMPDIR:-/tmp}/orvane-session.XXXXXX")
    chmod 700 "$session_dir"
    export XDG_RUNTIME_DIR="$session_dir/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    Xvfb -displayfd 5 -screen 0 3200x1080x24 -nolisten tcp -noreset \
        5>"$session_dir/display" >"$session_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$session_dir/display" ] && break; sleep 0.1; done
    [ -s "$session_dir/display" ] || { echo "Xvfb did not start"; cat "$session_dir/xvfb.log"; return 1; }
    export DISPLAY=":$(cat "$session_dir/display")"
    xrandr --setmonitor '*OPERATOR' 1280/339x800/212+0+0 screen >/dev/null
    xrandr --setmonitor GUEST 1920/508x1080/286+1280+0 none >/dev/null

    pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit \
        --log-target=file:"$session_dir/pulse.log" 2>>"$session_dir/pulse.log"
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl load-module module-null-sink sink_name=main_out sink_properties=device.description=MainOut >/dev/null
    pactl load-module module-null-sink sink_name=hdmi_out sink_properties=device.description=HdmiOut >/dev/null
    pactl set-default-sink main_out
    pulse_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
}

stop_headless_session() {
    [ -n "${pulse_pid:-}" ] && kill "$pulse_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && wait "$xvfb_pid" 2>/dev/null
    [ -n "${session_dir:-}" ] && rm -rf "$session_dir"
    return 0
}
