# `cpack -G DEB` (in the build folder) packages everything `cmake --install` installs, under /usr:
# bin/orvane, lib/orvane/liborvane_*.so, lib/lv2/, lib/audio-components/, lib/clap/, the manual
# page and share/doc/orvane/. dpkg-shlibdeps names the Debian packages of the libraries it all
# links (cmake/PackageDepends.cmake); every binary is stripped, as Debian ships them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR Velmor)
set(CPACK_PACKAGE_CONTACT "Velmor <plugins@velmor.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Console channel-strip plug-ins OrvaneOne, OrvaneTwo and OrvaneThree")
# Debian wraps nothing: the lines are kept under 80 characters here.
set(CPACK_PACKAGE_DESCRIPTION
    "Three console channel-strip effects: low cut, drive, equaliser, one-knob
compressor, output trim and VU meter. Each comes as an LV2 plug-in (stereo and
mono, with its editor), as a CLAP plug-in (stereo and mono, with its editor)
and as a component bundle, with the orvane command that renders audio through
them, plots, validates and pictures them, and keeps their presets.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake)
include(CPack)
