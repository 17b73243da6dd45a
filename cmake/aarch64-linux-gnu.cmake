# Cross-builds Rotalux for 64-bit ARM Linux (a Raspberry Pi on Debian 12 or 13
# arm64) on an amd64 Debian machine of the same release, with the arm64
# libraries through multiarch (scripts/install-deps arm64):
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
# Programs built for arm64 run here under qemu's user-mode emulator, which CTest
# puts before every test command of a built program, so no binfmt registration
# is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# Libraries and headers are the multiarch ones under /usr; programs run during
# the build (moc, rcc, uic, scdoc, python3) are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(QT_HOST_PATH /usr)

# The arm64 pkg-config (pkgconf:arm64) reads the arm64 .pc files (hidapi,
# libudev); the host's would find the amd64 libraries, and the links fail.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
