#!/usr/bin/env bash
# Installs what is missing, builds Crv and starts it from a program folder of
# the user's own (CRV_HOME, default ~/.local/share/crv). The build refreshes the
# program there; the user's settings (System.ini) and catalogue
# (Data/VEKData.db, holding value lists and unit schemes) are copied only when
# missing, so a rebuild never replaces them and tests never see them.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
bin=${BUILD_DIR:-build}/bin
home=${CRV_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/crv}
mkdir -p "$home"
user_files=(System.ini Data/VEKData.db)
(cd "$bin" && find . -type f -o -type l) | sed 's|^\./||' | while read -r f; do
  keep=0
  for u in "${user_files[@]}"; do [ "$f" = "$u" ] && [ -e "$home/$f" ] && keep=1; done
  [ $keep = 1 ] && continue
  mkdir -p "$home/$(dirname "$f")"
  cp -pP "$bin/$f" "$home/$f.new.$$" && mv -f "$home/$f.new.$$" "$home/$f"
done
# A newer built catalogue is not put over the user's; say so once per build.
if ! cmp -s "$bin/Data/VEKData.db" "$home/Data/.VEKData.db.built" 2>/dev/null; then
  [ -e "$home/Data/.VEKData.db.built" ] &&
    echo "run.sh: the built catalogue changed; yours in $home/Data is kept (remove it to take the new one)" >&2
  cp -p "$bin/Data/VEKData.db" "$home/Data/.VEKData.db.built"
fi
exec "$home/Crv" "$@"
