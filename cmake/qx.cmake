# Common compile settings and helpers for every subsystem folder.

add_library(qx_options INTERFACE)
target_compile_options(qx_options INTERFACE -Wall -Wextra)
if(QX_WERROR)
  target_compile_options(qx_options INTERFACE -Werror)
endif()
target_include_directories(qx_options INTERFACE ${PROJECT_SOURCE_DIR})

if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QX_FUZZ)
  # Every library gets coverage instrumentation; the fuzz targets add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# qx_library(name SOURCES ... [DEPS ...]): one static library per subsystem.
function(qx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC qx_options ${ARG_DEPS})
endfunction()

# qx_test(name SOURCES ... [DEPS ...]): one GoogleTest program, its cases
# registered with CTest. Its main (tests/test_main.cpp) sets QX_SOURCE_DIR and
# QX_BINARY_DIR from the build unless the environment already names them.
function(qx_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
  target_compile_definitions(${name} PRIVATE
    QX_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QX_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_link_libraries(${name} PRIVATE qx_options ${ARG_DEPS} GTest::gtest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# qx_fuzz(name SOURCE file DEPS ...): one libFuzzer target.
function(qx_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE qx_options ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
