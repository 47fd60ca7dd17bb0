# Shared CMake helpers.

# trivane_library(<name> [SOURCES files...] [LIBS targets...])
# A static library of one layer of one folder. Includes are rooted at the
# repository ("net/searchnode.h"). Without sources it becomes an INTERFACE
# library (folders that so far hold only records).
function(trivane_library name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    set(has_cpp FALSE)
    foreach(s IN LISTS A_SOURCES)
        if(s MATCHES "\\.cpp$")
            set(has_cpp TRUE)
        endif()
    endforeach()
    if(has_cpp)
        add_library(${name} STATIC ${A_SOURCES})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${A_LIBS})
        target_compile_options(${name} PRIVATE -Wall -Wextra)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${A_LIBS})
    endif()
endfunction()

set(TRIVANE_NETNS_WRAPPER ${PROJECT_SOURCE_DIR}/scripts/netns-run)
set(TRIVANE_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

# trivane_add_test(<folder> <class> [LIBS targets...] [SOURCES extra...] [TIMEOUT s])
# One Qt Test executable tests/<folder>/tst_<class>.cpp. Every test runs in a
# fresh network namespace of its own, so fixed protocol ports never collide
# between tests running in parallel and no datagram leaves the machine.
function(trivane_add_test folder cls)
    cmake_parse_arguments(A "" "TIMEOUT" "LIBS;SOURCES;LABELS" ${ARGN})
    set(exe tst_${cls})
    add_executable(${exe} tst_${cls}.cpp ${A_SOURCES})
    target_link_libraries(${exe} PRIVATE test_support Qt5::Test ${A_LIBS})
    target_compile_options(${exe} PRIVATE -Wall -Wextra)
    target_compile_definitions(${exe} PRIVATE
        TRIVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        TRIVANE_RUN_DIR="${TRIVANE_RUN_DIR}"
        TRIVANE_SHIPPED_DATA_DIR="${TRIVANE_SHIPPED_DATA_DIR}"
        TRIVANE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    add_dependencies(${exe} trivane_resources)
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT 120)
    endif()
    add_test(NAME ${folder}/${exe} COMMAND ${TRIVANE_NETNS_WRAPPER} $<TARGET_FILE:${exe}>)
    set_tests_properties(${folder}/${exe} PROPERTIES
        TIMEOUT ${A_TIMEOUT}
        LABELS "${folder};${A_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TRIVANE_REQUIRE_NETNS=1;LSAN_OPTIONS=suppressions=${TRIVANE_LSAN_SUPPRESSIONS}:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;ASAN_OPTIONS=detect_stack_use_after_return=0")
endfunction()

# trivane_add_bench(<name> [LIBS ...] [SOURCES ...]): bench/bench_<name>.cpp,
# built with everything else; registered with ctest (label "bench") only in the
# benchmark build that scripts/bench makes, so the default test run leaves them out.
# Every benchmark hangs on trivane_benchmarks, the one target scripts/bench
# builds (the tests are not needed to run them).
if(NOT TARGET trivane_benchmarks)
    add_custom_target(trivane_benchmarks)
endif()
function(trivane_add_bench name)
    cmake_parse_arguments(A "" "" "LIBS;SOURCES" ${ARGN})
    set(exe bench_${name})
    add_executable(${exe} bench_${name}.cpp ${A_SOURCES})
    target_link_libraries(${exe} PRIVATE Qt5::Test ${A_LIBS})
    target_compile_definitions(${exe} PRIVATE
        TRIVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TRIVANE_RUN_DIR="${TRIVANE_RUN_DIR}"
        TRIVANE_SHIPPED_DATA_DIR="${TRIVANE_SHIPPED_DATA_DIR}")
    add_dependencies(${exe} trivane_resources)
    add_dependencies(trivane_benchmarks ${exe})
    if(TRIVANE_BENCH_TESTS)
        add_test(NAME bench/${exe} COMMAND ${TRIVANE_NETNS_WRAPPER} $<TARGET_FILE:${exe}>)
        set_tests_properties(bench/${exe} PROPERTIES LABELS bench TIMEOUT 1800
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TRIVANE_REQUIRE_NETNS=1")
    endif()
endfunction()
