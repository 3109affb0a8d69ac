#!/bin/sh
# The installed `zarrowind` command: runs the game in the player's own folder, because the game keeps its
# state file (scores and settings) as ./.korvexstate in whatever folder it runs in. The folder is
# $XDG_DATA_HOME/zarrowind, by default ~/.local/share/zarrowind, created when missing. The game itself sits
# in ../lib/zarrowind/ from this script's real location, so any install prefix works.
unset CDPATH

# Without an absolute XDG_DATA_HOME the XDG rule is to use ~/.local/share.
case ${XDG_DATA_HOME-} in
    /*) data_home=$XDG_DATA_HOME ;;
    *)
        if [ -z "${HOME-}" ]; then
            echo "zarrowind: HOME is not set, so there is no folder for the scores" >&2
            exit 1
        fi
        data_home=$HOME/.local/share
        ;;
esac
state_dir=$data_home/zarrowind

# Found before leaving the current folder, since $0 may be relative to it; started through a symbolic
# link, the game is still found beside the linked-to script.
self=$(readlink -f -- "$0" 2>/dev/null) || self=$0
game_dir=$(cd -P -- "$(dirname -- "$self")/../lib/zarrowind" 2>/dev/null && pwd) || game_dir=
game=$game_dir/zarrowind
if [ -z "$game_dir" ] || [ ! -x "$game" ]; then
    echo "zarrowind: the game is missing beside $self (expected ../lib/zarrowind/zarrowind)" >&2
    exit 1
fi

mkdir -p -- "$state_dir" || exit 1
cd -P -- "$state_dir" || exit 1
exec "$game" "$@"
