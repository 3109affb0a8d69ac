# Sourced by the Windows scripts: a private Wine prefix in the Windows build folder, made once, with
# Wine's own messages off, so every Windows program runs in the same clean, quiet setting.
zw_wine_env() {
  local out=$1
  export WINEPREFIX=$out/wine-prefix
  export WINEDEBUG=${WINEDEBUG:--all}
  # No prompts to install Wine's Mono or Gecko add-ons, which the programs do not use, and no debugger
  # waiting for input when a program crashes: it ends with a failure status instead.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "wine: making the prefix $WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wineserver --wait
  fi
}
