# One library in two linkages, compiled once (position-independent):
#
#   orvane_shared_and_static(<name> SHARED|STATIC SOURCES <file>...
#                            [PUBLIC <dep>...] [PRIVATE <dep>...] [LIBRARIES <orvane lib>...])
#
# <name> is what the orvane command and the component bundles link, one copy per process (SHARED)
# or per bundle (STATIC); <name>_static is always STATIC, for the bundles of real plug-in formats
# (LV2, CLAP, VST 3), which carry all their own code and link nothing outside the system.
# LIBRARIES names other libraries made by this function: <name> links them as they are,
# <name>_static their _static forms. PUBLIC and PRIVATE take anything else, the same for both. Set compile options on
# <name>_objects, which both are made from.
function(orvane_shared_and_static name type)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;PUBLIC;PRIVATE;LIBRARIES")
  set(objects ${name}_objects)
  add_library(${objects} OBJECT ${arg_SOURCES})
  set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  set(static_libraries)
  set(object_libraries)
  foreach(library IN LISTS arg_LIBRARIES)
    list(APPEND static_libraries ${library}_static)
    list(APPEND object_libraries ${library}_objects)
  endforeach()
  target_link_libraries(${objects} PUBLIC ${arg_PUBLIC} ${object_libraries} PRIVATE ${arg_PRIVATE})

  add_library(${name} ${type})
  target_link_libraries(${name} PUBLIC ${objects} ${arg_LIBRARIES})
  add_library(${name}_static STATIC)
  target_link_libraries(${name}_static PUBLIC ${objects} ${static_libraries})
endfunction()
