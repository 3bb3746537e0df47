# The Debian package, made by CPack from the install rules
# (scripts/package.sh): the program under /usr, its libraries' packages
# found by dpkg-shlibdeps from what the installed files link.
set(VESKAROL_MAINTAINER "Veskarol (DAMUR) <veskarol@localhost>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veskarol)
set(CPACK_PACKAGE_VENDOR DAMUR)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestión de rebaños de ovejas y cabras de leche y carne")
set(CPACK_PACKAGE_DESCRIPTION
    "Veskarol lleva el registro de un rebaño de ovejas y cabras en un archivo de granja cifrado\n(animales, reproducción, leche, pesos, salud, potreros, insumos y economía) y saca de él\nlistados, informes, simuladores y gráficos.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VESKAROL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program uses without linking it: Qt's own Spanish texts for its
# dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
