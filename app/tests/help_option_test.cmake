# Runs "PROGRAM --help" and "PROGRAM -h" where no display can be opened (the X11 platform with no
# DISPLAY): each prints the program's usage and ends with status 0 without opening a window.
# Called with -DPROGRAM=<the executable> -DNAME=<its name>.
set(no_display "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

foreach(help --help -h)
  execute_process(COMMAND ${no_display} "${PROGRAM}" ${help}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NAME} ${help} ended with ${rc}\n${out}\n${err}")
  endif()
  string(FIND "${out}" "Usage: ${NAME}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${NAME} ${help} printed no usage:\n${out}\n${err}")
  endif()
  string(FIND "${out}" "-h, --help" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${NAME} ${help} does not list --help:\n${out}")
  endif()
endforeach()
