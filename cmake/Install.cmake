# What `cmake --install` puts under the prefix: the programs with their man pages, and the
# desktop's view of the app (launcher, icons, metainfo, lab file type). The tables and the art
# are compiled into the programs, so nothing else is needed at run time.
include(GNUInstallDirs)

# The one name the desktop knows the app by: launcher, icon, metainfo, window, settings.
set(CORVANE_APP_ID "org.corvane.Corvane" CACHE STRING "Reverse-DNS application id")
set(CORVANE_HOMEPAGE "https://corvane.org" CACHE STRING "The project's web site")
set(CORVANE_LAB_MIME "application/x-corvane-lab")

configure_file(${CMAKE_SOURCE_DIR}/cmake/AppIdentity.h.in
               ${CMAKE_BINARY_DIR}/generated/AppIdentity.h @ONLY)

find_program(CORVANE_SCDOC scdoc REQUIRED)
find_program(CORVANE_GZIP gzip REQUIRED)
add_custom_target(corvane_man_pages ALL)

# corvane_install_program(<target>): installs the program and its man page, built from
# docs/man/<target>.1.scd, gives it the version and application id, and has the install tests
# check it.
function(corvane_install_program target)
    set_property(GLOBAL APPEND PROPERTY CORVANE_PROGRAMS ${target})
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(source ${CMAKE_BINARY_DIR}/man/${target}.1.scd)
    set(page ${CMAKE_BINARY_DIR}/man/${target}.1)
    configure_file(${CMAKE_SOURCE_DIR}/docs/man/${target}.1.scd ${source} @ONLY)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CORVANE_SCDOC} < ${source} > ${page}
        COMMAND ${CORVANE_GZIP} -9nf ${page}
        DEPENDS ${source}
        COMMENT "Writing the man page ${target}(1)")
    add_custom_target(${target}_man_page DEPENDS ${page}.gz)
    add_dependencies(corvane_man_pages ${target}_man_page)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

corvane_install_program(corvane)
corvane_install_program(corvane-db)
corvane_install_program(corvane-sim)
corvane_install_program(corvane-cloud)
corvane_install_program(corvane-lab)

add_subdirectory(${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data)
include(${CMAKE_SOURCE_DIR}/cmake/Package.cmake)
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
