# Shared by the scripts: installs the Debian packages the build and the checks need.
# Sourced, not run.

corvane_packages=(
    cmake ninja-build g++ pkg-config ccache
    nlohmann-json3-dev libsqlite3-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-sensors-dev libgl-dev
    fonts-dejavu-core
    scdoc desktop-file-utils appstream shared-mime-info lintian dpkg-dev file
    ca-certificates
    graphviz
    libpq-dev postgresql
    # The tests of the cloud service's web viewer look at its pages in a headless browser.
    chromium
)

# What scripts/check-format and scripts/lint need beyond the build.
corvane_lint_packages=(clang-format-14 clang-tidy-14)

corvane_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages named, or those of the build when none are.
corvane_install_packages() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${corvane_packages[@]}")
    local missing=()
    local pkg
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    corvane_sudo apt-get update -q
    corvane_sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

corvane_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
