# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# Starting a window manager on the display in $DISPLAY and knowing when it
# manages new windows. A window mapped before then is never adopted (no
# frame, no activation). An EWMH manager announces itself early, with
# _NET_SUPPORTING_WM_CHECK on the root window naming a window of its own
# that names itself the same way, but openbox does so before it has loaded
# its theme's fonts, which on a machine's first run means building the font
# caches first: a window mapped in that time is left unmapped for good
# (seen on a fresh Debian 12). So no fixed pause is ever right, and neither
# is the announcement alone: after it, map a small probe window, again
# every two seconds, until the manager lists one in _NET_CLIENT_LIST.

# The id of the window the window manager announced itself with; empty
# while none has.
zandrel_window_manager_check() {
    local root_check own_check
    root_check=$(xprop -root -notype 32x ' $0' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk 'NF == 2 { print $2 }')
    [ -n "$root_check" ] || return 1
    own_check=$(xprop -id "$root_check" -notype 32x ' $0' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk 'NF == 2 { print $2 }')
    [ "$own_check" = "$root_check" ] && echo "$root_check"
}

# Whether the manager lists a client window titled $1.
zandrel_window_manager_lists() {
    local id
    for id in $(xprop -root -notype 32x ' $0+' _NET_CLIENT_LIST 2>/dev/null | cut -d' ' -f2- | tr -d ','); do
        xprop -id "$id" -notype 8s ' $0' WM_NAME 2>/dev/null | grep -qF "\"$1\"" && return 0
    done
    return 1
}

# Starts openbox and waits, up to $1 seconds (60 by default), until it
# manages new windows; its pid is left in zandrel_wm_pid. Fails, saying what
# it waited for, when openbox ends first or the time runs out.
zandrel_start_window_manager() {
    local limit=${1:-60} start=$SECONDS probe="" title="zandrel-window-manager-probe-$$" tick tool
    for tool in openbox xprop xmessage; do
        command -v "$tool" >/dev/null || {
            echo "$tool is needed to start a window manager and know when it is ready" >&2
            return 1
        }
    done
    openbox >/dev/null 2>&1 &
    zandrel_wm_pid=$!
    while :; do
        if ! kill -0 "$zandrel_wm_pid" 2>/dev/null; then
            echo "openbox ended before it managed a window on display $DISPLAY" >&2
            break
        fi
        if [ $((SECONDS - start)) -ge "$limit" ]; then
            echo "openbox did not manage a new window on display $DISPLAY within $limit s" \
                "(announced: $(zandrel_window_manager_check >/dev/null && echo yes || echo no))" >&2
            break
        fi
        if zandrel_window_manager_check >/dev/null; then
            [ -n "$probe" ] || { xmessage -title "$title" -geometry 40x20 probe >/dev/null 2>&1 & probe=$!; }
            for tick in $(seq 20); do
                if zandrel_window_manager_lists "$title"; then
                    kill "$probe" 2>/dev/null
                    wait "$probe" 2>/dev/null
                    return 0
                fi
                sleep 0.1
            done
            kill "$probe" 2>/dev/null
            wait "$probe" 2>/dev/null
            probe=""
        else
            sleep 0.1
        fi
    done
    [ -n "$probe" ] && { kill "$probe" 2>/dev/null; wait "$probe" 2>/dev/null; }
    return 1
}

# Stops the window manager started above, if any.
zandrel_stop_window_manager() {
    [ -n "${zandrel_wm_pid:-}" ] || return 0
    kill "$zandrel_wm_pid" 2>/dev/null
    wait "$zandrel_wm_pid" 2>/dev/null
    zandrel_wm_pid=
    return 0
}
