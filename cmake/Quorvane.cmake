# Shared build rules: every subsystem folder is one static library made of the
# sources it holds, and every tests/ folder one GoogleTest program labelled with
# the subsystem's name.

# Everything links the same Qt set, so one precompiled header serves all libraries.
add_library(qv_common INTERFACE)
target_link_libraries(qv_common INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::SerialPort Qt6::PrintSupport)
target_include_directories(qv_common INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(qv_common INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(qv_common INTERFACE
  QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER
  )

set(QV_PCH_HEADERS <QtCore> <QtGui> <QtWidgets> <QtSql> <vector> <string> <memory> <optional>)

# One small library compiles the header; every subsystem library reuses it, so
# libraries must not add compile definitions of their own (use the generated
# quorvane_config.h instead).
# Written only when it changes: a new time stamp would rebuild every library.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qv_pch.cpp CONTENT "// precompiled header owner\n")
add_library(qv_pch STATIC ${CMAKE_BINARY_DIR}/qv_pch.cpp)
target_link_libraries(qv_pch PUBLIC qv_common)
target_precompile_headers(qv_pch PRIVATE ${QV_PCH_HEADERS})
configure_file(${CMAKE_SOURCE_DIR}/cmake/quorvane_config.h.in ${CMAKE_BINARY_DIR}/generated/quorvane_config.h)
target_include_directories(qv_common INTERFACE ${CMAKE_BINARY_DIR}/generated)

include(${CMAKE_CURRENT_LIST_DIR}/UnitySeparate.cmake)

# quorvane_library(<name> [DEPENDS <lib>...] [LINK <target>...])
# Builds qv_<name> from the .cpp/.h files of the current folder.
function(quorvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A subsystem folder with no sources yet makes no library.
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(qv_${name} STATIC ${srcs})
  # A library compiles as a few large units: every source pays the precompiled
  # header's load and the inline Qt code once a unit instead of once a file.
  # Sources whose file-local names clash with another source of the same library
  # compile on their own (cmake/UnitySeparate.cmake).
  set_target_properties(qv_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${src})
    if(rel IN_LIST QV_UNITY_SEPARATE)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  target_link_libraries(qv_${name} PUBLIC qv_common)
  foreach(dep IN LISTS ARG_DEPENDS)
    if(TARGET qv_${dep})
      target_link_libraries(qv_${name} PUBLIC qv_${dep})
    endif()
  endforeach()
  if(ARG_LINK)
    target_link_libraries(qv_${name} PUBLIC ${ARG_LINK})
  endif()
  target_precompile_headers(qv_${name} REUSE_FROM qv_pch)
endfunction()

# quorvane_test(<name> [LABEL <label>] LIBS <lib>... [LINK <target>...])
# Builds test_<name> from the .cpp files of the current tests folder, labelled
# <label> (default: <name>). Tests see the seed folder and their own data folder
# through QV_SEED_DIR / QV_TEST_DATA_DIR (QV_TESTS_DIR is the tests/ folder itself).
# Test programs compile without optimisation: their own code only drives the
# program and its peers (the libraries under test keep theirs), and unoptimised
# units build in little more than half the time. Their fixtures live in
# anonymous namespaces, which GCC flags once several files share a unity unit.
set(QV_TEST_COMPILE_OPTIONS -O0 -Wno-subobject-linkage)

function(quorvane_test name)
  cmake_parse_arguments(ARG "" "LABEL;DISCOVER_FILTER" "LIBS;LINK" ${ARGN})
  set(label ${name})
  if(ARG_LABEL)
    set(label ${ARG_LABEL})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(test_${name} ${srcs})
  # A test program compiles as a few large units: the Qt and GoogleTest headers
  # are then parsed a few times instead of once a file.
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(test_${name} PRIVATE ${QV_TEST_COMPILE_OPTIONS})
  foreach(dep IN LISTS ARG_LIBS)
    if(TARGET qv_${dep})
      target_link_libraries(test_${name} PRIVATE qv_${dep})
    endif()
  endforeach()
  target_link_libraries(test_${name} PRIVATE qv_testsupport Qt6::Test GTest::gtest ${ARG_LINK})
  # The test programs share one precompiled header of Qt, QtTest and GoogleTest,
  # which also brings every unit the printers that show Qt strings as text, not
  # byte dumps, in failure messages.
  if(NOT TARGET qv_test_pch)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qv_test_pch.cpp CONTENT "// test precompiled header owner\n")
    add_library(qv_test_pch STATIC ${CMAKE_BINARY_DIR}/qv_test_pch.cpp)
    # Not QtTest: its headers test QT_TESTCASE_BUILDDIR, which Qt defines per
    # test program, and a precompiled header made under another value is refused.
    target_link_libraries(qv_test_pch PUBLIC qv_common GTest::gtest)
    target_compile_options(qv_test_pch PRIVATE ${QV_TEST_COMPILE_OPTIONS})
    target_precompile_headers(qv_test_pch PRIVATE ${QV_PCH_HEADERS} <gtest/gtest.h>
      ${CMAKE_SOURCE_DIR}/tests/support/QtPrint.h)
  endif()
  target_precompile_headers(test_${name} REUSE_FROM qv_test_pch)
  target_compile_definitions(test_${name} PRIVATE
    QV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QV_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests"
    QV_SEED_DIR="${QUORVANE_SEED_DIR}"
    QV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(test_${name} quorvane_seed quorvane_test_prefix_release)
  # The map and browser windows load the browser plug-in from the build.
  if(TARGET quorvane_browser)
    add_dependencies(test_${name} quorvane_browser)
  endif()
  # DISCOVER_FILTER leaves out tests that run their own way (a gtest filter).
  set(filter "")
  if(ARG_DISCOVER_FILTER)
    set(filter TEST_FILTER ${ARG_DISCOVER_FILTER})
  endif()
  gtest_discover_tests(test_${name} ${filter}
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# quorvane_moc_only_where_needed(<dir>)
# Turns AUTOMOC off for every target under <dir> none of whose sources (nor the
# header beside each source, which AUTOMOC also reads) declares a Qt meta
# object. Such a target would still run a moc scan and compile an empty
# mocs_compilation.cpp against the precompiled header: about 3.5 s of a cold
# build each, for some 80 test programs.
function(quorvane_moc_only_where_needed dir)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quorvane_moc_only_where_needed(${sub})
  endforeach()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(srcs ${target} SOURCES)
    get_target_property(src_dir ${target} SOURCE_DIR)
    set(needs OFF)
    foreach(src IN LISTS srcs)
      if(src MATCHES "^\\$<")
        set(needs ON)   # a generator expression: not known here
        break()
      endif()
      if(NOT IS_ABSOLUTE ${src})
        set(src ${src_dir}/${src})
      endif()
      if(NOT EXISTS ${src})
        set(needs ON)   # generated: not known here
        break()
      endif()
      get_filename_component(stem ${src} NAME_WLE)
      get_filename_component(here ${src} DIRECTORY)
      foreach(file IN ITEMS ${src} ${here}/${stem}.h ${here}/${stem}.hpp)
        if(EXISTS ${file})
          file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|Q_INTERFACES" LIMIT_COUNT 1)
          if(hits)
            set(needs ON)
            break()
          endif()
        endif()
      endforeach()
      if(needs)
        break()
      endif()
    endforeach()
    if(NOT needs)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()
