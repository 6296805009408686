# Writes orvane's manual page from its own help: help2man makes the page from `orvane --help` and
# `--version`, and a section of every command's help, nested commands included, is added to it.
# The page is compressed as Debian keeps manual pages.
#   cmake -DORVANE=<program> -DHELP2MAN=<help2man> -DOUTPUT=<orvane.1.gz> -P WriteManual.cmake

# The command names a help text lists under "SUBCOMMANDS:", in its order.
function(orvane_commands_of help out)
  set(names)
  set(listing OFF)
  string(REPLACE "\n" ";" lines "${help}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[A-Za-z]")
      string(TOUPPER "${line}" heading)
      set(listing OFF)
      if(heading STREQUAL "SUBCOMMANDS:")
        set(listing ON)
      endif()
    elseif(listing AND line MATCHES "^  ([a-z][a-z-]*)")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Plain text as a roff block kept as it is: backslashes escaped, and no line read as a request.
function(orvane_roff_block text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

function(orvane_help words out)
  execute_process(COMMAND ${ORVANE} ${words} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    string(REPLACE ";" " " shown "${words}")
    message(FATAL_ERROR "orvane ${shown} --help failed: ${failed}")
  endif()
  string(STRIP "${help}" help)
  set(${out} "${help}" PARENT_SCOPE)
endfunction()

# A section for each command under `words`, then for the commands under it.
function(orvane_command_sections words out)
  orvane_help("${words}" help)
  orvane_commands_of("${help}" commands)
  set(text)
  foreach(command IN LISTS commands)
    set(path ${words} ${command})
    string(REPLACE ";" " " title "orvane ${path}")
    orvane_help("${path}" sub)
    orvane_roff_block("${sub}" block)
    string(APPEND text ".SS \"${title}\"\n${block}")
    orvane_command_sections("${path}" nested)
    string(APPEND text "${nested}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

orvane_command_sections("" sections)
if(sections STREQUAL "")
  message(FATAL_ERROR "orvane --help lists no commands")
endif()
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(include ${folder}/orvane.h2m)
set(page ${folder}/orvane.1)
file(WRITE ${include} "[COMMANDS]\n${sections}")
execute_process(
  COMMAND ${HELP2MAN} --no-info --section 1 --name "renders audio through the Orvane plug-ins"
          --include ${include} --output ${page} ${ORVANE}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed: ${failed}")
endif()
execute_process(COMMAND gzip -9 -n -c ${page} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed: ${failed}")
endif()
