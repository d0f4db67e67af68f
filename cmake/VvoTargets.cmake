# Each subsystem folder holds code-only units (linked to QtCore only) and,
# under ui/, its windows. Sources are picked up by glob so a new unit needs
# no CMake change.

# A core's DEPS are exactly the cores whose headers its sources include; a stray
# dependency, or a missing one that only links through another core, stops the configure.
function(vvo_check_core_links sub deps sources)
    set(_included)
    foreach(_f ${sources})
        file(STRINGS ${_f} _lines REGEX "^#include \"[a-z_]+/")
        foreach(_l ${_lines})
            string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" _s "${_l}")
            if(NOT _s STREQUAL sub)
                list(APPEND _included ${_s}_core)
            endif()
        endforeach()
    endforeach()
    set(_linked)
    foreach(_d ${deps})
        if(_d MATCHES "_core$")
            list(APPEND _linked ${_d})
        endif()
    endforeach()
    foreach(_list _included _linked)
        if(${_list})
            list(REMOVE_DUPLICATES ${_list})
            list(SORT ${_list})
        endif()
    endforeach()
    if(NOT "${_included}" STREQUAL "${_linked}")
        message(FATAL_ERROR "${sub}_core includes the headers of [${_included}] "
                            "but its DEPS are [${_linked}]")
    endif()
endfunction()

# vvo_core_library(<subsystem> [DEPS core libs...] [LIBS other libs...])
function(vvo_core_library sub)
    cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    vvo_check_core_links(${sub} "${ARG_DEPS}" "${_src}")
    add_library(${sub}_core STATIC ${_src})
    target_include_directories(${sub}_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${sub}_core PUBLIC Qt6::Core ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# vvo_ui_library(<subsystem> [DEPS libs...])
function(vvo_ui_library sub)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    add_library(${sub}_ui STATIC ${_src})
    target_include_directories(${sub}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${sub}_ui PUBLIC ${sub}_core Qt6::Widgets Qt6::PrintSupport ${ARG_DEPS})
endfunction()

# vvo_tests(<folder> [UI] LIBS ...): one gtest executable per test_*.cpp of the folder,
# so a unit's tests build and run on their own. UI tests get a QApplication on the
# offscreen platform, the others a QCoreApplication.
function(vvo_tests folder)
    cmake_parse_arguments(ARG "UI" "" "LIBS" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS ${folder}/test_*.cpp)
    if(ARG_UI)
        set(_support test_support_ui)
    else()
        set(_support test_support)
    endif()
    foreach(_t ${_tests})
        get_filename_component(_name ${_t} NAME_WE)
        get_filename_component(_dir ${folder} NAME)
        set(_target ${_dir}_${_name})
        add_executable(${_target} ${_t})
        target_link_libraries(${_target} PRIVATE ${ARG_LIBS} ${_support} GTest::gtest GTest::gmock)
        gtest_discover_tests(${_target}
            DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Rome;LC_ALL=C.UTF-8")
    endforeach()
endfunction()
