# How a tree whose programs go into the Debian package is configured: Release
# with Debian's flags for the package's architecture (dpkg-buildflags, with
# every hardening and immediate binding), and the install prefix /usr.
# scripts/package configures its own tree so; scripts/cross-test its arm64
# tree with the tests, which thus run on the very programs the package ships.
#
#   package_tree_args ARCH ROOT   # sets the array package_cmake_args
#
# Release adds only -DNDEBUG: the optimisation is dpkg-buildflags' -O2. The
# programs are stripped into the package, so the flags leave out -g, whose
# debug information would only make the build slower.
package_tree_args() {
  local arch=$1 root=$2
  flags() {
    (cd "$root" && DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS=hardening=+all \
      DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$1")
  }
  package_cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG
    -DCMAKE_INSTALL_PREFIX=/usr
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)"
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)")
  case $arch in
    "$(dpkg --print-architecture)") ;;
    arm64) package_cmake_args+=(--toolchain "$root/cmake/aarch64-linux-gnu.cmake") ;;
    *)
      echo "no toolchain known for $arch" >&2
      return 1
      ;;
  esac
}
