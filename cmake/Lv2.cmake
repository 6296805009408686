# Where the LV2 bundles are built and installed; the plug-ins (lv2/) and their editor (lv2/ui/)
# write into the same bundle folders.
#
#   orvane_lv2_bundle_dir(<out-var> <digit>)  sets <out-var> to the build's bundle folder of
#                                              variant <digit>, ${PROJECT_BINARY_DIR}/lv2/orvane-NAME.lv2
#   orvane_lv2_name(<out-var> <digit>)        sets <out-var> to orvane-NAME (NAME one, two, three)
#
# ORVANE_LV2_DIR is the folder that holds all of them (what LV2_PATH names for the tests);
# `cmake --install` puts each bundle into ORVANE_LV2_INSTALL_DIR (cmake/Install.cmake).

set(ORVANE_LV2_DIR ${PROJECT_BINARY_DIR}/lv2)

function(orvane_lv2_name out digit)
  orvane_variant_word(word ${digit})
  set(${out} orvane-${word} PARENT_SCOPE)
endfunction()

function(orvane_lv2_bundle_dir out digit)
  orvane_lv2_name(name ${digit})
  set(${out} ${ORVANE_LV2_DIR}/${name}.lv2 PARENT_SCOPE)
endfunction()

# orvane_lv2_install_binary(<file> <name>): installs <file>, a copy of a module built once for every
# bundle, into bundle <name>.lv2, stripped as install(TARGETS) strips a library.
function(orvane_lv2_install_binary file name)
  set(destination ${ORVANE_LV2_INSTALL_DIR}/${name}.lv2)
  get_filename_component(file_name ${file} NAME)
  install(FILES ${file} DESTINATION ${destination}
          PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      set(installed \"${destination}/${file_name}\")
      if(NOT IS_ABSOLUTE \"\${installed}\")
        set(installed \"\${CMAKE_INSTALL_PREFIX}/\${installed}\")
      endif()
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${installed}\")
    endif()")
endfunction()
