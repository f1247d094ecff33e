# Runs "wordtank_relay --help" and commands with a wrong option: --help prints every option and
# ends with status 0 without listening, a wrong option prints what was wrong and the usage and
# ends with status 2.
# Called with -DTOOL=<the command>.
foreach(help --help -h)
  execute_process(COMMAND "${TOOL}" ${help}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wordtank_relay ${help} ended with ${rc}\n${out}\n${err}")
  endif()
  foreach(option PORT --listen --max-clients --max-unnamed --help)
    string(FIND "${out}" "  ${option}" at)
    if(at EQUAL -1)
      string(FIND "${out}" ", ${option}" at)
    endif()
    if(at EQUAL -1)
      message(FATAL_ERROR "wordtank_relay ${help} does not list ${option}:\n${out}")
    endif()
  endforeach()
  string(FIND "${out}" "listening" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "wordtank_relay ${help} started the relay:\n${out}")
  endif()
endforeach()

foreach(wrong "--bogus" "--listen" "--listen;nowhere" "--max-clients;11" "--max-unnamed;0" "port" "4000;4001")
  execute_process(COMMAND "${TOOL}" ${wrong}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "wordtank_relay ${wrong} ended with ${rc}, not 2\n${out}\n${err}")
  endif()
  string(FIND "${err}" "Usage: wordtank_relay" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "wordtank_relay ${wrong} printed no usage:\n${err}")
  endif()
endforeach()
