# Bundle resources of Tolvex: string and theme tables, the templates of the label list and the
# passcode store, images and translations are compiled into TolvexCore as ":/Setting.plist",
# ":/UI.plist", ":/HideKind.plist", ":/HideInfo.plist",
# ":/images/<Name>.svg" and ":/i18n/<code>.qm".
set(TOLVEX_LANGUAGES en ja es fr de zh-Hant)

file(GLOB TOLVEX_IMAGES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/images/*.svg)
qt_add_resources(TolvexCore "bundle"
  PREFIX "/"
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES
    ${CMAKE_CURRENT_LIST_DIR}/Setting.plist
    ${CMAKE_CURRENT_LIST_DIR}/UI.plist
    ${CMAKE_CURRENT_LIST_DIR}/HideKind.plist
    ${CMAKE_CURRENT_LIST_DIR}/HideInfo.plist
    ${TOLVEX_IMAGES})

# lrelease only: the .ts files are edited by hand (or in Linguist), never regenerated from
# sources, so no lupdate target may overwrite them.
if(TARGET Qt6::lrelease)
  set(ts_files "")
  foreach(code IN LISTS TOLVEX_LANGUAGES)
    list(APPEND ts_files ${CMAKE_CURRENT_LIST_DIR}/translations/Tolvex_${code}.ts)
  endforeach()
  set_source_files_properties(${ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  qt_add_lrelease(TolvexCore TS_FILES ${ts_files} QM_FILES_OUTPUT_VARIABLE qm_files OPTIONS -silent)
  foreach(code IN LISTS TOLVEX_LANGUAGES)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/i18n/Tolvex_${code}.qm
      PROPERTIES QT_RESOURCE_ALIAS ${code}.qm)
  endforeach()
  qt_add_resources(TolvexCore "translations" PREFIX "/i18n" FILES ${qm_files})
else()
  message(WARNING "Qt LinguistTools not found (qt6-l10n-tools, qt6-tools-dev): Tolvex is built without translations")
endif()

# Static check of the resources: every key translated, every theme key and image present.
find_package(Python3 QUIET COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME ResourcesComplete
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-resources ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(ResourcesComplete PROPERTIES LABELS app)
endif()

# Installation: the program, the library it links, and on freedesktop systems a menu entry
# with the application icon, both named after the bundle identifier.
include(GNUInstallDirs)
if(UNIX AND NOT APPLE)
  set_target_properties(Tolvex PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
install(TARGETS Tolvex Zovo
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  BUNDLE DESTINATION .)
if(UNIX AND NOT APPLE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Tolvex.desktop.in
    ${CMAKE_CURRENT_BINARY_DIR}/${TOLVEX_BUNDLE_ID}.desktop @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TOLVEX_BUNDLE_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/images/AppIcon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${TOLVEX_BUNDLE_ID}.svg)
endif()
