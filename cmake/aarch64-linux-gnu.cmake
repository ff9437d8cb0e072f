# Cross build for 64-bit Arm Linux with Debian's cross g++ (g++-aarch64-linux-gnu), its programs
# run under qemu's user mode (qemu-user): scripts/build_arm64.sh builds the digest-only program
# with it. The room's services link OpenSSL and the game ICU, whose arm64 packages are unpacked into a sysroot
# (QUORVIA_ARM64_SYSROOT) rather than installed, which would upgrade the host's own packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

# A compiler given on the command line (the negative control's wrapper) stays in force.
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
endif()

set(QUORVIA_ARM64_SYSROOT "" CACHE PATH "The folder the arm64 OpenSSL and ICU packages are unpacked into")
if(NOT QUORVIA_ARM64_SYSROOT)
  message(FATAL_ERROR "QUORVIA_ARM64_SYSROOT names no folder (scripts/build_arm64.sh makes one)")
endif()
# The compiler checks run as projects of their own: they need the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVIA_ARM64_SYSROOT)
set(arm64_libs ${QUORVIA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu)

# GCC notes on every function passing a pair of floats that GCC 10.1 changed how such pairs are
# passed; all the code is built by one compiler, so the note says nothing here. OpenSSL's
# configuration.h lies in the sysroot's architecture folder, which the cross g++ does not search.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi -isystem ${QUORVIA_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu")
# libssl.so.3 needs libcrypto.so.3, which the linker finds only in the sysroot.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm64_libs}")

# Programs the build itself runs (the screen binding generator) run under qemu, which finds the
# target's loader and libraries below -L; no binfmt registration is assumed.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=${arm64_libs})

# OpenSSL from the sysroot, also through pkg-config, which would otherwise hand FindOpenSSL the
# host's libraries; the C and C++ libraries from the cross toolchain's root; the header-only
# packages (nlohmann-json, CLI11) from the host's, which is why "/" is a root too; programs from
# the host.
set(OPENSSL_ROOT_DIR ${QUORVIA_ARM64_SYSROOT}/usr)
set(ENV{PKG_CONFIG_LIBDIR} ${arm64_libs}/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${QUORVIA_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${QUORVIA_ARM64_SYSROOT} /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
