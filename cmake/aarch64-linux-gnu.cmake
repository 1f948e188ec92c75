# Cross-compiling for arm64 on an x86-64 Debian machine (scripts/build-arm64.sh): Debian's cross
# compiler, and the arm64 libraries installed beside the machine's own (multiarch, under /usr).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# pkg-config reads the arm64 libraries' files, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# The framework's CMake helpers are the build machine's: juceaide, which the build runs to write the
# plug-ins' headers, runs here natively. (The package is not installed for arm64, whose juceaide
# could not run here.)
file(GLOB NIMBO_HOST_JUCE_DIR "/usr/lib/x86_64-linux-gnu/cmake/JUCE-*")
set(JUCE_DIR "${NIMBO_HOST_JUCE_DIR}" CACHE PATH "The build machine's JUCE CMake package")

# Programs built for arm64 that the build runs itself (the framework's LV2 helper, which loads the
# built plug-in to write its bundle's description) run under qemu-user, started explicitly.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/emulate-arm64.sh")
