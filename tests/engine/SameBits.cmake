# Runs the engine fingerprint built without (PLAIN) and with (FMA) fused multiply-add
# instructions and fails unless both print the same digests. On a processor without the
# instructions, where the second program cannot run, it says so and the test is skipped.
file(READ /proc/cpuinfo cpu)
if(NOT cpu MATCHES "[ \t]fma[ \t\n]")
  message("This processor has no fused multiply-add instructions.")
  return()
endif()
foreach(flavour IN ITEMS PLAIN FMA)
  execute_process(COMMAND ${${flavour}} OUTPUT_VARIABLE out_${flavour} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${${flavour}} failed: ${result}")
  endif()
endforeach()
message("${out_PLAIN}")
if(NOT out_PLAIN STREQUAL out_FMA)
  message(FATAL_ERROR "With fused multiply-adds the engine gives other bits:\n${out_FMA}")
endif()
