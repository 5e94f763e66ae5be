# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Starting a window manager on the display in $DISPLAY and knowing when it
# has taken charge. A window mapped before the manager has taken the screen
# is never adopted by it (no frame, no activation), and on a machine's first
# run the manager's start can take many seconds while font caches are built,
# so no fixed pause is ever long enough: wait for the manager's own
# announcement instead. An EWMH manager sets _NET_SUPPORTING_WM_CHECK on the
# root window to a window of its own that carries the same property pointing
# at itself, once it has redirected the root window's map requests: from
# then on every new window is managed.

# The id of the window the window manager announced itself with; empty
# while none has.
zandrel_window_manager_check() {
    local root_check own_check
    root_check=$(xprop -root -notype 32x ' $0' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk 'NF == 2 { print $2 }')
    [ -n "$root_check" ] || return 1
    own_check=$(xprop -id "$root_check" -notype 32x ' $0' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk 'NF == 2 { print $2 }')
    [ "$own_check" = "$root_check" ] && echo "$root_check"
}

# Starts openbox and waits, up to $1 seconds (60 by default), until it has
# announced itself; its pid is left in zandrel_wm_pid. Fails, saying what it
# waited for, when openbox ends first or the time runs out.
zandrel_start_window_manager() {
    local limit=${1:-60} start=$SECONDS
    command -v xprop >/dev/null || {
        echo "xprop (x11-utils) is needed to know when the window manager is ready" >&2
        return 1
    }
    openbox >/dev/null 2>&1 &
    zandrel_wm_pid=$!
    until zandrel_window_manager_check >/dev/null; do
        if ! kill -0 "$zandrel_wm_pid" 2>/dev/null; then
            echo "openbox ended before it announced itself on display $DISPLAY" >&2
            return 1
        fi
        if [ $((SECONDS - start)) -ge "$limit" ]; then
            echo "openbox did not set _NET_SUPPORTING_WM_CHECK on display $DISPLAY within $limit s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# Stops the window manager started above, if any.
zandrel_stop_window_manager() {
    [ -n "${zandrel_wm_pid:-}" ] || return 0
    kill "$zandrel_wm_pid" 2>/dev/null
    wait "$zandrel_wm_pid" 2>/dev/null
    zandrel_wm_pid=
    return 0
}
