#!/bin/sh
# Boots the demo headless on a user's installation, as it comes to be: a new one gets its user key,
# its settings and its enciphered save (both owner-only) and goes on to the title scene; the next
# start reads them with code 0 and keeps the key; a damaged save falls back to its backup; damaged
# settings start a new installation.
# Usage: boot-morvask.sh <morvask> <work folder>
set -u
program=$1 work=$2
home=$work/home
rm -rf "$work" && mkdir -p "$home" || exit 1
fail() { echo "FAILED: $1"; exit 1; }
boot() {
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" "$program" -v --headless --frames 2 2>&1)
  status=$?
  echo "$out"
  [ $status -eq 0 ] || fail "exit status $status"
  echo "$out" | grep -q "^Loaded level 4: .*Title Logo" || fail "the title scene did not load"
}
mode() { stat -c %a "$1"; }

boot
echo "$out" | grep -q "A new installation: making the user key and the first save" || fail "no new installation"
echo "$out" | grep -q "The save file was read with code 0$" || fail "the first save was not read back"
save=$(find "$home" -name PlayerSave.dat) settings=$(find "$home" -name GameSettings.kv)
[ -n "$save" ] && [ -n "$settings" ] || fail "no save or settings under $home"
[ "$(mode "$save")" = 600 ] && [ "$(mode "$settings")" = 600 ] || fail "the save or the settings are not owner-only"
key=$(grep -ao 'UserKey|~|[0-9a-f]*' "$settings")
echo "$key" | grep -Eq '^UserKey\|~\|[0-9a-f]{32}$' || fail "no user key in the settings"
saved=$(cksum < "$save")

boot
echo "$out" | grep -q "A new installation" && fail "a second start made a new installation"
echo "$out" | grep -q "The save file was read with code 0$" || fail "the second start did not read with code 0"
[ "$(grep -ao 'UserKey|~|[0-9a-f]*' "$settings")" = "$key" ] || fail "the user key changed"
[ "$(cksum < "$save")" = "$saved" ] || fail "the save changed"

# The state a second save leaves: the first save as the backup, its hash recorded as the backup's.
hash=$(grep -ao 'SaveHash|~|-\?[0-9]*' "$settings" | cut -d'|' -f3)
[ -n "$hash" ] || fail "no save hash in the settings"
cp -p "$save" "$save.bak"
sed -i "s/BackupHash|~|-\?[0-9]*|~|/BackupHash|~|$hash|~|/" "$settings"
grep -aq "BackupHash|~|$hash|~|" "$settings" || fail "no backup hash record to set"
printf 'damaged' | dd of="$save" bs=1 seek=5 conv=notrunc 2>/dev/null
boot
echo "$out" | grep -q "A new installation" && fail "the damaged save made a new installation"
echo "$out" | grep -Eq "The save file was read with code [123]$" || fail "the damaged save was not reported"
echo "$out" | grep -q "Save record read" || fail "the backup was not read"
[ "$(cksum < "$save")" = "$saved" ] || fail "the backup did not take the save's place"

# Settings that are no settings lose the key: the start makes a new installation and goes on.
printf '\001~|~|~|x\377' > "$settings"
boot
echo "$out" | grep -q "A new installation: making the user key and the first save" || fail "damaged settings made no new installation"
[ "$(mode "$settings")" = 600 ] || fail "the new settings are not owner-only"
echo "booted a new, a sound, a damaged-save and a damaged-settings installation"
