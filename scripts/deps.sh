# Debian packages, by purpose. Sourced by scripts/run and scripts/test.
# shellcheck shell=bash
ORVANE_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  libplist-dev libglib2.0-dev libxkbcommon-dev xkb-data
  libwayland-dev libwayland-bin
  help2man
)
# What the tray application needs at run time: the QML modules it loads,
# SVG for its symbols, the X11 platform plugin, the layout and language
# names it reads, and the fonts for Chinese, Japanese and Korean. The .deb's
# Depends and Recommends (fonts-*) are read from this list.
ORVANE_RUNTIME_PACKAGES=(
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window
  libqt6svg6 qt6-qpa-plugins xkb-data iso-codes fonts-noto-cjk
)
ORVANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev googletest
)
# Building the .deb (scripts/package) and checking it as Debian and the
# desktops would.
ORVANE_PACKAGING_PACKAGES=(
  dpkg-dev lintian desktop-file-utils appstream dex
)
# Only for the release (benchmarks) and fuzz presets; scripts/test needs none.
ORVANE_TOOL_PACKAGES=(
  libbenchmark-dev clang libclang-rt-dev
)
# Real input-method daemons for the IBus and Fcitx5 end-to-end tests, each
# started by the tests on a private session bus.
ORVANE_FRAMEWORK_TEST_PACKAGES=(
  dbus-daemon
  ibus ibus-libpinyin ibus-hangul ibus-anthy
  fcitx5 fcitx5-chinese-addons fcitx5-hangul
)
# The X11 and XKB backends: headers to build, data they read at run time.
ORVANE_X11_PACKAGES=(
  libxcb1-dev libxcb-xkb-dev libxcb-res0-dev
  xkb-data iso-codes
)
# A private X desktop for scripts/run and the end-to-end tests.
ORVANE_DESKTOP_PACKAGES=(
  xvfb openbox x11-xkb-utils x11-utils
)
# The tray application end to end: tray hosts of both protocols, the
# settings portal for the colour scheme, the accessibility bus and its
# Python bindings, clicks, pictures of windows, and a real text editor
# that the onboarding's test switch opens.
ORVANE_TRAY_TEST_PACKAGES=(
  trayer haskell-gtk-sni-tray-utils
  xdg-desktop-portal xdg-desktop-portal-gtk gsettings-desktop-schemas
  dconf-service dconf-gsettings-backend libglib2.0-bin
  at-spi2-core python3-pyatspi xdotool imagemagick
  geany
)
# Headless Wayland compositors for the end-to-end tests and benchmarks on
# sway and KDE Plasma (each run as an unprivileged user through setpriv),
# with XWayland, and Qt's Wayland platform for the test windows.
ORVANE_WAYLAND_PACKAGES=(
  sway xwayland kwin-wayland qt6-wayland util-linux dbus-daemon
)
# Debian 13's kwin-wayland no longer depends on KWin's plugins; without
# them /WindowsRunner, which activates windows, does not exist.
ORVANE_WAYLAND_PACKAGES+=(kwin-common)
# GNOME: the Shell headless for the end-to-end tests and the benchmark, and
# gjs for the extension's own tests.
ORVANE_GNOME_PACKAGES=(
  gnome-shell mutter gjs gsettings-desktop-schemas dbus-daemon
)
# What the Debian 13 root (scripts/debian13) needs beyond the lists above:
# a root made without recommends has no software renderer for the
# compositors and no font, and no git to name the build after its commit.
ORVANE_DEBIAN13_PACKAGES=(
  libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core python3 procps git
)
# Peers measured by bench/x11-switch-latency; kbdd needs a session bus.
ORVANE_BENCH_PACKAGES=(
  kbdd dbus-daemon
)

# Installs what is missing: as root with apt-get, otherwise prints the exact
# command and stops.
orvane_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Orvane needs these Debian packages. Install them as root:" >&2
    echo "  apt-get update && $cmd" >&2
    exit 1
  fi
  echo "==> installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "${ORVANE_APT_UPDATED:-}" ]; then
    apt-get update -qq
    export ORVANE_APT_UPDATED=1
  fi
  # shellcheck disable=SC2086
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
