# The Debian package: `cpack -G DEB` in the build folder. It installs below /usr; its Depends
# line is computed by dpkg-shlibdeps from the shared libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Talmirov)
set(CPACK_PACKAGE_CONTACT "Talmirov <orvane@talmirov.dev>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "equation solver with step-by-step explanations and graphs")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane is a small desktop algebra tool. It evaluates an expression in x, solves it for\n\
zero exactly where it can, explains the solution step by step and draws the graph with its\n\
real roots marked. Tool windows plot a circle from centre and radius, and functions of two\n\
variables as a shaded surface or a filled contour map.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://talmirov.dev)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
