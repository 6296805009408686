# Run by cpack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS): dpkg-shlibdeps
# names the Debian packages of the libraries the package's binaries link, for its Depends field,
# and the packages of the panel's faces (CPACK_ORVANE_FACE_PACKAGES) follow them.
# CPack's own call to dpkg-shlibdeps is left off because with it CPack also writes maintainer
# scripts that run ldconfig for any library under /usr/lib; ours are private (/usr/lib/orvane,
# found through RUNPATH) and the plug-in modules are loaded by path, so none needs ldconfig.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE files LIST_DIRECTORIES false ${stage}/*)
set(binaries)
foreach(file IN LISTS files)
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    list(APPEND binaries ${file})
  endif()
endforeach()
if(NOT binaries)
  message(FATAL_ERROR "No binary in ${stage}")
endif()
# dpkg-shlibdeps wants a source package's control file where it runs, and the package's root
# marked by a DEBIAN folder to follow $ORIGIN from.
set(scratch ${stage}/../orvane-shlibdeps)
file(MAKE_DIRECTORY ${scratch}/debian ${stage}/DEBIAN)
file(WRITE ${scratch}/debian/control "")
execute_process(
  COMMAND dpkg-shlibdeps -l${stage}/usr/lib/orvane --ignore-missing-info -O ${binaries}
  WORKING_DIRECTORY ${scratch}
  OUTPUT_VARIABLE found
  ERROR_VARIABLE said
  RESULT_VARIABLE failed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${scratch} ${stage}/DEBIAN)
# It warns of our own libraries, which no package provides; only a failure is worth showing.
if(failed OR NOT found MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps: ${failed} ${found} ${said}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1} ${CPACK_ORVANE_FACE_PACKAGES})
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
