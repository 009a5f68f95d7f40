# What `cmake --install` puts where, and the packages CPack makes from it:
# a .deb on Linux, a zip (qiduo.exe and the README) on Windows. Only the
# program and its desktop files are installed; test programs never are.
set(QIDUO_APP_ID com.example.Qiduo)

if(WIN32)
  install(TARGETS qiduo RUNTIME DESTINATION . COMPONENT qiduo)
  install(FILES README.md DESTINATION . COMPONENT qiduo)
  install(DIRECTORY docs/screenshots DESTINATION docs COMPONENT qiduo
          FILES_MATCHING PATTERN "*.png")
else()
  include(GNUInstallDirs)
  install(TARGETS qiduo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT qiduo)
  install(FILES data/${QIDUO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT qiduo)
  configure_file(data/${QIDUO_APP_ID}.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${QIDUO_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${QIDUO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT qiduo)
  # The same artwork as the Windows icon, drawn by tools/make_icon.py.
  install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          COMPONENT qiduo FILES_MATCHING PATTERN "qiduo.png" PATTERN "qiduo.svg")
endif()

set(CPACK_PACKAGE_NAME qiduo)
set(CPACK_PACKAGE_VENDOR "Qiduo developers")
set(CPACK_PACKAGE_CONTACT "Qiduo developers <qiduo@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Small desktop assistant with a Chinese interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Type one of ten fixed phrases and click 确定: Qiduo shows the reply in a notice, speaks it and, for five phrases, opens a web site.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${QIDUO_HOME_PAGE_URL})
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Only the program's own component: anything a subproject installs (a
# library's headers, say) stays out of the packages.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};qiduo;qiduo;/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x64)
  set(CPACK_PACKAGE_FILE_NAME qiduo-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # An installer too, where NSIS is at hand (Debian: nsis): a Start menu
  # entry and an uninstaller.
  find_program(QIDUO_MAKENSIS makensis)
  if(QIDUO_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
  endif()
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Qiduo)
  set(CPACK_PACKAGE_EXECUTABLES qiduo "奇朵 Qiduo")
  set(CPACK_NSIS_DISPLAY_NAME "奇朵 Qiduo")
  set(CPACK_NSIS_PACKAGE_NAME "奇朵 Qiduo")
  set(CPACK_NSIS_INSTALLED_ICON_NAME qiduo.exe)
  set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/src/platform/win32/resources/qiduo.ico)
  set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/src/platform/win32/resources/qiduo.ico)
  set(CPACK_NSIS_URL_INFO_ABOUT ${QIDUO_HOME_PAGE_URL})
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # A 64-bit Unicode installer: the Chinese names need Unicode, and the
  # program is 64-bit.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Opened at first need, not linked, so shlibdeps cannot see them: speech
  # (espeak-ng), sound (libpulse-simple) and dictation (pocketsphinx).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libespeak-ng1, libpulse0, libpocketsphinx3, libsphinxbase3")
  # The build keeps its debug information; the package does not.
  set(CPACK_STRIP_FILES ON)
  # Voices, Chinese fonts and a dictation model are data, which shlibdeps
  # cannot see.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "espeak-ng-data, fonts-noto-cjk | fonts-wqy-microhei, pocketsphinx-en-us")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio")
endif()

include(CPack)
