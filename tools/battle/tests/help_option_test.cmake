# Runs "wordtank_battle --help" and commands with a wrong option where no display can be opened
# (the X11 platform with no DISPLAY): --help prints every option and ends with status 0, a wrong
# option prints what was wrong and the usage and ends with status 2, and neither starts the
# battle's window.
# Called with -DTOOL=<the command>.
set(no_display "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

foreach(help --help -h)
  execute_process(COMMAND ${no_display} "${TOOL}" ${help}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wordtank_battle ${help} ended with ${rc}\n${out}\n${err}")
  endif()
  foreach(option --mode --level --book --unit-size --unit --measure --still -game --help)
    string(FIND "${out}" "  ${option}" at)
    if(at EQUAL -1)
      string(FIND "${out}" ", ${option}" at)
    endif()
    if(at EQUAL -1)
      message(FATAL_ERROR "wordtank_battle ${help} does not list ${option}:\n${out}")
    endif()
  endforeach()
endforeach()

foreach(wrong "--bogus" "--mode" "--level;x" "--measure;soon" "-game" "stray")
  execute_process(COMMAND ${no_display} "${TOOL}" ${wrong}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "wordtank_battle ${wrong} ended with ${rc}, not 2\n${out}\n${err}")
  endif()
  string(FIND "${err}" "Usage: wordtank_battle" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "wordtank_battle ${wrong} printed no usage:\n${err}")
  endif()
endforeach()
