# The project's own code compiles with these warnings; scripts/test.sh turns
# them into errors so a new one stops the build where it was written.
option(VESKAROL_WERROR "Treat warnings in the project's own code as errors" OFF)

# vesk_warnings(<target>): the project's warning set on <target>.
function(vesk_warnings name)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(VESKAROL_WERROR)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
endfunction()

# vesk_add_library(<name> SOURCES ... [LINKS ...])
#   A static library of one area; headers are found from src/.
function(vesk_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  vesk_warnings(${name})
  if(A_LINKS)
    target_link_libraries(${name} PUBLIC ${A_LINKS})
  endif()
endfunction()

# Each walk links the whole program; with its debug sections a test program
# weighs some 200 MB, so test and benchmark programs drop them unless asked.
option(VESKAROL_TEST_DEBUG_INFO "Keep debug sections in test and benchmark programs" OFF)

# vesk_strip_debug(<target>): links <target> without debug sections unless
#   VESKAROL_TEST_DEBUG_INFO is on (symbols stay, for backtraces and perf).
function(vesk_strip_debug name)
  if(NOT VESKAROL_TEST_DEBUG_INFO)
    target_link_options(${name} PRIVATE -Wl,--strip-debug)
  endif()
endfunction()

# vesk_add_test(<name> SOURCES ... [LINKS ...] [GUI] [WALK] [DESKTOP <cases>])
#   A GoogleTest executable registered with CTest. GUI tests get a QApplication
#   main (tests/support/gui_main.cpp), walks the walk layer and the program's
#   own start (tests/support/Paseo.h), others a QCoreApplication one.
#   Each test carries its folder under tests/ as a label ("core/db",
#   "listings/population"), so `ctest -L` picks a part of the suite.
#   DESKTOP names, as a GoogleTest filter ("Suite.Caso:Suite.Otro*"), the
#   cases that start a desktop (tests/support/Escritorio.h): the machine has
#   one at a time, so CTest starts them in turn under one resource lock and
#   a case's time counts from its own start, not from the wait for its turn.
function(vesk_add_test name)
  cmake_parse_arguments(A "GUI;WALK" "DESKTOP" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_WALK)
    target_link_libraries(${name} PRIVATE vesk_testsupport_paseo)
  elseif(A_GUI)
    target_link_libraries(${name} PRIVATE vesk_testsupport_gui)
  else()
    target_link_libraries(${name} PRIVATE vesk_testsupport)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock)
  vesk_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  vesk_strip_debug(${name})
  file(RELATIVE_PATH carpeta ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT A_WALK AND NOT A_GUI AND carpeta MATCHES "^(core/db|listings|reports)(/|$)")
    # The folders whose code runs worker threads, without the windows:
    # what the ThreadSanitizer build compiles and runs.
    set_property(GLOBAL APPEND PROPERTY VESK_PRUEBAS_HILOS ${name})
  endif()
  # The test mains set the offscreen platform and the share folder themselves,
  # because discovery runs the binaries without any test environment.
  if(A_DESKTOP)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${A_DESKTOP}" PROPERTIES LABELS ${carpeta})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${A_DESKTOP}" TEST_LIST ${name}_ESCRITORIO
                         PROPERTIES LABELS ${carpeta} RESOURCE_LOCK escritorio)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${carpeta})
  endif()
endfunction()
