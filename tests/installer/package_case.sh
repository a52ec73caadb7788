#!/usr/bin/env bash
# One case of the add-in's Windows Installer package under Wine, in a fresh prefix of its own that is
# removed afterwards. The test program that plays Outlook checks each installation and removal.
# usage: package_case.sh CASE WINE PROGRAM PACKAGE VERSION OLDER_PACKAGE OLDER_VERSION REBUILT_PACKAGE
#                        SCREENSHOTS
#   CASE: install (silent install, the add-in at work, silent removal), refused (Outlook of the other
#   bitness), upgrade (an older package, then this one, this one again, and a rebuild of this version
#   with another product code), reinstall (install, remove, install in a row), on32bitwindows (the x64
#   package on 32-bit Windows), pages (the pages of an installation by double-click, their pictures in
#   SCREENSHOTS)
set -euo pipefail

case=$1 wine=$2 program=$3 package=$4 version=$5 older=$6 older_version=$7 rebuilt=$8 screenshots=$9
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d "${TMPDIR:-/tmp}/solvane-package.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[[ -x $wineserver ]] || wineserver=/usr/lib/wine/wineserver
cleanup() {
  timeout 60 "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "package_case $case: $*" >&2
  exit 1
}

# The package names the bitness; its Outlook keys and the other bitness follow.
if [[ $(basename "$package") == *x64.msi ]]; then
  bitness=x64 view=64 other=x86 other_view=32
else
  bitness=x86 view=32 other=x64 other_view=64
fi
# The packages' bitness in words: x86 is 32-bit.
if [[ $bitness == x64 ]]; then
  bits=64 other_bits=32
else
  bits=32 other_bits=64
fi

windows_path() { echo "Z:$(realpath "$1" | tr / '\\')"; }

# msiexec's exit code; Wine hands on its low byte only (1603, a fatal error, arrives as 67).
msiexec() {
  local status=0
  timeout 300 "$wine" msiexec "$@" || status=$?
  echo "$status"
}

install() {
  local log=$work/$2.log status
  status=$(msiexec /i "$(windows_path "$1")" /qn /l*v "$(windows_path "$work")\\$2.log")
  # Without a log msiexec never ran: on a loaded machine Wine has once failed to start it in a prefix
  # just made. That is no answer of the package's, so the installation is tried once more.
  if ((status != 0)) && [[ ! -e $log ]]; then
    echo "package_case $case: msiexec ended with $status before it wrote its log; trying once more" >&2
    timeout 300 "$wineserver" -w
    status=$(msiexec /i "$(windows_path "$1")" /qn /l*v "$(windows_path "$work")\\$2.log")
  fi
  ((status == 0)) || fail "installing $1 ended with $status; its log: $(tail -n 30 "$log" 2>/dev/null)"
}

uninstall() {
  local status
  status=$(msiexec /x "$(windows_path "$package")" /qn)
  ((status == 0)) || fail "removing the package ended with $status"
}

# Office's record of Outlook's bitness: the Bitness value of Office 16's Outlook key in that view.
set_outlook() {
  "$wine" reg add 'HKLM\Software\Microsoft\Office\16.0\Outlook' /v Bitness /d "$1" /reg:"$2" /f >/dev/null
}

# The test program on its own display (the add-in's first connection shows its notice).
expect_installed() {
  "$here/../win32/with_display.sh" "$work/shots" "$wine" "$program" --installed "$1" ||
    fail "the installation of version $1 is not as it should be"
}

expect_removed() {
  timeout 300 "$wine" "$program" --removed || fail "the removal left something behind"
}

expect_in_log() {
  grep -aqF "$2" "$work/$1.log" || fail "the log $1 does not say \"$2\""
}

# A 32-bit Windows is a prefix of the 32-bit loader.
if [[ $case == on32bitwindows ]]; then
  export WINEARCH=win32
  wine=$(command -v wine || echo /usr/lib/wine/wine)
fi
timeout 300 "$wine" wineboot --init >/dev/null 2>&1
timeout 300 "$wineserver" -w

case $case in
  install)
    set_outlook "$bitness" "$view"
    install "$package" install
    expect_installed "$version"
    uninstall
    expect_removed
    find "$WINEPREFIX/drive_c/users" -path '*/Tessaly Software/Office Outlook/Solvane/options.dat' | grep -q . ||
      fail "the user's data folder went with the package"
    ;;
  refused)
    set_outlook "$other" "$other_view"
    status=$(msiexec /i "$(windows_path "$package")" /qn /l*v "$(windows_path "$work")\\refused.log")
    ((status == 1603 % 256)) || fail "an install beside $other Outlook ended with $status, not 1603"
    expect_in_log refused "The Outlook on this computer is $other_bits-bit, and this package is for $bits-bit Outlook."
    expect_removed
    # Outlook 2007 records no bitness: it is 32-bit.
    if [[ $bitness == x64 ]]; then
      "$wine" reg delete 'HKLM\Software\Microsoft\Office\16.0\Outlook' /reg:32 /f >/dev/null
      "$wine" reg add 'HKLM\Software\Microsoft\Office\12.0\Outlook\InstallRoot' /v Path \
        /d 'C:\Program Files\Microsoft Office\Office12' /reg:32 /f >/dev/null
      status=$(msiexec /i "$(windows_path "$package")" /qn /l*v "$(windows_path "$work")\\outlook2007.log")
      ((status == 1603 % 256)) || fail "an install beside Outlook 2007 ended with $status, not 1603"
      expect_in_log outlook2007 "The Outlook on this computer is 32-bit"
      expect_removed
    fi
    ;;
  on32bitwindows)
    status=$(msiexec /i "$(windows_path "$package")" /qn)
    ((status == 1633 % 256)) || fail "the x64 package on 32-bit Windows ended with $status, not 1633"
    ;;
  upgrade)
    install "$older" older
    expect_in_log older "Outlook was not found"
    expect_installed "$older_version"
    install "$package" newer
    expect_installed "$version"
    install "$package" again
    expect_installed "$version"
    install "$rebuilt" rebuilt
    expect_installed "$version"
    ;;
  reinstall)
    install "$package" first
    expect_installed "$version"
    uninstall
    expect_removed
    install "$package" second
    expect_installed "$version"
    ;;
  pages)
    "$here/../win32/with_display.sh" "$screenshots" "$wine" "$program" --pages "$(windows_path "$package")" ||
      fail "the pages did not lead through the installation"
    expect_installed "$version"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "package_case $case: passed"
