#!/usr/bin/env bash
# Installs the Debian 12 packages Veskarol needs; does nothing when all are present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-webengine-dev qt6-charts-dev qt6-serialport-dev qt6-svg-dev qt6-translations-l10n
  libsqlcipher-dev libssl-dev libcurl4-openssl-dev libxlsxwriter-dev libzip-dev libfreexl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  xvfb xauth openbox fonts-dejavu-core socat openssl ca-certificates
  python3-xlwt
  dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Faltan paquetes (${missing[*]}) y no hay sudo." >&2; exit 1; }
  SUDO=sudo
fi
echo "Instalando: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
