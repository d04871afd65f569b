# The libraries' layers and warnings.
#
# denicomdelo_layer(NAME [STRICT] SOURCES ... [LINKS ...]) makes the static
# library denicomdelo_NAME from the folder's sources, linking only the
# libraries named (PUBLIC). A link check beside it (layer_check_NAME) links
# every object of the library with those libraries alone, so a call into a
# library the layer does not name fails the build: includes point one way
# because the links do. STRICT adds the warnings the layer compiles clean with
# (-Wshadow -Wconversion).

option(DENICOMDELO_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra)
if(DENICOMDELO_WERROR)
  add_compile_options(-Werror)
endif()

set(DENICOMDELO_STRICT_WARNINGS -Wshadow -Wconversion)

# Adds the warnings of a layer that compiles clean with them to a target.
function(denicomdelo_strict_warnings target)
  target_compile_options(${target} PRIVATE ${DENICOMDELO_STRICT_WARNINGS})
endfunction()

function(denicomdelo_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "STRICT" "" "SOURCES;LINKS")
  set(target denicomdelo_${name})
  add_library(${target} STATIC ${LAYER_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
  if(LAYER_STRICT)
    denicomdelo_strict_warnings(${target})
  endif()
  add_executable(layer_check_${name} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cpp)
  target_link_libraries(layer_check_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>" ${LAYER_LINKS})
  set_target_properties(layer_check_${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/layer-checks AUTOMOC OFF)
endfunction()
