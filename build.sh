#!/usr/bin/env bash
# ./build.sh test   build the test configuration and run every test
# ./build.sh demo   build a release configuration and run a short session
# ./build.sh fuzz   build the libFuzzer targets with clang (build/fuzz)
# ./build.sh walk [-p workers] [-j jobs] [-u] [seed] [steps] [seeds]
#                   walk the commands over a demo store from each of `seeds` seeds
#                   (from `seed` on, each for `steps` steps) in an optimised build
#                   (build/walk), `jobs` seeds at a time; with -p each seed's steps run
#                   as tool processes, `workers` at once; with -u each walks on from a
#                   store of an earlier build, with jobs of every kind in flight, once
#                   upgraded; prints the reach of every seed and fails where a seed
#                   fails or the seeds together leave a writing kind never succeeding
#                   or a deep state never reached
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libsqlite3-dev sqlite3
          libsodium-dev libpugixml-dev libcurl4-openssl-dev libssl-dev libutf8proc-dev lld-15)

install_missing() {
    local missing=() extra=("$@")
    for package in "${PACKAGES[@]}" "${extra[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

case "${1:-}" in
test)
    install_missing
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DYCMD_SANITIZE=ON -DYCMD_WERROR=ON -DYCMD_TESTS=ON
    cmake --build build/test -j "$(jobs)"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build/test --output-on-failure -j "$(jobs)"
    ;;
demo)
    install_missing
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DYCMD_TESTS=OFF
    cmake --build build/release -j "$(jobs)"
    exec tools/demo.sh build/release
    ;;
fuzz)
    install_missing clang libclang-rt-14-dev
    # The walk over the commands runs on the test harness, which is configured
    # with the tests; only the fuzz targets and what they link are built.
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DYCMD_FUZZ=ON -DYCMD_SANITIZE=ON -DYCMD_TESTS=ON
    cmake --build build/fuzz -j "$(jobs)" --target fuzz_targets
    echo "Fuzz targets are in build/fuzz/bin; run one as: build/fuzz/bin/<target> fuzz/corpus/<target>"
    ;;
walk)
    shift
    workers=0
    parallel=$(jobs)
    walks='Seeds/StoreWalkTest.*'
    while getopts "p:j:u" option; do
        case $option in
        p) workers=$OPTARG ;;
        j) parallel=$OPTARG ;;
        u) walks='Upgraded/StoreWalkUpgradeTest.*' ;;
        *) echo "usage: $0 walk [-p workers] [-j jobs] [-u] [seed] [steps] [seeds]" >&2; exit 2 ;;
        esac
    done
    shift $((OPTIND - 1))
    seed=${1:-$(date +%s)}
    steps=${2:-10000}
    seeds=${3:-1}
    install_missing
    cmake -S . -B build/walk -G Ninja -DCMAKE_BUILD_TYPE=Release -DYCMD_TESTS=ON
    cmake --build build/walk -j "$(jobs)" --target test_commands ysdkadmin ylogin ylogout ylist yinfo ycreate \
        ydelete ymodify yoperation ylibrary ymedia ydrive
    runs=build/walk/walk-runs
    rm -rf "$runs" && mkdir -p "$runs"
    echo "Walking $seeds seeds from $seed, $steps steps each, $parallel at a time" \
        "$([ "$workers" -gt 0 ] && echo "in $workers tool processes each")"
    # Each seed in a process of its own, its output and its reach in files of its own.
    walk_seed() {
        YCMD_WALK_SEED=$1 YCMD_WALK_STEPS=$steps YCMD_WALK_WORKERS=$workers YCMD_WALK_REACH="$runs/$1.reach" \
            YCMD_WALK_SHRINK_STEPS=200000 \
            build/walk/bin/test_commands --gtest_filter="$walks" --gtest_brief=1 \
            > "$runs/$1.log" 2>&1 && echo "seed $1 passed" || { echo "seed $1 FAILED: $runs/$1.log"; return 1; }
    }
    export -f walk_seed
    export steps workers runs walks
    failed=0
    seq "$seed" $((seed + seeds - 1)) | xargs -P "$parallel" -I{} bash -c 'walk_seed {}' || failed=1
    for log in "$runs"/*.log; do
        grep -q "broke" "$log" && sed -n '/broke/,/^\[  FAILED/p' "$log"
    done
    # What caught each failing seed: an invariant, or the walk's own check with its kind.
    cat "$runs"/*.log | grep "^Caught by " | sort | uniq -c || true
    YCMD_WALK_REACH_FILES="$(ls "$runs"/*.reach | tr '\n' ' ')" build/walk/bin/test_commands \
        --gtest_filter='StoreWalkLongRun.*' --gtest_brief=1 || failed=1
    exit $failed
    ;;
*)
    echo "usage: $0 test|demo|fuzz|walk [-p workers] [-j jobs] [-u] [seed] [steps] [seeds]" >&2
    exit 2
    ;;
esac
