#!/usr/bin/env bash
# Makes the Debian package from the build's install rules and checks it as
# installed: unpacked into a scratch root, its desktop entry and metadata
# validated, and the unpacked program started offscreen, as a new user with
# a scratch home, on a new farm, whose "Crear Granja" must offer the user's
# documents folder. Prints the package's path.
#
#   scripts/package.sh        the build in build/ (VESKAROL_BUILD_DIR), built first
#
# With VESKAROL_SCREENSHOT_DIR set, the started program's window is kept
# there as paquete-arranque.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESKAROL_BUILD_DIR:-$root/build}
[ $# -eq 0 ] || { echo "Uso: scripts/package.sh" >&2; exit 2; }

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
salida="$build/paquete"
rm -f "$salida"/veskarol_*.deb
(cd "$build" && cpack -G DEB -B "$salida" >/dev/null)
deb=$(ls "$salida"/veskarol_*.deb)
echo "Paquete: $deb ($(du -h "$deb" | cut -f1))"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
dpkg-deb -x "$deb" "$raiz/arbol"
arbol="$raiz/arbol"

# What the desktop reads: the entry, the metadata, and the program and the
# icon the entry names.
desktop-file-validate "$arbol/usr/share/applications/veskarol.desktop"
appstreamcli validate --no-net "$arbol"/usr/share/metainfo/*.metainfo.xml >/dev/null
programa=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$arbol/usr/share/applications/veskarol.desktop")
icono=$(sed -n 's/^Icon=//p' "$arbol/usr/share/applications/veskarol.desktop")
[ -x "$arbol/usr/bin/$programa" ] || { echo "El paquete no trae el programa $programa" >&2; exit 1; }
for lado in 16 32 48 64 128 256; do
    [ -s "$arbol/usr/share/icons/hicolor/${lado}x${lado}/apps/$icono.png" ] ||
        { echo "El paquete no trae el icono $icono de ${lado}x${lado}" >&2; exit 1; }
done

# The unpacked program, with nothing of the build or of this shell's
# environment to lean on: a new user's home, no program folder yet.
casa="$raiz/casa"
# The documents folder a Spanish desktop makes for a new user.
mkdir -p "$casa/Documentos" "$casa/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/Documentos"' >"$casa/.config/user-dirs.dirs"
entorno=(env -i PATH=/usr/bin:/bin HOME="$casa" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)
[ "$(id -u)" -ne 0 ] || entorno+=(QTWEBENGINE_DISABLE_SANDBOX=1)
imagen=()
if [ -n "${VESKAROL_SCREENSHOT_DIR:-}" ]; then
    mkdir -p "$VESKAROL_SCREENSHOT_DIR"
    imagen=("$VESKAROL_SCREENSHOT_DIR/paquete-arranque.png")
fi
if ! "${entorno[@]}" timeout 300 "$arbol/usr/bin/$programa" --prueba-arranque "$casa/Granja nueva.fin" "${imagen[@]}" \
        >"$raiz/arranque.txt" 2>&1; then
    cat "$raiz/arranque.txt" >&2
    echo "El programa desempaquetado no arrancó." >&2
    exit 1
fi
grep '^Arranque correcto' "$raiz/arranque.txt"
# "Crear Granja" offers the user's documents folder, not the hidden program folder.
grep -qxF "Diálogo «Crear Granja» en $casa/Documentos" "$raiz/arranque.txt" || {
    grep '^Diálogo' "$raiz/arranque.txt" >&2
    echo "«Crear Granja» no ofreció la carpeta de documentos $casa/Documentos." >&2
    exit 1
}
[ -s "$casa/.local/share/veskarol/pFinca.bkp" ] ||
    { echo "La carpeta del programa del usuario no se llenó desde el paquete." >&2; exit 1; }
echo "Paquete comprobado: $deb"
