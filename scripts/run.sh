#!/usr/bin/env bash
# Installs what is missing, builds and starts Veskarol, as a normal user or as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# VESKAROL_SIN_COMPILAR=1 starts the program already built, for a user who
# cannot write the build folder.
if [ -z "${VESKAROL_SIN_COMPILAR:-}" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh"
fi

# Without a screen the program cannot show its window.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Veskarol no puede arrancar: no hay pantalla gráfica (DISPLAY o WAYLAND_DISPLAY sin definir). Ábralo desde el escritorio, o con xvfb-run ./scripts/run.sh." >&2
  exit 1
fi
# The page engine refuses to start as root inside its sandbox.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
  echo "Veskarol se ejecuta como root: se desactiva el aislamiento del motor de páginas (QTWEBENGINE_DISABLE_SANDBOX=1)." >&2
fi
exec "${VESKAROL_BUILD_DIR:-$root/build}/bin/veskarol" "$@"
