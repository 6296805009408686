# Every per-variant target is built from the same sources; this gives one of them its variant.
foreach(digit IN LISTS ORVANE_VARIANTS)
  if(NOT digit MATCHES "^[123]$")
    message(FATAL_ERROR "ORVANE_VARIANTS holds '${digit}'; each entry must be 1, 2 or 3")
  endif()
endforeach()

function(orvane_use_variant target digit)
  target_compile_definitions(${target} PRIVATE ORVANE_VARIANT=${digit})
  target_link_libraries(${target} PRIVATE orvane_variants)
endfunction()

# Bundle and target names, by digit.
set(ORVANE_VARIANT_NAMES OrvaneOne OrvaneTwo OrvaneThree)
