# Warnings for our own targets only; third-party headers come in as system includes.
# KELTO_WERROR turns every warning into an error; the test script sets it so no warning lands.
option(KELTO_WERROR "Treat compiler warnings in our own targets as errors" OFF)

function(kelto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wconversion -Wsign-conversion)
  if(KELTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
