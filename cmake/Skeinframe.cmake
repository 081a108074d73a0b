# Helpers that every library folder uses to declare its tests, fuzzers and benchmarks.
#
# Build variants (one configure per variant, see test.sh):
#  - normal:                                libraries, plug-in, unit tests, benchmarks
#  - SKEINFRAME_SANITIZE=thread:            ThreadSanitizer, only the tests marked SANITIZE (the
#                                           *_san_test.cpp files, which cross threads)
#  - SKEINFRAME_SANITIZE=address,undefined: AddressSanitizer (leaks included) with
#                                           UndefinedBehaviorSanitizer, every test, no benchmarks
#  - SKEINFRAME_FUZZ=ON (clang):            only the libFuzzer targets, each smoke-run by ctest
#
# SF_SANITIZE_ONLY is set in the variant that builds only the SANITIZE tests.

set(SF_SANITIZE_ONLY OFF)
if(SKEINFRAME_SANITIZE STREQUAL "thread")
  set(SF_SANITIZE_ONLY ON)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=thread)
elseif(SKEINFRAME_SANITIZE STREQUAL "address,undefined")
  # Undefined behaviour stops the test that runs into it instead of printing and going on.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  # The instrumentation makes g++ see uninitialised reads that are not there (in moves of
  # std::optional<std::string>, for one); the normal build still reports real ones.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
elseif(SKEINFRAME_SANITIZE)
  message(FATAL_ERROR "SKEINFRAME_SANITIZE is \"${SKEINFRAME_SANITIZE}\"; "
                      "use \"thread\" or \"address,undefined\"")
endif()
if(SKEINFRAME_FUZZ)
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

set_property(GLOBAL PROPERTY SF_SANITIZE_TARGETS "")
set_property(GLOBAL PROPERTY SF_FUZZ_TARGETS "")

# Sources of a library are built in every variant but only when something needs them.
function(sf_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  if(A_PUBLIC)
    target_link_libraries(${name} PUBLIC ${A_PUBLIC})
  endif()
  if(A_PRIVATE)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE})
  endif()
  if(SF_SANITIZE_ONLY OR SKEINFRAME_FUZZ)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# sf_test(name SOURCES ... LIBS ... [SANITIZE] [DISPLAY])
#   SANITIZE: also built and run in the ThreadSanitizer variant (every test is built in the
#             address,undefined one).
#   DISPLAY:  needs an X server (test.sh starts Xvfb and sets DISPLAY); labelled "display".
function(sf_test name)
  cmake_parse_arguments(A "SANITIZE;DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  if(NOT SKEINFRAME_TESTS OR SKEINFRAME_FUZZ)
    return()
  endif()
  if(SF_SANITIZE_ONLY AND NOT A_SANITIZE)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  # Test discovery flattens the properties into one list, so every property here has exactly one
  # value: a second label would be read as a property name and take the lock's place.
  set(props ENVIRONMENT "SKEINFRAME_TEST_OUT=${CMAKE_BINARY_DIR}/test-out")
  if(A_DISPLAY)
    # The display's pointer, keyboard focus and screen are shared: one display test at a time.
    list(APPEND props LABELS display RESOURCE_LOCK display)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
  if(SKEINFRAME_SANITIZE)
    set_property(GLOBAL APPEND PROPERTY SF_SANITIZE_TARGETS ${name})
  endif()
endfunction()

# sf_fuzzer(name SOURCES ... LIBS ... [SECONDS n]): a libFuzzer target, smoke-run for a few seconds.
function(sf_fuzzer name)
  cmake_parse_arguments(A "" "SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT SKEINFRAME_FUZZ)
    return()
  endif()
  if(NOT A_SECONDS)
    set(A_SECONDS 10)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${A_SECONDS} -rss_limit_mb=1024 -malloc_limit_mb=256 -timeout=5 ${corpus})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  set_property(GLOBAL APPEND PROPERTY SF_FUZZ_TARGETS ${name})
endfunction()

# sf_bench(name SOURCES ... LIBS ...): a Google Benchmark program (normal variant only).
function(sf_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT SKEINFRAME_BENCH OR SKEINFRAME_SANITIZE OR SKEINFRAME_FUZZ)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()

# sf_lib(name [DEPS ...] [EXTERNAL ...]): the standard library folder.
#   include/<name>/*.hpp   public headers
#   src/*.cpp              the library's sources (none: a header-only library)
#   tests/*_test.cpp       unit tests, one executable <name>_tests
#   tests/*_san_test.cpp   tests that also run under ThreadSanitizer (only they are built there)
#   fuzz/*_fuzz.cpp        libFuzzer targets, each smoke-run in the fuzz variant
#   testing/               the test kit <name>_testing, for the tests of other folders too (sf_testing)
# DEPS are our libraries below this one, exactly those that include/ and src/ include
# (scripts/check-includes.py checks both ways): each must already be a target (the top-level list
# adds the folders in dependency order), so a missing or misordered one stops the configure. A
# folder without sources is still a target (header-only or not yet filled), so its dependents link.
# EXTERNAL are other link items; TEST_LIBS are linked only by the tests and fuzzers (what only the
# tests include goes there, never in DEPS).
function(sf_lib name)
  cmake_parse_arguments(A "" "" "DEPS;EXTERNAL;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)
  foreach(d IN LISTS A_DEPS)
    if(NOT TARGET ${d})
      message(FATAL_ERROR "${name}: dependency ${d} is not a target yet; add its folder before this one "
                          "in SKEINFRAME_LIBS (CMakeLists.txt)")
    endif()
  endforeach()
  set(deps ${A_EXTERNAL} ${A_DEPS})
  if(srcs)
    sf_library(${name} SOURCES ${srcs} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    if(deps)
      target_link_libraries(${name} INTERFACE ${deps})
    endif()
  endif()

  if(SF_SANITIZE_ONLY)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_san_test.cpp)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  endif()
  if(tests)
    sf_test(${name}_tests SANITIZE SOURCES ${tests} LIBS ${name} ${A_TEST_LIBS})
  endif()

  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(f IN LISTS fuzzers)
    get_filename_component(stem ${f} NAME_WE)
    sf_fuzzer(${stem} SOURCES ${f} LIBS ${name} ${A_TEST_LIBS})
  endforeach()
endfunction()

# sf_testing(<lib>_testing [DEPS ...] [EXTERNAL ...] [GTEST]): the test kit of a library folder,
# called after its sf_lib: helpers and stand-ins for the tests and benchmarks of the library and of
# its users (who link it, never reach into tests/); nothing shipped links it.
#   testing/include/<lib>_testing/*.hpp   its headers
#   testing/src/*.cpp                     its sources (none: a header-only kit)
# It links its library; DEPS are the other test kits (or our libraries beyond its library's) that
# it includes, each already a target; EXTERNAL are other link items. GTEST: its helpers check as
# they go with GoogleTest, linked wherever the tests are built; elsewhere the benchmarks still use
# those of its headers that need no GoogleTest.
function(sf_testing name)
  cmake_parse_arguments(A "GTEST" "" "DEPS;EXTERNAL" ${ARGN})
  string(REGEX REPLACE "_testing$" "" lib ${name})
  if(lib STREQUAL name OR NOT TARGET ${lib})
    message(FATAL_ERROR "${name}: a test kit is named after its folder's library, <library>_testing, "
                        "and comes after that library's sf_lib")
  endif()
  foreach(d IN LISTS A_DEPS)
    if(NOT TARGET ${d})
      message(FATAL_ERROR "${name}: dependency ${d} is not a target yet (see sf_lib)")
    endif()
  endforeach()
  set(deps ${lib} ${A_DEPS} ${A_EXTERNAL})
  if(A_GTEST AND TARGET GTest::gtest)
    list(APPEND deps GTest::gtest)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/testing/src/*.cpp)
  if(srcs)
    sf_library(${name} SOURCES ${srcs} PUBLIC ${deps})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/include)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/testing/include)
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()

# Called once at the end of the top-level list: aggregate targets for the variants.
function(sf_finish)
  get_property(san GLOBAL PROPERTY SF_SANITIZE_TARGETS)
  add_custom_target(sanitize_tests)
  if(san)
    add_dependencies(sanitize_tests ${san})
  endif()
  get_property(fz GLOBAL PROPERTY SF_FUZZ_TARGETS)
  add_custom_target(fuzzers)
  if(fz)
    add_dependencies(fuzzers ${fz})
  endif()
endfunction()
