# x86-64 Windows with mingw-w64, POSIX threads (Debian:
# g++-mingw-w64-x86-64-posix); linked statically, so that the programs need
# no DLL beyond the system's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tirno_triple x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${tirno_triple}-g++-posix)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
