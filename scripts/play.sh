#!/usr/bin/env bash
# Builds Velbrano and starts it: ./scripts/play.sh
# Installs only what building and playing need, the first time through sudo unless run as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
velbrano_install_missing

build="$root/build"
log="$build/build.log"
mkdir -p "$build"
echo "Compilo Velbrano (la prima volta ci vuole qualche minuto)..."
if ! (cd "$root" && cmake --preset play && cmake --build --preset play) >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "La compilazione non è riuscita; il resoconto completo è in $log" >&2
    exit 1
fi

# The player's own folder, where the game keeps what it learns (as the game itself finds it).
if [[ "${XDG_DATA_HOME:-}" == /* ]]; then
    folder="$XDG_DATA_HOME/Velbrano"
else
    folder="$HOME/.local/share/Velbrano"
fi

"$build/bin/velbrano" &
game=$!
# The folder is there once the game has started (it is made on the first run).
for _ in $(seq 100); do
    [ -f "$folder/Partite.txt" ] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    echo "Velbrano è in gioco. Ciò che impara è salvato in $folder"
fi
wait "$game"
