# The Debian packages: `cpack -G DEB` in a build folder (scripts/package) packs
# what `cmake --install` puts in place, so the packages and the install rules
# cannot drift apart, and dpkg-shlibdeps computes the libraries each depends
# on. Each install rule names its component, and each component is a package:
# desktop is rotalux (the window, the CLI, the virtual fan), service is
# rotalux-service (rotaluxd and its systemd unit). The service does not need
# the desktop's package: it has its own udev rule and user.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rotalux)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL desktop service)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME rotalux)
set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME rotalux-service)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A package links the libraries of the release it is built on, whose names
# differ between releases (Debian 13's t64 ones), so its version names that
# release: 1.1~deb13. The tilde sorts it before a plain 1.1, and a Debian 12
# build before a Debian 13 one, so that a system upgraded to the newer
# release takes the package built for it.
file(STRINGS /etc/os-release os_release REGEX "^(VERSION_ID|VERSION_CODENAME)=")
string(REGEX REPLACE ".*VERSION_ID=\"?([0-9]+)\"?.*" "\\1" ROTALUX_DEBIAN_RELEASE "${os_release}")
string(REGEX REPLACE ".*VERSION_CODENAME=([a-z]+).*" "\\1" ROTALUX_DEBIAN_CODENAME "${os_release}")
if(NOT ROTALUX_DEBIAN_RELEASE MATCHES "^[0-9]+$" OR NOT ROTALUX_DEBIAN_CODENAME MATCHES "^[a-z]+$")
  message(FATAL_ERROR "/etc/os-release names no Debian release (VERSION_ID, VERSION_CODENAME)")
endif()
set(ROTALUX_PACKAGE_VERSION ${PROJECT_VERSION}~deb${ROTALUX_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_VERSION ${ROTALUX_PACKAGE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Cross-built (cmake/aarch64-linux-gnu.cmake), the package is for Debian's
# name of the target's architecture, not for this machine's.
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
  "editor and downloader for USB rotating LED fans
Rotalux composes messages for USB rotating LED fans, whose blade carries a
row of LEDs that paints text and pictures in the air: up to eight lines of
text in English (7 LEDs) or Chinese (12 LEDs, GB2312) mode, pictograms from
on-screen keyboards, and pictures drawn on a polar grid, imported from
picture files or set in any installed font. It previews them on an animated
disc, saves them as .led files and downloads them to the fan over USB HID.
.
This package holds the window, rotalux-cli for the shell and scripts, and
rotalux-virtual-fan, a fan made of software for trying Rotalux without one.
It installs a udev rule that lets the user at the seat reach the fan.")
set(CPACK_COMPONENT_SERVICE_DESCRIPTION
  "HTTP service for USB rotating LED fans
rotaluxd puts the USB rotating LED fans plugged into this machine within
reach of scripts, phones and other machines: an HTTP API that lists the
fans, keeps tables, draws previews and downloads tables to the fans, with
server-sent events of what happens.
.
This package runs it as a hardened systemd service of its own user and
group, rotalux, which a udev rule lets reach the fans. It listens on
loopback only until /etc/rotalux/rotaluxd.conf says otherwise; beyond
loopback it speaks TLS, and clients need tokens with scopes.")

# Whoever builds the package names themselves, as for any Debian tool.
if(DEFINED ENV{DEBEMAIL})
  set(maintainer_name "$ENV{DEBFULLNAME}")
  if(maintainer_name STREQUAL "")
    set(maintainer_name "Rotalux developers")
  endif()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer_name} <$ENV{DEBEMAIL}>")
else()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Rotalux developers <developers@rotalux.invalid>")
endif()
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ROTALUX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese mode's captions need a font with Chinese characters; the LED glyphs
# are built in. Qt's own dialogs and buttons speak Chinese in Chinese mode
# with Qt's translations, and stay English without. In a Wayland session Qt
# runs the window as a native Wayland client only with its Wayland platform
# plugin, and through XWayland without (as Rotalux starts it on a Qt before
# 6.5 where there is an XWayland, unless the user chose a platform).
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS
  "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei, qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/debian/postinst ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
# The service's postinst makes its user with systemd-sysusers, which either
# package has; systemd runs the unit (deb-systemd-helper is essential).
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "systemd | systemd-standalone-sysusers")
set(CPACK_DEBIAN_SERVICE_PACKAGE_SUGGESTS rotalux)
set(service_scripts ${CMAKE_CURRENT_LIST_DIR}/service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
  ${service_scripts}/postinst ${service_scripts}/prerm ${service_scripts}/postrm
  ${service_scripts}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The copyright file is NOTICE under a head that names the licence; the
# changelog names the version and its release day. Each package has both.
file(READ ${PROJECT_SOURCE_DIR}/NOTICE ROTALUX_NOTICE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NOTICE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in debian/copyright @ONLY)
execute_process(COMMAND date -u -R -d ${ROTALUX_RELEASE_DATE}
  OUTPUT_VARIABLE ROTALUX_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in debian/changelog @ONLY)
set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog_gz})
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
    COMPONENT ${component})
endforeach()

include(CPack)
