# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh
# makes a release build and runs it). The libraries qx links against are
# found by dpkg-shlibdeps; ALSA is opened at run time when it is there, so
# it is only recommended.
set(CPACK_PACKAGE_NAME qx)
set(CPACK_PACKAGE_VENDOR "QX developers")
set(CPACK_PACKAGE_CONTACT "QX developers <qx@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "packet-radio station for host-mode TNCs and soundcard modems")
set(CPACK_PACKAGE_DESCRIPTION
  "QX drives up to four TNCs in host mode (on a serial or USB line, or through
its built-in TNC emulator on a KISS soundcard modem, AX.25 over UDP or a
simulated radio channel) and serves the operator at a text-mode screen of
windows, while stations that connect get a small mailbox and node run by
scripts. Six console tools ship beside it.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(QX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-dev the libraries are named by hand.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6 | libncurses6, libtinfo6")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "direwolf")
include(CPack)
