# orvane_add_test(<name> SOURCES <files...> LIBS <targets...> [SCREEN])
#
# Builds one QtTest executable and registers it with CTest. Tests without
# SCREEN run on the offscreen platform; SCREEN tests use the headless X session
# (two monitors, PulseAudio) that scripts/test.sh starts, and take the display
# one at a time because they read the real screen back.
function(orvane_add_test name)
    cmake_parse_arguments(T "SCREEN" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_MEDIA_BACKEND=gstreamer" "QT_XCB_GL_INTEGRATION=none" "QT_QUICK_BACKEND=software" "QT_FATAL_CRITICALS=0")
    if(T_SCREEN)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK screen)
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# orvane_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
#
# A benchmark prints its figures; it is built with the suite but never run by CTest.
function(orvane_add_benchmark name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
                               ${PROJECT_SOURCE_DIR}/bench)
endfunction()
