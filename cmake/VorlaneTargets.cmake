# Helpers that give every library, test and tool target the same shape.

set(VORLANE_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(VORLANE_WERROR)
    list(APPEND VORLANE_WARNINGS -Werror)
endif()
if(VORLANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

set(VORLANE_EXPORTED_TARGETS "" CACHE INTERNAL "")

# vorlane_library(<name> FOLDER <dir relative to src> DEPENDS <targets...> QT <Qt components...>)
# Sources are every .cpp/.h below the folder (not recursing into subfolders that are libraries).
function(vorlane_library name)
    cmake_parse_arguments(ARG "" "FOLDER" "DEPENDS;QT" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.h")
    set(_qt "")
    foreach(c IN LISTS ARG_QT)
        list(APPEND _qt Qt6::${c})
    endforeach()
    if(NOT _sources)
        # A folder with nothing in it yet still forwards its dependencies, so the chain holds.
        add_library(vorlane_${name} INTERFACE)
        target_link_libraries(vorlane_${name} INTERFACE ${ARG_DEPENDS} ${_qt})
        add_library(Vorlane::${name} ALIAS vorlane_${name})
        set_target_properties(vorlane_${name} PROPERTIES EXPORT_NAME ${name})
        install(TARGETS vorlane_${name} EXPORT VorlaneTargets)
        return()
    endif()
    add_library(vorlane_${name} ${_sources})
    add_library(Vorlane::${name} ALIAS vorlane_${name})
    set_target_properties(vorlane_${name} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME vorlane_${name})
    target_include_directories(vorlane_${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
        $<INSTALL_INTERFACE:include/vorlane>)
    target_compile_options(vorlane_${name} PRIVATE ${VORLANE_WARNINGS})
    target_link_libraries(vorlane_${name} PUBLIC ${ARG_DEPENDS} ${_qt})
    install(TARGETS vorlane_${name} EXPORT VorlaneTargets
        ARCHIVE DESTINATION lib LIBRARY DESTINATION lib RUNTIME DESTINATION bin)
    install(DIRECTORY ${ARG_FOLDER}/ DESTINATION include/vorlane/${ARG_FOLDER}
        FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
endfunction()

# vorlane_test(<name> FOLDER <dir relative to tests> DEPENDS <targets...>)
# One executable per subsystem; every *.cpp in the folder belongs to it.
function(vorlane_test name)
    cmake_parse_arguments(ARG "" "FOLDER" "DEPENDS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*.h")
    if(NOT _sources)
        return()
    endif()
    add_executable(test_${name} ${_sources})
    target_compile_options(test_${name} PRIVATE ${VORLANE_WARNINGS})
    target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} vorlane_testsupport GTest::gtest Qt6::Test)
    add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC"
        TIMEOUT 600)
endfunction()
