# What `cmake --install` puts on a workstation, as Debian lays out a program, and the one Debian package of it that
# `cmake --build build --target package` makes. The development programs in tools/ and the tests stay out of it.
set(KESTA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(KESTA_DOCS share/doc/kesta)

file(STRINGS ${PROJECT_SOURCE_DIR}/src/framework/library/site.h version_line REGEX "programVersion = \"[^\"]+\"")
string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" KESTA_VERSION "${version_line}")
file(STRINGS ${KESTA_PACKAGING}/changelog changelog_line LIMIT_COUNT 1)
if(NOT changelog_line MATCHES "^kesta \\(${KESTA_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with '${changelog_line}', but the program is ${KESTA_VERSION}: "
                        "give the new version its entry at the top.")
endif()

install(TARGETS kesta RUNTIME DESTINATION bin)
install(TARGETS kesta-script-worker kesta-files kesta-barcodes kesta-passwords kesta-devices
    RUNTIME DESTINATION ${KESTA_PRIVATE_FOLDER} LIBRARY DESTINATION ${KESTA_PRIVATE_FOLDER})
install(FILES ${KESTA_PACKAGING}/kesta.desktop DESTINATION share/applications)
install(FILES ${KESTA_PACKAGING}/kesta.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${KESTA_PACKAGING}/kesta.png DESTINATION share/icons/hicolor/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${KESTA_PACKAGING}/copyright DESTINATION ${KESTA_DOCS})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${KESTA_DOCS})

# Debian wants the changelog compressed, and the same bytes from every build.
find_program(GZIP gzip REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTA_PACKAGING}/changelog)
execute_process(COMMAND ${GZIP} -9nc ${KESTA_PACKAGING}/changelog OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${KESTA_DOCS})

# Besides the libraries that the binaries link, the package depends on what scripts/packages.txt lists under its
# headings "At run time", so that the two lists cannot drift.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages.txt package_lines)
set(run_time_packages "")
set(at_run_time FALSE)
foreach(line IN LISTS package_lines)
    if(line MATCHES "^#")
        string(REGEX MATCH "^# At run time" at_run_time "${line}")
    elseif(at_run_time AND line MATCHES "^[a-z0-9]")
        list(APPEND run_time_packages ${line})
    endif()
endforeach()
list(JOIN run_time_packages ", " KESTA_RUN_TIME_DEPENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesta)
set(CPACK_PACKAGE_VERSION ${KESTA_VERSION})
set(CPACK_PACKAGE_VENDOR "kesta developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "members, fees and front desk of a club, gym or school")
set(CPACK_PACKAGE_DESCRIPTION "kesta runs a membership organisation, such as a club, a gym or a school:\n\
members, fees, payments, uniform invoices, the cash book, courses, tickets\n\
and the front desk, with their reports. Its interface is in Traditional\n\
Chinese, made for clerks and cashiers who work by keyboard, on one\n\
workstation or on several that share a folder or a PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "kesta developers <developers@kesta.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${KESTA_RUN_TIME_DEPENDS})
# Owned by root, and readable by all, whatever the build machine's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)
