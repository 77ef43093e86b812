# Cross build for 64-bit ARM Linux on a Debian build machine: the cross
# compiler of crossbuild-essential-arm64, the arm64 libraries installed
# beside the machine's own through multiarch, and the tests run under
# qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Answers for the target's libraries only, never the build machine's.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for the target")

# The emulator takes the interpreter and libraries from the multiarch root
# (-L /), where the arm64 libraries the build linked lie; with the cross
# compiler's own loader every program that starts a thread hangs.
find_program(TANDOREL_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TANDOREL_QEMU_AARCH64} -L /)
