# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# The test command's checks of what a release publishes, sourced by
# scripts/test: every file says its licence (reuse), and the release files
# come out bit for bit the same from a second build.

# Every file of the tree carries its copyright and licence, in the file or in
# .reuse/dep5. The full report only when something lacks them.
zandrel_reuse_lint() {
    local report
    if report=$(cd "$1" && reuse lint 2>&1); then
        grep -e '^\* Files with' -e 'Congratulations' <<<"$report"
    else
        echo "$report"
        return 1
    fi
}

# The commit a fresh clone should build to stand for the working tree: the
# last commit when nothing is left to commit, or else a commit of the tree as
# it stands (new files too) with the last commit's dates, so that the
# release's SOURCE_DATE_EPOCH is the one the tree's own builds had. Kept out
# of every branch; git's garbage collection takes it in time.
zandrel_tree_commit() {
    local root=$1 index tree
    if [ -z "$(git -C "$root" status --porcelain --untracked-files=normal)" ]; then
        git -C "$root" rev-parse HEAD
        return
    fi
    index=$(mktemp)
    cp "$(git -C "$root" rev-parse --git-path index)" "$index"
    GIT_INDEX_FILE=$index git -C "$root" add -A &&
        tree=$(GIT_INDEX_FILE=$index git -C "$root" write-tree) &&
        GIT_AUTHOR_DATE=$(git -C "$root" log -1 --format=%aD) GIT_COMMITTER_DATE=$(git -C "$root" log -1 --format=%cD) \
            GIT_AUTHOR_NAME=zandrel-test GIT_AUTHOR_EMAIL=test@invalid GIT_COMMITTER_NAME=zandrel-test GIT_COMMITTER_EMAIL=test@invalid \
            git -C "$root" commit-tree "$tree" -p HEAD -m "The tree as it stands, for the release check"
    local rc=$?
    rm -f "$index"
    return $rc
}

# Says whether two builds of a file are the same bytes; when not, shows how
# they differ (diffoscope, the first lines of its report).
zandrel_same_build() {
    local what=$1 first=$2 second=$3
    if [ ! -f "$first" ] || [ ! -f "$second" ]; then
        echo "FAIL $what: missing $([ -f "$first" ] || echo "$first ")$([ -f "$second" ] || echo "$second")"
        return 1
    fi
    if cmp -s "$first" "$second"; then
        echo "ok   $what: the same bytes, sha256 $(sha256sum <"$first" | cut -d' ' -f1)"
        return 0
    fi
    echo "FAIL $what differs between the two builds:"
    sha256sum "$first" "$second"
    diffoscope --no-progress --text - "$first" "$second" 2>&1 | head -n 120
    return 1
}

# scripts/release in a fresh clone of the tree, in another folder, later,
# with another time zone and umask: it refuses a change not committed, then
# makes dist/, whose SHA256SUMS verify, and whose Debian package, Windows zip
# and program are bit for bit those the test command built before ($2: its
# build folder, with package/ and windows/).
zandrel_release_check() {
    local root=$1 build=$2 check=$2/release-check commit clone failures=0
    commit=$(zandrel_tree_commit "$root") || return 1
    rm -rf "$check"
    mkdir -p "$check"
    clone=$check/zandrel
    git clone -q --shared --no-checkout "$root" "$clone" && git -C "$clone" checkout -q --detach "$commit" || return 1
    echo "-- a fresh clone of $(git -C "$clone" log -1 --format='%h (%cd)') in $clone"

    # Refused: a changed file, and a new one, before anything is built.
    mkdir -p "$clone/dist"
    touch "$clone/dist/left-alone"
    echo >>"$clone/README.md"
    if (cd "$clone" && scripts/release >"$check/refused.log" 2>&1); then
        echo "FAIL scripts/release ran with README.md changed"
        failures=$((failures + 1))
    elif ! grep -q 'README.md' "$check/refused.log" || [ ! -f "$clone/dist/left-alone" ]; then
        echo "FAIL scripts/release refused, but did not name the change or did not leave dist/ alone:"
        cat "$check/refused.log"
        failures=$((failures + 1))
    else
        echo "ok   scripts/release refuses a changed file: $(head -n 1 "$check/refused.log")"
    fi
    git -C "$clone" checkout -q -- README.md
    touch "$clone/new-file"
    if (cd "$clone" && scripts/release >"$check/refused.log" 2>&1); then
        echo "FAIL scripts/release ran with a new file not committed"
        failures=$((failures + 1))
    else
        echo "ok   scripts/release refuses a new file not committed"
    fi
    rm -rf "$clone/new-file" "$clone/dist"

    # The release itself, as someone elsewhere would make it.
    echo "-- scripts/release, in a time zone of UTC+14, with umask 077"
    if ! (cd "$clone" && umask 077 && env -u SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati scripts/release) >"$check/release.log" 2>&1; then
        cat "$check/release.log"
        echo "FAIL scripts/release"
        return 1
    fi
    sed -n '/^-- dist/,$p' "$check/release.log"
    (cd "$clone/dist" && sha256sum -c SHA256SUMS) || failures=$((failures + 1))

    local dist=$clone/dist exe
    exe=$check/Zandrel.exe
    unzip -p "$dist/Zandrel-1.0-windows.zip" Zandrel.exe >"$exe" || failures=$((failures + 1))
    zandrel_same_build "Zandrel.exe" "$build/windows/Zandrel.exe" "$exe" || failures=$((failures + 1))
    zandrel_same_build "the Windows zip" "$build/windows/Zandrel-windows.zip" "$dist/Zandrel-1.0-windows.zip" ||
        failures=$((failures + 1))
    zandrel_same_build "the Debian package" "$build/package/zandrel_1.0_amd64.deb" "$dist/zandrel_1.0_amd64.deb" ||
        failures=$((failures + 1))
    # The source archive holds the tree that was built, nothing else.
    if cmp -s <(gzip -dc "$dist/zandrel-1.0.tar.gz") <(git -C "$root" archive --format=tar --prefix=zandrel-1.0/ "$commit"); then
        echo "ok   the source archive holds the commit built"
    else
        echo "FAIL the source archive is not git archive of $commit"
        failures=$((failures + 1))
    fi
    [ "$failures" -eq 0 ]
}
