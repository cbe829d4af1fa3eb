# Installs the Debian packages that building and testing Tarvik need, when any is missing.
# Sourced by scripts/test and scripts/run-demo.
TARVIK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libhidapi-dev libudev-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth trayer xdotool
)

tarvik_install_deps() {
  local missing=()
  local package
  for package in "${TARVIK_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# Configures and builds into $1 (default build/) with warnings as errors: every target, or
# only the targets named after the folder.
tarvik_build() {
  local build_dir=${1:-build}
  shift || true
  cmake -S "$TARVIK_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVIK_WERROR=ON
  local targets=()
  local target
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
}
