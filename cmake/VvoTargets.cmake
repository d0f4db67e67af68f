# Each subsystem folder holds code-only units (linked to QtCore only) and,
# under ui/, its windows. Sources are picked up by glob so a new unit needs
# no CMake change.

# vvo_core_library(<subsystem> [DEPS core libs...] [LIBS other libs...])
function(vvo_core_library sub)
    cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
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
