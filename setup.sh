#!/usr/bin/env bash
# Sets up a Debian 12 machine for the project, builds it and starts it or tests it.
#   ./setup.sh run [args]   install what is missing, build, start the application
#   ./setup.sh test         install what is missing, build with sanitizers, run every test and
#                           a short run of every fuzz target
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake pkg-config git
  qt6-base-dev libqt6network6 libgl-dev qt6-translations-l10n
  libsdl2-mixer-dev
  libespeak-ng-dev espeak-ng-data espeak-ng
  libzip-dev zip libpng-dev libjpeg62-turbo-dev libgif-dev zlib1g-dev
  fonts-wqy-microhei fonts-arphic-ukai fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick sox openbox xdotool
  clang libclang-rt-dev clang-format
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 4)

case "${1:-run}" in
  run)
    shift || true
    install_packages
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWORDTANK_TESTS=OFF -DWORDTANK_BENCHMARKS=OFF >/dev/null
    cmake --build build -j "$jobs"
    exec build/app/wordtank "$@"
    ;;
  test)
    install_packages
    .ci/check-layers
    .ci/check-fakes
    .ci/check-format
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DWORDTANK_SANITIZE=ON -DWORDTANK_WERROR=ON >/dev/null
    cmake --build build-test -j "$jobs"
    export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
    # Full stacks for every allocation: the leak suppressions name functions inside libraries
    # built without frame pointers, which the fast unwinder cannot walk through.
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    (cd build-test && ctest --output-on-failure -j "$jobs")
    .ci/fuzz
    ;;
  *)
    echo "usage: $0 run [args] | test" >&2
    exit 2
    ;;
esac
