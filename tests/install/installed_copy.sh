#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix, the prefix moved elsewhere, then the
# demo script played headless from there in an unrelated folder, and a window picture taken (under a
# private X server when xvfb-run is there). The installed copy must read its own share/driveschool/,
# so its data is changed first (the starting coins) and the save must show the change.
# Usage: installed_copy.sh BUILD_DIR APP_ID ICON_SIZES...
set -euo pipefail
build="$1"
app_id="$2"
shift 2
work="$(mktemp -d "${TMPDIR:-/tmp}/driveschool-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
# A prefix is not tied to where it was installed: the copy is moved before it runs.
mv "$work/prefix" "$work/moved"
p="$work/moved"

for f in bin/driveschool bin/driveschool-window share/driveschool/assets/catalogue.json \
    share/driveschool/assets/lessons.json "share/applications/$app_id.desktop" \
    "share/metainfo/$app_id.metainfo.xml" share/doc/driveschool/README.md share/doc/driveschool/copyright \
    share/doc/driveschool/changelog.gz; do
    [[ -s "$p/$f" ]] || fail "$f is not installed"
done
models=$(find "$p/share/driveschool/models" -name '*.glb' | wc -l)
sounds=$(find "$p/share/driveschool/sounds" -name '*.wav' | wc -l)
[[ $models -gt 40 ]] || fail "only $models models installed"
[[ $sounds -gt 10 ]] || fail "only $sounds sounds installed"
# The icon in every size the desktop asks for, each a picture of that size.
for s in "$@"; do
    icon="$p/share/icons/hicolor/${s}x${s}/apps/$app_id.png"
    file -b "$icon" | grep -q "^PNG image data, $s x $s, 8-bit/color RGBA" || fail "icon $icon: $(file -b "$icon" 2>&1)"
done
grep -q "^Icon=$app_id\$" "$p/share/applications/$app_id.desktop" || fail "the desktop entry names another icon"
grep -q "^Exec=driveschool\$" "$p/share/applications/$app_id.desktop" || fail "the desktop entry starts another program"
# What software centres read: valid AppStream metadata that launches this desktop entry.
appstreamcli validate --no-net "$p/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    fail "the AppStream metadata: $(cat "$work/appstream.txt")"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$p/share/metainfo/$app_id.metainfo.xml" ||
    fail "the AppStream metadata launches another desktop entry"

sed -i 's/"startingCoins": 500,/"startingCoins": 4321,/' "$p/share/driveschool/assets/frontend.json"
grep -q '"startingCoins": 4321,' "$p/share/driveschool/assets/frontend.json" || fail "frontend.json has no starting coins to change"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
# Nothing points the game at its data but its own place.
unset DRIVESCHOOL_ASSETS DRIVESCHOOL_MODELS DRIVESCHOOL_SOUNDS
"$p/bin/driveschool" --headless --data-dir "$work/data" >"$work/demo.txt" 2>&1 || fail "the demo failed: $(cat "$work/demo.txt")"
grep -q '"scene":"MainMenu"' "$work/demo.txt" || fail "the demo did not reach the main menu: $(cat "$work/demo.txt")"
grep -q '"TotalCash": *4321' "$work/demo.txt" || fail "the save does not hold the installed data's coins: $(cat "$work/demo.txt")"
if grep -E 'error|warning' "$work/demo.txt"; then fail "the demo logged the above"; fi
[[ -z "$(ls -A "$work/elsewhere")" ]] || fail "the game wrote into the folder it ran in: $(ls -A "$work/elsewhere")"

if command -v xvfb-run >/dev/null; then
    rm -rf "$work/data"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$p/bin/driveschool" --data-dir "$work/data" \
        --size 640x360 --screenshot "$work/shot.png" --after 1 >"$work/window.txt" 2>&1 ||
        fail "the window run failed: $(cat "$work/window.txt")"
    grep -q "^screenshot: $work/shot.png (640x360" "$work/window.txt" || fail "no screenshot: $(cat "$work/window.txt")"
    if grep -E 'error|warning' "$work/window.txt"; then fail "the window run logged the above"; fi
    file -b "$work/shot.png" | grep -q "^PNG image data, 640 x 360" || fail "the screenshot is no 640x360 picture"
fi
echo "installed copy ok: $models models, $sounds sounds, $# icon sizes"
