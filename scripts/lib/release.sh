# Sourced by the scripts that differ between the Debian releases Rotalux is
# built and tested on. Everything is read from os-release, never assumed.
#
#   release_of [ROOT]      # sets release_version (12) and release_codename
#                          # (bookworm) from ROOT/etc/os-release (default /)
#   other_release [ROOT]   # sets other_version and other_codename: the
#                          # supported release that is not ROOT's (12 <-> 13)
#   mirror_of ARCHIVE [APT_DIR]
#                          # prints the URL of the archive (debian,
#                          # debian-security) that the apt sources in APT_DIR
#                          # (default /etc/apt) name, in either of apt's
#                          # formats; nothing when they name none
#   root_cache CODENAME ARCH
#                          # prints the folder where the roots of that release
#                          # and architecture keep their downloaded packages
#                          # between runs (made if missing)
# shellcheck shell=bash disable=SC2034 # the variables are the results

# The releases whose packages are built and checked, by version.
supported_codenames=([12]=bookworm [13]=trixie)

release_of() {
  local file=${1:-}/etc/os-release
  [ -r "$file" ] || file=${1:-}/usr/lib/os-release
  release_version=$(. "$file" && echo "${VERSION_ID:-}")
  release_codename=$(. "$file" && echo "${VERSION_CODENAME:-}")
  [ -n "$release_codename" ] || {
    echo "no VERSION_CODENAME in $file" >&2
    return 1
  }
}

other_release() {
  release_of "${1:-}" || return 1
  case $release_version in
    12) other_version=13 ;;
    13) other_version=12 ;;
    *)
      echo "Debian $release_version ($release_codename) is not a release whose twin is known" >&2
      return 1
      ;;
  esac
  other_codename=${supported_codenames[other_version]}
}

mirror_of() {
  local dir=${2:-/etc/apt}
  cat "$dir"/sources.list.d/*.sources 2>/dev/null | sed -n "s|^URIs: *\(http[^ ]*/$1\)/*$|\1|p"
  cat "$dir"/sources.list "$dir"/sources.list.d/*.list 2>/dev/null |
    sed -n "s|^deb  *\(\[[^]]*\] *\)\?\(http[^ ]*/$1\)/* .*|\2|p"
  true # either kind of file may be missing
}

# Only packages as the mirror signed them are kept: apt and debootstrap check
# each against the release's signed lists before using it.
root_cache() {
  local dir=${XDG_CACHE_HOME:-$HOME/.cache}/rotalux/roots/$1-$2
  mkdir -p "$dir"
  echo "$dir"
}
