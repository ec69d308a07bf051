# `cpack -G DEB` in the build folder makes corvane_VERSION_ARCH.deb of what is installed,
# depending on the Debian packages of the shared libraries the programs link.
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
set(CPACK_PACKAGE_CONTACT "The Corvane developers <corvane@corvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual chemistry lab")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane is a virtual chemistry lab. A student takes glassware, heaters,\n"
    "stands and tools onto a bench, drags substances into vessels, pours, heats,\n"
    "stirs and tests, and watches a simulation melt, boil, dissolve, layer and\n"
    "react. A formula board collects every reaction found, and a numbered lab\n"
    "report keeps every action.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${CORVANE_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
