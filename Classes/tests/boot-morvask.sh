#!/bin/sh
# Boots the demo headless on a user's installation, as it comes to be: a new one gets its user key,
# its settings and its enciphered save (both owner-only) and goes on to the title scene; the next
# start reads them with code 0 and keeps the key; a damaged save falls back to its backup; damaged
# settings take the key back from the save and keep it; a save nothing opens is kept aside for a new
# installation, and so are a save and a backup that both fail, the settings intact.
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
damaged_first=$(cksum < "$save")
boot
echo "$out" | grep -q "A new installation" && fail "the damaged save made a new installation"
echo "$out" | grep -Eq "The save file was read with code [123]$" || fail "the damaged save was not reported"
echo "$out" | grep -q "Save record read" || fail "the backup was not read"
[ "$(cksum < "$save")" = "$saved" ] || fail "the backup did not take the save's place"
# The newer record may be what a later version reads: the damaged save is kept, not written over.
[ "$(cksum < "$save.lost")" = "$damaged_first" ] || fail "the damaged save was not kept aside before the backup took its place"
rm -f "$save".lost*

# Settings that are no settings lose the hashes, not the save nor the key the servers know the
# device by: the save keeps the key, which comes back, and the save is read as it is.
printf '\001~|~|~|x\377' > "$settings"
boot
echo "$out" | grep -q "The settings were lost: the user key is taken back from the save, the save in place is kept" \
  || fail "damaged settings did not keep the save and its key"
echo "$out" | grep -q "A new installation" && fail "damaged settings made a new installation"
echo "$out" | grep -q "The save file was read with code 0$" || fail "the kept save was not read"
[ "$(cksum < "$save")" = "$saved" ] || fail "the kept save changed"
[ "$(grep -ao 'UserKey|~|[0-9a-f]*' "$settings")" = "$key" ] || fail "the user key did not come back from the save"
[ "$(mode "$settings")" = 600 ] || fail "the new settings are not owner-only"

# No settings and a save nothing here opens: it is kept aside, untouched, for a new installation.
rm -f "$settings" "$save.bak"
printf 'damaged' | dd of="$save" bs=1 seek=5 conv=notrunc 2>/dev/null
unreadable=$(cksum < "$save")
boot
echo "$out" | grep -q "kept aside as $save.lost\( (\|$\)" || fail "the unreadable save was not reported kept aside"
[ "$(cksum < "$save.lost")" = "$unreadable" ] || fail "the unreadable save was not kept as it was"
echo "$out" | grep -q "A new installation: making the user key and the first save" || fail "no new installation after the lost key"
echo "$out" | grep -q "The save file was read with code 0$" || fail "the new save was not read"

# A user folder copied in with the usual modes: the start makes it and everything in it owner-only.
folder=$(dirname "$save")
chmod 755 "$folder" "$folder/Library"
chmod 644 "$save" "$settings" "$folder/Library/Keychain"
boot
for path in "$folder" "$folder/Library"; do [ "$(mode "$path")" = 700 ] || fail "$path stays $(mode "$path")"; done
for path in "$save" "$settings" "$folder/Library/Keychain"; do [ "$(mode "$path")" = 600 ] || fail "$path stays $(mode "$path")"; done

# Both copies damaged, the settings intact: nothing is written over either; both are kept aside as
# they were, and only then does a new game start.
hash=$(grep -ao 'SaveHash|~|-\?[0-9]*' "$settings" | cut -d'|' -f3)
cp -p "$save" "$save.bak"
sed -i "s/BackupHash|~|-\?[0-9]*|~|/BackupHash|~|$hash|~|/" "$settings"
grep -aq "BackupHash|~|$hash|~|" "$settings" || fail "no backup hash record to set"
rm -f "$save".lost*
for copy in "$save" "$save.bak"; do printf 'damaged' | dd of="$copy" bs=1 seek=5 conv=notrunc 2>/dev/null; done
damaged_save=$(cksum < "$save") damaged_backup=$(cksum < "$save.bak")
boot
echo "$out" | grep -q "Neither the save nor its backup can be read: a new game starts" || fail "the lost saves were not reported"
[ "$(cksum < "$save.lost")" = "$damaged_save" ] || fail "the damaged save was not kept aside as it was"
[ "$(cksum < "$save.bak.lost")" = "$damaged_backup" ] || fail "the damaged backup was not kept aside as it was"
echo "$out" | grep -q "A new installation" && fail "intact settings made a new installation"

# A second player on a folder that a first one plays from is refused before the engine starts, with
# its reason and status 3, and the first plays on; once the first is gone, however it went, the
# folder is free again.
first_log=$work/first.log
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" "$program" -v --headless --frames 100000 \
  > "$first_log" 2>&1 &
first=$!
waited=0
until grep -q "^Loaded level 4: .*Title Logo" "$first_log"; do
  waited=$((waited + 1))
  [ $waited -le 1800 ] && kill -0 $first 2>/dev/null || { kill -9 $first 2>/dev/null; fail "the first player did not reach the title"; }
  sleep 0.1
done
held=$(cksum < "$save")
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$home" "$program" -v --headless --frames 2 2>&1)
status=$?
sleep 0.5
kill -0 $first 2>/dev/null || fail "the first player did not outlive the second start"
kill -9 $first
# Its lock goes with it once it has ended, not when the signal is sent.
wait $first 2>/dev/null
echo "$out"
[ $status -eq 3 ] || fail "the second player ended with status $status, not 3"
echo "$out" | grep -qx "morvask: Morvask is already running. Close it first, then start it again." ||
  fail "the second player was not refused with its reason"
echo "$out" | grep "^morvask: " | grep -qF "$home" && fail "the second player showed the machine's folder to the player"
echo "$out" | grep -qx "Another Morvask is playing from the user folder $home/.local/share/Morvask" ||
  fail "the second player's log does not name the folder held"
echo "$out" | grep -q "^Loaded level " && fail "the second player started the game"
[ "$(cksum < "$save")" = "$held" ] || fail "the second player touched the save"
boot
echo "booted a new, a sound, a damaged-save, a damaged-settings, a lost-key and a lost-saves installation, and refused a second player"
