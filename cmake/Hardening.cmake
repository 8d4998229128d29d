# SPDX-License-Identifier: MIT
# Debian's hardening flags (`dpkg-buildflags` with hardening=+all) for every
# target of the project, so that the packaged program and the tests run the
# same hardened code:
#   -D_FORTIFY_SOURCE=2       checked string and memory functions; needs
#                             optimisation, so only in optimised builds
#   -fstack-protector-strong  stack canaries
#   -Wl,-z,relro,-z,now       read-only relocations, bound at load time
#   PIE                       position-independent executables
# The sanitizer and fuzz builds leave them out: ASan replaces the C library's
# functions that FORTIFY checks, and the two get in each other's way.

set(quadrivel_hardening_default ON)
if(QUADRIVEL_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(quadrivel_hardening_default OFF)
endif()
option(QUADRIVEL_HARDENING "Build with Debian's hardening flags" ${quadrivel_hardening_default})

if(QUADRIVEL_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(FATAL_ERROR "The linker cannot make position-independent executables:\n${pie_output}")
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  # A compiler that defines a level of its own gets ours instead of a
  # redefinition warning, which -Werror would turn into an error.
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro,-z,now)
endif()
