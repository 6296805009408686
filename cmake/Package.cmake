# `cpack -G DEB` (in the build folder) packages everything `cmake --install` installs, under /usr:
# bin/orvane, lib/liborvane_*.so, lib/lv2/ and lib/audio-components/. dpkg-shlibdeps names the
# Debian packages of the libraries it all links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR Velmor)
set(CPACK_PACKAGE_CONTACT "Velmor <plugins@velmor.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Console channel-strip plug-ins OrvaneOne, OrvaneTwo and OrvaneThree")
set(CPACK_PACKAGE_DESCRIPTION
    "Three console channel-strip effects (low cut, drive, equaliser, one-knob compressor, output \
trim, VU meter) as LV2 plug-ins with their editor and as component bundles, with the orvane \
command that renders, plots, validates and edits them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
