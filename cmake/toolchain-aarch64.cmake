# Cross build for 64-bit Arm Linux with Debian's cross compiler and the
# :arm64 multiarch libraries; binaries run under qemu user mode.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VARNEL_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VARNEL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VARNEL_CROSS_TRIPLE}-g++)

# Multiarch puts arm64 libraries under /usr/lib/aarch64-linux-gnu, so the
# root is / and the library architecture selects the arm64 copies.
set(CMAKE_LIBRARY_ARCHITECTURE ${VARNEL_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${VARNEL_CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Only arm64 package dirs, never the native ones under /usr/lib/x86_64-linux-gnu.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# pkg-config must report the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${VARNEL_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Tests and generators run through qemu. The loader and libc must come from
# the multiarch libc6:arm64 that the :arm64 libraries need, hence -L /: the
# older copies of the cross package under /usr/aarch64-linux-gnu, mixed with
# the multiarch libc.so.6, hang the first pthread_create.
find_program(VARNEL_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNEL_QEMU_AARCH64} -L /)

