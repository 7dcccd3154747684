# Build conventions shared by every folder.
#
#   qm_library(<name> [DEPS qm_x ...] [PRIVATE_DEPS qm_x ...] [LIBS external ...]
#              [PRIVATE_LIBS external ...] [SOURCES extra ...])
#       A static library from the .cpp/.h files of the calling folder (not its subfolders).
#       <name> is the target, by convention qm_<folder path with _>, e.g. qm_platform_base.
#       DEPS are our own libraries this one includes and calls, LIBS the outside ones
#       (Qt6::Core, ...); both are linked PUBLIC, so that whoever links this library can compile
#       its headers. PRIVATE_DEPS and PRIVATE_LIBS are those only its .cpp files use.
#       A file includes only what its library names here; tools/check-layers holds the rules.
#   qm_test(<name> DEPS qm_x ... [LIBS ...] [SOURCES ...])
#       One GoogleTest program from the .cpp files of the calling folder, run by CTest. A test
#       that needs the Qt application object adds ${QM_QT_TEST_MAIN} to its SOURCES; the
#       helpers of tests/support are on every test's include path.
#   qm_bench(<name> DEPS ... SOURCES ...)      Google Benchmark program, built but not run. The
#       helpers of bench/support are on every benchmark's include path; a page benchmark adds
#       ${QM_BENCH_PAGE} (their harness and the library's mixed page) to its SOURCES.
#   qm_fuzz(<name> DEPS ... SOURCES ...)       libFuzzer target with -DQM_FUZZ=ON; in any other
#       build with tests, a program that hands every seed of fuzz/seeds/<name>/ to the target
#       once, run by CTest as <name>_seeds, so that a seed that crashes fails there too.
#   qm_executable(<name> DEPS ... SOURCES ...) A program.
#
# Every library carries src/ as its include folder, so "platform/base/CString.h" is reached
# through the libraries a target links; nothing else puts src/ on an include path.
#
# Executables link their libraries, and everything those reach through DEPS, as whole
# archives: classes register themselves by name from static initialisers, and a class that is
# only ever created by name from a file must not be dropped by the linker. They name our
# libraries only in DEPS: a library that came first on the link line as a plain archive, and
# then again inside the whole-archive group, would be loaded twice (duplicate symbols).

# The Qt application object of a test program that needs one (tests/support/QtTestApp.h): add
# it to the program's SOURCES.
set(QM_QT_TEST_MAIN ${CMAKE_SOURCE_DIR}/tests/support/QtTestApp.cpp)
# The page benchmarks' harness (bench/support/PageBench.h) with the page they measure against.
set(QM_BENCH_PAGE ${CMAKE_SOURCE_DIR}/bench/support/PageBench.cpp ${CMAKE_SOURCE_DIR}/bench/support/PageBench.h
    ${CMAKE_SOURCE_DIR}/bench/support/KorvanePage.cpp ${CMAKE_SOURCE_DIR}/bench/support/KorvanePage.h)
set_property(GLOBAL PROPERTY QM_EXECUTABLES "")
set_property(GLOBAL PROPERTY QM_ALL_LIBRARIES "")

function(qm_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;LIBS;PRIVATE_LIBS;SOURCES" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c"
                                   "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  if(NOT _src AND NOT A_SOURCES)
    return()  # a folder that has no sources yet
  endif()
  add_library(${name} STATIC ${_src} ${A_SOURCES})
  if(QM_FUZZ)
    # A fuzz build compiles only what its targets reach.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  # Our own libraries are linked once the whole tree is configured (_qm_link), when every
  # folder has declared its library, whatever the order of the folders.
  set_target_properties(${name} PROPERTIES QM_DEPS "${A_DEPS}" QM_PRIVATE_DEPS "${A_PRIVATE_DEPS}")
  set_property(GLOBAL APPEND PROPERTY QM_ALL_LIBRARIES ${name})
endfunction()

function(_qm_register_exe name deps)
  set_target_properties(${name} PROPERTIES QM_DEPS "${deps}")
  set_property(GLOBAL APPEND PROPERTY QM_EXECUTABLES ${name})
endfunction()

function(qm_executable name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  _qm_register_exe(${name} "${A_DEPS}")
endfunction()

function(qm_test name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS;SOURCES" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
                                   "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_executable(${name} ${_src} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             QM_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  _qm_register_exe(${name} "${A_DEPS}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QUILLMARK_ANSWER=default;QM_SOURCE_DIR=${CMAKE_SOURCE_DIR};QM_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

function(qm_bench name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS;SOURCES" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
  _qm_register_exe(${name} "${A_DEPS}")
endfunction()

function(qm_fuzz name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS;SOURCES" ${ARGN})
  if(QM_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY QM_FUZZ_TARGETS ${name})
  elseif(QM_TESTS)
    add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/SeedReplay.cpp)
    add_test(NAME ${name}_seeds COMMAND ${name} ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name}_seeds PROPERTIES TIMEOUT 300
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLMARK_ANSWER=default")
  else()
    return()
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  _qm_register_exe(${name} "${A_DEPS}")
endfunction()

find_package(Threads REQUIRED)

# Runs once the whole tree is configured, when every library's DEPS are known.
function(_qm_existing out)
  set(_found "")
  foreach(_d IN LISTS ARGN)
    if(TARGET ${_d})
      list(APPEND _found ${_d})
    else()
      message(WARNING "library ${_d} does not exist (yet)")
    endif()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()

function(_qm_link)
  get_property(_libs GLOBAL PROPERTY QM_ALL_LIBRARIES)
  foreach(lib IN LISTS _libs)
    get_target_property(_pub ${lib} QM_DEPS)
    get_target_property(_priv ${lib} QM_PRIVATE_DEPS)
    _qm_existing(_pub ${_pub})
    _qm_existing(_priv ${_priv})
    target_link_libraries(${lib} PUBLIC ${_pub} PRIVATE ${_priv})
  endforeach()

  get_property(_exes GLOBAL PROPERTY QM_EXECUTABLES)
  foreach(exe IN LISTS _exes)
    get_target_property(_direct ${exe} LINK_LIBRARIES)
    foreach(_l IN LISTS _direct)
      if(_l IN_LIST _libs)
        message(FATAL_ERROR "${exe}: name ${_l} in DEPS, not LIBS or target_link_libraries; "
                            "it is linked as a whole archive with the rest of its closure")
      endif()
    endforeach()
    get_target_property(_todo ${exe} QM_DEPS)
    if("ALL" IN_LIST _todo)
      set(_todo ${_libs})
    endif()
    set(_seen "")
    while(_todo)
      list(POP_FRONT _todo _d)
      if(_d IN_LIST _seen)
        continue()
      endif()
      if(NOT TARGET ${_d})
        message(WARNING "${exe}: library ${_d} does not exist (yet)")
        continue()
      endif()
      list(APPEND _seen ${_d})
      get_target_property(_more ${_d} QM_DEPS)
      get_target_property(_more_priv ${_d} QM_PRIVATE_DEPS)
      list(APPEND _todo ${_more} ${_more_priv})
    endwhile()
    if(_seen)
      # The whole closure in one group, ahead of anything CMake appends for the libraries'
      # own link interfaces (an archive named again after the group adds nothing).
      target_link_libraries(${exe} PRIVATE -Wl,--whole-archive ${_seen} -Wl,--no-whole-archive)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _qm_link)
