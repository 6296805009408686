# A loadable module that a host opens by path and asks for one entry point.
#
#   orvane_export_only(<target> SYMBOL <symbol>... NAME <file name> FOLDER <folder>)
#
# Makes the MODULE library <target> into <folder>/<file name>.so exporting the symbols alone: hidden
# visibility, a version script, the static libraries' symbols kept local (two plug-ins in one
# process must not bind to each other's copies), and no undefined symbol left at link time.
function(orvane_export_only target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;FOLDER" "SYMBOL")
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.exports)
  list(JOIN arg_SYMBOL "; " globals)
  file(WRITE ${exports} "{ global: ${globals}; local: *; };\n")
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${arg_NAME}
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${arg_FOLDER}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports})
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports} -Wl,--exclude-libs,ALL)
  # clang leaves the sanitizer runtime out of shared objects: the executable that loads the
  # module provides it.
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (ORVANE_SANITIZE OR ORVANE_SANITIZE_THREAD
                                                      OR ORVANE_FUZZ)))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
