# `cpack -G DEB` (in the build folder) packages everything `cmake --install` installs, under /usr:
# bin/orvane, lib/orvane/liborvane_*.so, lib/lv2/, lib/audio-components/, lib/clap/, lib/vst3/,
# the manual page and share/doc/orvane/. dpkg-shlibdeps names the Debian packages of the libraries it all
# links (cmake/PackageDepends.cmake); every binary is stripped, as Debian ships them.
# It depends on the packages of the faces the panel is drawn in (cmake/Faces.cmake), not merely
# recommends them: the panel's lettering is measured for those faces, and in a fallback face the
# maker's name runs under its screws.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR ${ORVANE_VENDOR})
set(CPACK_PACKAGE_CONTACT "${ORVANE_VENDOR} <plugins@${ORVANE_DOMAIN}>")
list(JOIN ORVANE_VARIANT_NAMES ", " names)
string(REGEX REPLACE ", ([^,]*)$" " and \\1" names "${names}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION} plug-ins ${names}")
# Debian wraps nothing, so the paragraph is wrapped here, under 80 characters a line.
set(paragraph "${ORVANE_LONG_DESCRIPTION}, with a VU meter, in three variants. Each comes as an \
LV2 plug-in (stereo and mono, with its editor), as a CLAP plug-in (stereo and mono, with its \
editor), as a VST 3 plug-in (with its editor) and as a component bundle, with the orvane command that renders audio through them, \
plots, validates and pictures them, and keeps their presets.")
set(CPACK_PACKAGE_DESCRIPTION "")
set(line "")
string(REPLACE " " ";" words "${paragraph}")
foreach(word IN LISTS words)
  string(LENGTH "${line} ${word}" length)
  if(line STREQUAL "")
    set(line "${word}")
  elseif(length LESS 80)
    string(APPEND line " ${word}")
  else()
    string(APPEND CPACK_PACKAGE_DESCRIPTION "${line}\n")
    set(line "${word}")
  endif()
endforeach()
string(APPEND CPACK_PACKAGE_DESCRIPTION "${line}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake)
set(CPACK_ORVANE_FACE_PACKAGES ${ORVANE_FACE_PACKAGES})
include(CPack)
