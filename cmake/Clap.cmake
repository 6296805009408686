# Where the CLAP module is built and installed. ORVANE_CLAP_DIR holds orvane.clap alone (what
# CLAP_PATH names for the tests); `cmake --install` puts it into ORVANE_CLAP_INSTALL_DIR: the
# system's folder under the /usr prefix, the user's otherwise, the two folders hosts search.
set(ORVANE_CLAP_DIR ${PROJECT_BINARY_DIR}/clap)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(clap_folder /usr/lib/clap)
else()
  set(clap_folder "$ENV{HOME}/.clap")
endif()
set(ORVANE_CLAP_INSTALL_DIR "${clap_folder}" CACHE PATH "Where cmake --install puts orvane.clap")
