# Sources are picked up by folder, so that a new unit needs no edit here.
function(crv_glob_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${dir}/*.cpp ${dir}/*.c ${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A calculation library loaded at run time: C exports visible, the rest hidden.
# <name>_static holds the same objects for tests that reach the internals.
function(crv_calc_library name dir)
  crv_glob_sources(srcs ${dir})
  add_library(${name}_obj OBJECT ${srcs})
  set_target_properties(${name}_obj PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name}_obj PUBLIC ${dir})
  add_library(${name} SHARED $<TARGET_OBJECTS:${name}_obj>)
  target_include_directories(${name} PUBLIC ${dir})
  add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}_obj>)
  target_include_directories(${name}_static PUBLIC ${dir})
endfunction()

# Test code needs no optimisation and only line tables: it then compiles in
# about two thirds of the time. The code under test keeps the build's flags.
# Test executables compile their files in batches (UNITY_BUILD), so the Qt
# and GoogleTest headers are read once a batch.
set(CRV_TEST_CODE_OPTIONS -O0 -g1 -Wno-subobject-linkage)

# One GoogleTest executable per tested area; QT tests get a QApplication.
# LOCK names a resource its tests hold while they run (ctest RESOURCE_LOCK).
function(crv_add_test name)
  cmake_parse_arguments(T "QT" "LOCK" "DIRS;LIBS" ${ARGN})
  crv_glob_sources(srcs ${T_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_compile_options(${name} PRIVATE ${CRV_TEST_CODE_OPTIONS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(T_QT)
    target_link_libraries(${name} PRIVATE crv_test_main ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE
    CRV_BIN_DIR="${CRV_BIN_DIR}"
    CRV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CRV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600 ${lock})
endfunction()
