# What `cmake --install` puts where: the programs in bin/, the station
# template (with the language file, the layout, the font, the Huffman table
# and the programs callers may run) in share/qx/station, the manual pages in
# share/man/man1. qx finds the template through the path from its own bin
# folder to share/qx/station (core/first_run.h).
include(GNUInstallDirs)

set(qx_installed_programs qx tncemu qxrun qth bigclock echoargs qxkey qxkey50 spkplay fadeshow)
foreach(program ${qx_installed_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The template as the build assembles it, less the build's own files; the
# programs in its BIN folder keep their permissions.
install(DIRECTORY "${PROJECT_BINARY_DIR}/data/station/"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/qx/station
  USE_SOURCE_PERMISSIONS
  PATTERN "CMakeFiles" EXCLUDE
  PATTERN "cmake_install.cmake" EXCLUDE
  PATTERN "CTestTestfile.cmake" EXCLUDE
  PATTERN "Makefile" EXCLUDE)

# One page for every program; qxkey50 shares the page of qxkey.
file(GLOB qx_manual_pages CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/man/*.1")
install(FILES ${qx_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
install(FILES "${PROJECT_SOURCE_DIR}/docs/guide.md" DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
