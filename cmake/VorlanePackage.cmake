include(CMakePackageConfigHelpers)
install(EXPORT VorlaneTargets NAMESPACE Vorlane:: DESTINATION lib/cmake/Vorlane)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VorlaneConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/VorlaneConfig.cmake INSTALL_DESTINATION lib/cmake/Vorlane)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VorlaneConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VorlaneConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/VorlaneConfigVersion.cmake DESTINATION lib/cmake/Vorlane)
