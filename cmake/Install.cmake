# Where `cmake --install` puts things. Everything is relative to the prefix, so that one build
# installs for a user or for the system, and CPack can package it:
#
#   <prefix>/bin/orvane                 finds the platform libraries at $ORIGIN/../lib/orvane
#   <prefix>/lib/orvane/liborvane_*.so  the programs' and bundles' own libraries, in a private
#                                       folder: no other package links them, so they need no
#                                       soname versions and no ldconfig
#   <prefix>/share/man/man1/orvane.1.gz, <prefix>/share/doc/orvane/{copyright,changelog.gz}
#   LV2, component bundles, orvane.clap, orvane.vst3 under a prefix in the user's home (the
#                                       default, ~/.local): ~/.lv2, ~/.audio-components, ~/.clap
#                                       and ~/.vst3, where hosts look for a user's plug-ins;
#                                       under any other prefix (/usr, /usr/local, a package's):
#                                       <prefix>/lib/lv2, <prefix>/lib/audio-components,
#                                       <prefix>/lib/clap and <prefix>/lib/vst3
#
# The plug-ins' folders are worked out when installing, from the prefix given then:
# ORVANE_LV2_INSTALL_DIR, ORVANE_COMPONENT_INSTALL_DIR, ORVANE_CLAP_INSTALL_DIR and
# ORVANE_VST3_INSTALL_DIR are destinations for install() that the install script expands.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()
# Debian's multiarch folder is for libraries other packages link; ours are the programs' own.
set(CMAKE_INSTALL_LIBDIR lib CACHE PATH "Object code libraries (lib)")
include(GNUInstallDirs)
set(ORVANE_LIBRARY_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/orvane)

install(CODE [[
  set(ORVANE_HOME "$ENV{HOME}")
  cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE orvane_prefix)
  cmake_path(IS_PREFIX ORVANE_HOME "${orvane_prefix}" NORMALIZE orvane_user_install)
  if(orvane_user_install AND NOT ORVANE_HOME STREQUAL "")
    file(RELATIVE_PATH ORVANE_LV2_DESTINATION "${orvane_prefix}" "${ORVANE_HOME}/.lv2")
    file(RELATIVE_PATH ORVANE_COMPONENT_DESTINATION "${orvane_prefix}"
         "${ORVANE_HOME}/.audio-components")
    file(RELATIVE_PATH ORVANE_CLAP_DESTINATION "${orvane_prefix}" "${ORVANE_HOME}/.clap")
    file(RELATIVE_PATH ORVANE_VST3_DESTINATION "${orvane_prefix}" "${ORVANE_HOME}/.vst3")
  else()
    set(ORVANE_LV2_DESTINATION lib/lv2)
    set(ORVANE_COMPONENT_DESTINATION lib/audio-components)
    set(ORVANE_CLAP_DESTINATION lib/clap)
    set(ORVANE_VST3_DESTINATION lib/vst3)
  endif()
  message(STATUS "LV2 bundles: ${orvane_prefix}/${ORVANE_LV2_DESTINATION}")
  message(STATUS "Component bundles: ${orvane_prefix}/${ORVANE_COMPONENT_DESTINATION}")
  message(STATUS "CLAP module: ${orvane_prefix}/${ORVANE_CLAP_DESTINATION}")
  message(STATUS "VST 3 module: ${orvane_prefix}/${ORVANE_VST3_DESTINATION}")
]])
set(ORVANE_LV2_INSTALL_DIR [[${ORVANE_LV2_DESTINATION}]])
set(ORVANE_COMPONENT_INSTALL_DIR [[${ORVANE_COMPONENT_DESTINATION}]])
set(ORVANE_CLAP_INSTALL_DIR [[${ORVANE_CLAP_DESTINATION}]])
set(ORVANE_VST3_INSTALL_DIR [[${ORVANE_VST3_DESTINATION}]])
