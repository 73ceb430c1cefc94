# bombclear_warnings(target): the project's warning set, applied to every target we own.
function(bombclear_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
                                           -Wcast-align -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(BOMBCLEAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
