# Runs the real command, "wordtank_battle -game MyPack --measure ...", in a program folder that
# holds a package folder MyPack, and checks that the battle takes its data from that package.
# Called with -DTOOL=<the command> -DWORK=<a scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/MyPack")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "WORDTANK_HOME=${WORK}" "${TOOL}" -game MyPack --measure 0.2 --still
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 300)
file(REMOVE_RECURSE "${WORK}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wordtank_battle ended with ${rc}\n${out}\n${err}")
endif()
string(FIND "${out}" "game data: MyPack.TXT, sounds from ${WORK}/MyPack/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "-game MyPack as the first argument was not taken:\n${out}")
endif()
