# Sourced by ./run and ./test: installs the Debian packages the build needs when any is
# missing, then configures and builds into build/.
# TUMBALO_TEST_PACKAGES=1 adds what the test suite needs.

tumbalo_packages=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libvorbis-dev libcurl4-openssl-dev libdumb1-dev
    libjpeg-dev libtiff-dev libgl-dev libx11-dev libcairo2-dev libfreetype-dev fonts-dejavu-core
    xdg-utils
)
if [ "${TUMBALO_TEST_PACKAGES:-0}" = 1 ]; then
    tumbalo_packages+=(
        libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool xautomation
        x11-utils x11-xserver-utils openbox wmctrl
        clang-14 libclang-rt-14-dev clang-tidy-14 python3
    )
fi

tumbalo_missing=()
for p in "${tumbalo_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        tumbalo_missing+=("$p")
done
if [ ${#tumbalo_missing[@]} -gt 0 ]; then
    echo "Installing: ${tumbalo_missing[*]}"
    tumbalo_sudo=()
    [ "$(id -u)" -ne 0 ] && tumbalo_sudo=(sudo)
    "${tumbalo_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${tumbalo_sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${tumbalo_missing[@]}" </dev/null
fi

cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
