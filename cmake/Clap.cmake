# Where the CLAP module is built and installed. ORVANE_CLAP_DIR holds orvane.clap alone (what
# CLAP_PATH names for the tests); `cmake --install` puts it into ORVANE_CLAP_INSTALL_DIR.
set(ORVANE_CLAP_DIR ${PROJECT_BINARY_DIR}/clap)
set(ORVANE_CLAP_INSTALL_DIR "$ENV{HOME}/.clap" CACHE PATH "Where cmake --install puts orvane.clap")
