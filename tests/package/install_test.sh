#!/usr/bin/env bash
# The package as a new player meets it: builds it with scripts/package.sh, installs it with apt
# into a fresh Debian 12 root made by mmdebstrap, starts the installed game there as an
# ordinary user under Xvfb and checks that its window opens and that it makes the player's
# folder; then removes and purges the package and checks that the player's folder is as the
# game left it.
#
#   install_test.sh <source root> <folder for the package>
# Needs root (mmdebstrap makes the fresh root with real mounts) and the machine's apt sources.
set -euo pipefail

root=$1
dist=$2
[ "$(id -u)" -eq 0 ] || { echo "making a fresh root needs root"; exit 77; }
command -v mmdebstrap >/dev/null || { echo "missing mmdebstrap"; exit 77; }
# mmdebstrap mounts /proc, /sys and /dev in the fresh root: a container without the right to
# mount cannot host it.
probe=$(mktemp -d)
if ! mount -t tmpfs none "$probe" 2>/dev/null; then
    rmdir "$probe"
    echo "this machine does not allow mounting, which mmdebstrap needs"
    exit 77
fi
umount "$probe"
rmdir "$probe"

"$root/scripts/package.sh" "$dist" >/dev/null
version=$(sed -n 's/^project(Velbrano VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
deb="$dist/velbrano_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: package.sh wrote no $deb" >&2; exit 1; }

# The machine's own apt sources: the fresh root gets its packages where this machine does.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || { echo "FAIL: no apt sources on this machine" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$deb" "$work/velbrano.deb"

# Run inside the fresh root, as root, once it is made.
cat >"$work/inside.sh" <<'INSIDE'
#!/bin/sh
set -eu
fail() { echo "FAIL: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends /tmp/velbrano.deb xvfb x11-utils >/tmp/apt.log 2>&1 \
    || { tail -n 30 /tmp/apt.log >&2; fail "apt could not install the package"; }
[ -x /usr/games/velbrano ] || fail "no /usr/games/velbrano"
useradd --create-home player
install -d -m 1777 /tmp/.X11-unix

# The installed game, started by name as a player would, with no sound server at all.
runuser -u player -- env -i HOME=/home/player PATH=/usr/local/bin:/usr/bin:/bin:/usr/games sh -c '
    set -u
    Xvfb :7 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
    x=$!
    i=0; until [ -S /tmp/.X11-unix/X7 ] || [ $i -ge 100 ]; do sleep 0.1; i=$((i + 1)); done
    DISPLAY=:7 velbrano 2>/tmp/game.err &
    game=$!
    folder=$HOME/.local/share/Velbrano
    # The window, by the class the game gives it.
    window() { DISPLAY=:7 xwininfo -root -tree 2>/dev/null | grep -q "(\"velbrano\" \"Velbrano\")"; }
    i=0; until window || [ $i -ge 300 ]; do sleep 0.1; i=$((i + 1)); done
    sleep 1
    status=0
    window || { echo "FAIL: the window did not open" >&2; status=1; }
    kill -0 $game 2>/dev/null || { echo "FAIL: the game ended" >&2; status=1; }
    for f in Partite.txt MemoriaVelbrano.txt Suoni/Vittoria1.wav Immagini/1.jpg; do
        [ -f "$folder/$f" ] || { echo "FAIL: no $folder/$f" >&2; status=1; }
    done
    kill $game $x 2>/dev/null
    exit $status
' || { cat /tmp/game.err >&2; fail "the installed game did not run"; }
echo "the installed game ran as player and made /home/player/.local/share/Velbrano" >&2

before=$(cd /home/player/.local/share && find Velbrano -type f -exec md5sum {} + | sort)
untouched() {
    after=$(cd /home/player/.local/share && find Velbrano -type f -exec md5sum {} + | sort)
    [ "$before" = "$after" ] || fail "$1 changed the player's folder"
}
apt-get remove -y -q velbrano >/tmp/apt.log 2>&1 || fail "apt could not remove the package"
[ ! -e /usr/games/velbrano ] && [ ! -e /usr/share/Velbrano ] || fail "the package left files behind"
untouched "removing the package"
# Nothing of the package is left to purge from apt's view (a local file, no conffiles), so
# purging goes to dpkg.
dpkg --purge velbrano >/tmp/dpkg.log 2>&1 || fail "dpkg could not purge the package"
untouched "purging the package"
echo "removed and purged; the player's folder is untouched" >&2
INSIDE
chmod +x "$work/inside.sh"

started=$SECONDS
mmdebstrap --variant=apt --quiet --format=directory bookworm "$work/fresh" "${sources[@]}" \
    --customize-hook="copy-in $work/velbrano.deb $work/inside.sh /tmp" \
    --customize-hook='chroot "$1" /tmp/inside.sh' </dev/null
echo "fresh root, install, run and removal: $((SECONDS - started)) s"
echo PASS
