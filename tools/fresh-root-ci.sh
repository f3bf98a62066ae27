#!/usr/bin/env bash
# Runs .ci/run from a clean clone of a repository in a fresh Debian 12 root, as CI would on a new
# machine, and times it:
#   tools/fresh-root-ci.sh <repository> [--with-qt-cache | --qt-first]
# --with-qt-cache copies in the Qt for Windows already built on this machine, as a CI machine
# that has run once keeps it; --qt-first builds it in the new root first, timed on its own.
# Needs root (mmdebstrap mounts in the new root).
set -euo pipefail
repo=$(cd "$1" && pwd)
mode=${2:-}
source "$repo/scripts/windows-env.sh"
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    case $f in *velbrano-deb-src*) continue ;; esac # the new root must make its own
    [ -f "$f" ] && sources+=("$f")
done
work=$(mktemp -d /var/tmp/fresh-root.XXXXXX)
git clone -q "$repo" "$work/main"
mkdir -p "$work/qt-cache"
[ "$mode" = --with-qt-cache ] && cp -a "$VELBRANO_QT_WINDOWS" "$work/qt-cache/"
cat >"$work/inside.sh" <<INSIDE
#!/bin/bash
cd /work/main
if [ "$mode" = --qt-first ]; then
    q=\$(date +%s)
    bash scripts/build-qt-windows.sh >/var/log/qt-build.log 2>&1 || { tail -n 30 /var/log/qt-build.log; exit 1; }
    echo "qt-build: \$(( \$(date +%s) - q )) s"
fi
s=\$(date +%s)
bash .ci/run
r=\$?
echo "ci-run: status \$r in \$(( \$(date +%s) - s )) s"
exit \$r
INSIDE
log="$work/ci.log"
echo "fresh root in $work/root, log $log"
mmdebstrap --variant=apt --include=git,ca-certificates bookworm "$work/root" "${sources[@]}" \
    --customize-hook="mkdir -p \"\$1/work\" \"\$1/root/.cache/velbrano\" && cp -a $work/main \"\$1/work/\" && cp -a $work/qt-cache/. \"\$1/root/.cache/velbrano/\" && cp $work/inside.sh \"\$1/inside.sh\"" \
    --customize-hook='chroot "$1" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin CI=true bash /inside.sh' \
    >"$log" 2>&1 || { tail -n 40 "$log"; echo "FAILED; log $log"; exit 1; }
grep -E 'qt-build:|ci-run:' "$log"
