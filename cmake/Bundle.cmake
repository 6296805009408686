# Component bundles: <Name>.component/Contents/{Info.plist, <machine>-linux/<Name>.so, Resources/}.
#
#   orvane_add_bundle(<target> NAME <Name> FACTORY <symbol>
#                     {INFO_PLIST <template> | INFO_PLIST_GENERATOR <program target>}
#                     [RESOURCES <file>...] [INSTALL])
#
# <target> is a MODULE library holding the unit's sources. The bundle's .so exports only the
# factory symbol, links the kit statically and the platform's shared libraries with an RPATH that
# finds them in the build tree and where they are installed. The Info.plist template is filled by
# configure_file(@ONLY) with BUNDLE_NAME, BUNDLE_EXECUTABLE, FACTORY_FUNCTION and
# PROJECT_VERSION, plus any variable the caller has set. A generator program is run by the build
# with the Info.plist's path as its argument instead. INSTALL puts the bundle in
# ORVANE_COMPONENT_INSTALL_DIR.

set(ORVANE_MACHINE ${CMAKE_SYSTEM_PROCESSOR})
set(ORVANE_COMPONENT_INSTALL_DIR "$ENV{HOME}/.audio-components"
    CACHE PATH "Where cmake --install puts the component bundles")

function(orvane_add_bundle target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "INSTALL" "NAME;FACTORY;INFO_PLIST;INFO_PLIST_GENERATOR"
                        "RESOURCES")
  if(NOT arg_INFO_PLIST AND NOT arg_INFO_PLIST_GENERATOR)
    message(FATAL_ERROR "orvane_add_bundle(${target}) needs INFO_PLIST or INFO_PLIST_GENERATOR")
  endif()
  foreach(required NAME FACTORY)
    if(NOT arg_${required})
      message(FATAL_ERROR "orvane_add_bundle(${target}) needs ${required}")
    endif()
  endforeach()

  set(BUNDLE_NAME ${arg_NAME})
  set(BUNDLE_EXECUTABLE ${arg_NAME})
  set(FACTORY_FUNCTION ${arg_FACTORY})
  set(contents ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.component/Contents)
  set(machine ${ORVANE_MACHINE}-linux)

  if(arg_INFO_PLIST_GENERATOR)
    add_custom_command(OUTPUT ${contents}/Info.plist
      COMMAND ${arg_INFO_PLIST_GENERATOR} ${contents}/Info.plist
      DEPENDS ${arg_INFO_PLIST_GENERATOR}
      COMMENT "Writing ${arg_NAME}.component/Contents/Info.plist"
      VERBATIM)
    target_sources(${target} PRIVATE ${contents}/Info.plist)
  else()
    configure_file(${arg_INFO_PLIST} ${contents}/Info.plist @ONLY)
  endif()
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.exports)
  file(WRITE ${exports} "{ global: ${arg_FACTORY}; local: *; };\n")

  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${arg_NAME}
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${contents}/${machine}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${exports}
    INSTALL_RPATH "${CMAKE_INSTALL_FULL_LIBDIR}")
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports} -Wl,--no-undefined
                      -Wl,--exclude-libs,ALL)
  target_link_libraries(${target} PRIVATE orvane_kit)

  if(arg_RESOURCES)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${contents}/Resources
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${arg_RESOURCES} ${contents}/Resources/
      VERBATIM)
  endif()

  if(arg_INSTALL)
    set(destination ${ORVANE_COMPONENT_INSTALL_DIR}/${arg_NAME}.component/Contents)
    install(TARGETS ${target} LIBRARY DESTINATION ${destination}/${machine})
    install(FILES ${contents}/Info.plist DESTINATION ${destination})
    if(arg_RESOURCES)
      install(FILES ${arg_RESOURCES} DESTINATION ${destination}/Resources)
    endif()
  endif()
endfunction()
