# Warnings are kept at zero; scripts/test builds with TARVIK_WERROR=ON so a new one fails the build.
option(TARVIK_WERROR "Treat compiler warnings as errors" OFF)

function(tarvik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wimplicit-fallthrough -Wcast-qual)
  if(TARVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
