# Sourced by the Windows scripts: a private Wine prefix in the Windows build folder, made once, with
# Wine's own messages off, so every Windows program runs in the same clean, quiet setting; and one Wine
# server for all of them (zw_wine_stop ends it).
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
  # By default the server quits a few seconds after its last program ends, and a program that starts
  # while it is quitting fails with "connection reset". Keep it up between the programs (and for a
  # minute after the last one, should the caller die before zw_wine_stop).
  wineserver -p60
  # Start Wine's own service processes now, detached from any test's output: started by the first test
  # program, they would hold its output pipe open until the server ends.
  wineboot >/dev/null 2>&1
}

zw_wine_stop() {
  wineserver -k 2>/dev/null || true
}

# The desktop's DPI that Wine's programs started from now on see (96 is 100 % display scaling, 192 is
# 200 %): the LogPixels value winecfg writes. zw_wine_default_dpi goes back to Wine's default, 96.
zw_wine_set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
zw_wine_default_dpi() {
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
}
