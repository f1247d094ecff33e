# Shared build helpers.

# Adds every direct sub-folder of DIR that has a CMakeLists.txt (sorted, so the order is stable),
# or DIR itself when it has one of its own.
function(wordtank_add_subdirs dir)
  set(full ${CMAKE_SOURCE_DIR}/${dir})
  if(EXISTS ${full}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${full} ${full}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${full}/${child} AND EXISTS ${full}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# The environment every test runs in: headless Qt and SDL, and the program folder pointed at
# a scratch copy so no test writes into the source tree.
set(WORDTANK_TEST_ENV
    QT_QPA_PLATFORM=offscreen
    SDL_AUDIODRIVER=dummy
    WORDTANK_SOURCE_DIR=${CMAKE_SOURCE_DIR}
    WORDTANK_DATA_DIR=${CMAKE_SOURCE_DIR}/data)

# The environment of tests that run the battle as its own process. The battle ends the process
# with exit() while fontconfig's configuration is still loaded, whose patterns the leak check
# sees as leaked; the suppression that names fontconfig's function finds it only on full stacks,
# since fontconfig is built without frame pointers. Unwinding every allocation in full makes
# Qt's own work several times slower under the sanitizers, so only these tests do it.
set(WORDTANK_BATTLE_PROCESS_TEST_ENV
    ${WORDTANK_TEST_ENV}
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0)

# wordtank_add_test(NAME SOURCES ... LIBS ... [QT])
# One test executable registered with ctest. QT gives it a main() that creates a QApplication
# (for widget and event-loop tests); otherwise GoogleTest's own main is used.
function(wordtank_add_test name)
  if(NOT WORDTANK_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    target_link_libraries(${name} PRIVATE wordtank_qt_test_main Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  # Where platform/testing/test_paths.h finds the source tree when the environment names none.
  target_compile_definitions(${name} PRIVATE WORDTANK_BUILT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${WORDTANK_TEST_ENV}" TIMEOUT 600)
endfunction()

# wordtank_add_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark executable (not run by ctest).
function(wordtank_add_benchmark name)
  if(NOT WORDTANK_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# wordtank_add_fuzz(NAME SOURCES ... LIBS ... CORPUS DIR): a libFuzzer target (built only with
# WORDTANK_FUZZ) and the folder of its seed inputs, listed in fuzz_targets.txt for .ci/fuzz.
function(wordtank_add_fuzz name)
  if(NOT WORDTANK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY WORDTANK_FUZZ_TARGETS
               "$<TARGET_FILE:${name}> ${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS}")
endfunction()

# Writes fuzz_targets.txt: one line per fuzz target, its executable and its seed folder.
function(wordtank_write_fuzz_manifest)
  if(NOT WORDTANK_FUZZ)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY WORDTANK_FUZZ_TARGETS)
  list(JOIN targets "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${content}\n")
endfunction()
