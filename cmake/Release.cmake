# The release: `cmake --install` (or CPack's TGZ) lays out the portable
# program folder. It runs where the system has no Qt: the Qt libraries and
# plugins come along and are found through the executable's own folder (an
# rpath and qt.conf), the desktop entry, icons and AppStream metainfo lie
# ready for the menu script that the user may run.

set(VORVIK_APP_ID ru.vorvik.Vorvik)

# The icon, size by size: "<size>:<file>", or "scalable:<file>.svg".
set(VORVIK_ICONS
  16:resources/icons/vorvik-16.png
  24:resources/icons/vorvik-24.png
  32:resources/icons/vorvik-32.png
  48:resources/icons/vorvik-48.png
  64:resources/icons/vorvik-64.png
  128:resources/icons/vorvik-128.png
  256:resources/icons/vorvik-256.png
  scalable:resources/icons/vorvik.svg
)

# The program itself: in the folder the launchers vorvik and
# take-topics-from, which check that the system can run the program and then
# load it from lib/ (app/launcher/), with lib/vorvik-can-run for add-to-menu;
# and the sample collection laid out as the build tree does it: a reinstall
# over a folder in use keeps its catalogue and topics.
set_target_properties(vorvik-module take-topics-from-module PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS vorvik-launcher take-topics-from-launcher RUNTIME DESTINATION .)
install(TARGETS vorvik-can-run RUNTIME DESTINATION lib)
install(TARGETS vorvik-module take-topics-from-module LIBRARY DESTINATION lib)
install(CODE "
  set(SOURCE \"${CMAKE_SOURCE_DIR}/sample\")
  set(DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/LayOutSample.cmake\")
")

# Qt: the platform plugins for X11 and Wayland with what they load, the
# libraries that the program and the plugins link, the Russian translation of
# Qt's own dialogs.
set(VORVIK_QT_PLUGIN_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(VORVIK_QT_PLUGINS
  platforms/libqxcb.so
  xcbglintegrations/libqxcb-glx-integration.so
  xcbglintegrations/libqxcb-egl-integration.so
  platforms/libqwayland-generic.so
  platforms/libqwayland-egl.so
  wayland-shell-integration/libxdg-shell.so
  wayland-decoration-client/libbradient.so
  wayland-graphics-integration-client/libqt-plugin-wayland-egl.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
)
install(FILES packaging/qt.conf DESTINATION .)
set(VORVIK_QT_TRANSLATION ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ru.qm)
install(FILES ${VORVIK_QT_TRANSLATION} ${VORVIK_TRANSLATION} DESTINATION translations)
# The font the book is drawn with, so that it looks the same on every machine.
install(FILES ${VORVIK_FONTS} DESTINATION fonts)
install(CODE "
  set(VORVIK_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(VORVIK_VERSION \"${PROJECT_VERSION}\")
  set(VORVIK_PROGRAMS \"$<TARGET_FILE:vorvik-module>;$<TARGET_FILE:take-topics-from-module>\")
  set(VORVIK_NOTICE_FILES \"${VORVIK_FONTS};${VORVIK_QT_TRANSLATION}\")
  set(VORVIK_QT_PLUGIN_DIR \"${VORVIK_QT_PLUGIN_DIR}\")
  set(VORVIK_QT_PLUGINS \"${VORVIK_QT_PLUGINS}\")
")
install(SCRIPT cmake/BundleQt.cmake)

# Desktop entry, icons, metainfo and the menu scripts.
install(FILES packaging/${VORVIK_APP_ID}.desktop DESTINATION share/applications)
# The screenshot is README's picture, published beside the home page.
string(REGEX REPLACE "/+$" "" VORVIK_SCREENSHOT "${VORVIK_HOME_PAGE}")
string(APPEND VORVIK_SCREENSHOT /book.png)
configure_file(packaging/${VORVIK_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${VORVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VORVIK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(icon IN LISTS VORVIK_ICONS)
  string(REPLACE ":" ";" parts ${icon})
  list(GET parts 0 size)
  list(GET parts 1 file)
  get_filename_component(extension ${file} LAST_EXT)
  if(size STREQUAL "scalable")
    set(folder scalable)
  else()
    set(folder ${size}x${size})
  endif()
  install(FILES ${file} DESTINATION share/icons/hicolor/${folder}/apps RENAME ${VORVIK_APP_ID}${extension})
endforeach()
install(PROGRAMS packaging/add-to-menu packaging/remove-from-menu DESTINATION .)
# The program's own licence and the user's short guide; the notices of what
# the folder bundles are laid out by BundleQt.cmake in licenses/.
install(FILES LICENSE packaging/README DESTINATION .)

# dist/vorvik-<version>-linux-<arch>.tar.xz, holding the one folder of the same name.
set(CPACK_GENERATOR TXZ)
set(CPACK_PACKAGE_NAME vorvik)
set(CPACK_PACKAGE_FILE_NAME vorvik-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)
include(CPack)
