# What every cross build here shares: the libraries, headers and packages
# of the target are those under /usr/<triple> (tirno_triple, set by the
# including file), the programs run at build time the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${tirno_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks at the target's libraries only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${tirno_triple}/pkgconfig:/usr/${tirno_triple}/lib/pkgconfig)
