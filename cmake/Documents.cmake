# What a package documents itself with, installed with everything else: orvane's manual page,
# written at build time from its own help (cmake/WriteManual.cmake), and the copyright file and
# changelog in the machine-readable forms Debian reads (packaging/).
find_program(HELP2MAN help2man REQUIRED)
set(ORVANE_MANUAL ${PROJECT_BINARY_DIR}/manual/orvane.1.gz)
add_custom_command(OUTPUT ${ORVANE_MANUAL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/manual
  COMMAND ${CMAKE_COMMAND} -E env ${ORVANE_SANITIZER_ENV}
          ${CMAKE_COMMAND} -DORVANE=$<TARGET_FILE:orvane> -DHELP2MAN=${HELP2MAN}
          -DOUTPUT=${ORVANE_MANUAL} -P ${PROJECT_SOURCE_DIR}/cmake/WriteManual.cmake
  DEPENDS orvane ${PROJECT_SOURCE_DIR}/cmake/WriteManual.cmake
  COMMENT "Writing orvane's manual page from its help"
  VERBATIM)

# The changelog's newest entry must be this version's.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^orvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${newest}', not version ${PROJECT_VERSION}")
endif()
set(ORVANE_CHANGELOG ${PROJECT_BINARY_DIR}/manual/changelog.gz)
add_custom_command(OUTPUT ${ORVANE_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/manual
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${ORVANE_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(orvane_documents ALL DEPENDS ${ORVANE_MANUAL} ${ORVANE_CHANGELOG})

install(FILES ${ORVANE_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# A version without a Debian revision (as ours) is a native package's, whose changelog is changelog.gz.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${ORVANE_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/orvane)
