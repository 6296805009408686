# Where the CLAP module is built. ORVANE_CLAP_DIR holds orvane.clap alone (what CLAP_PATH names
# for the tests); `cmake --install` puts it into ORVANE_CLAP_INSTALL_DIR (cmake/Install.cmake).
set(ORVANE_CLAP_DIR ${PROJECT_BINARY_DIR}/clap)
