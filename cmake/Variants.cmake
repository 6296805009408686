# The variants, in the order of their digits: variant <digit> is the <digit>th name. Every
# variant's bundle and target is named from this list, and ORVANE_ALL_VARIANTS holds their digits.
set(ORVANE_VARIANT_NAMES OrvaneOne OrvaneTwo OrvaneThree)

set(ORVANE_ALL_VARIANTS)
set(described)
foreach(name IN LISTS ORVANE_VARIANT_NAMES)
  list(LENGTH ORVANE_ALL_VARIANTS index)
  math(EXPR digit "${index} + 1")
  list(APPEND ORVANE_ALL_VARIANTS ${digit})
  list(APPEND described "${digit} ${name}")
endforeach()
list(JOIN described ", " described)
set(ORVANE_VARIANTS ${ORVANE_ALL_VARIANTS} CACHE STRING "Variants to build: ${described}")
foreach(digit IN LISTS ORVANE_VARIANTS)
  if(NOT digit IN_LIST ORVANE_ALL_VARIANTS)
    message(FATAL_ERROR "ORVANE_VARIANTS holds '${digit}'; each entry must be one of: ${described}")
  endif()
endforeach()
unset(described)
# Whether this build makes every variant, as the tests that play all of them need.
set(ORVANE_EVERY_VARIANT ON)
foreach(digit IN LISTS ORVANE_ALL_VARIANTS)
  if(NOT digit IN_LIST ORVANE_VARIANTS)
    set(ORVANE_EVERY_VARIANT OFF)
  endif()
endforeach()
unset(index)
unset(digit)
unset(name)

# orvane_variant_name(<out-var> <digit>): the variant's name, e.g. OrvaneThree.
function(orvane_variant_name out digit)
  math(EXPR index "${digit} - 1")
  list(GET ORVANE_VARIANT_NAMES ${index} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# orvane_variant_word(<out-var> <digit>): the word that tells the variant apart, in lower case,
# e.g. three.
function(orvane_variant_word out digit)
  orvane_variant_name(name ${digit})
  string(REGEX REPLACE "^${PROJECT_NAME}" "" word ${name})
  string(TOLOWER ${word} word)
  set(${out} ${word} PARENT_SCOPE)
endfunction()

# Every per-variant target is built from the same sources; this gives one of them its variant.
function(orvane_use_variant target digit)
  target_compile_definitions(${target} PRIVATE ORVANE_VARIANT=${digit})
  target_link_libraries(${target} PRIVATE orvane_variants)
endfunction()
