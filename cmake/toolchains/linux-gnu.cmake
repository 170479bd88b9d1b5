# Linux with Debian's cross g++ for tirno_triple, set by the including
# file; the programs built run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${tirno_triple}-g++)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
