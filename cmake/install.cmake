# Where `cmake --install` puts the program.
#
# Portable (VARNOLITH_PORTABLE=ON, as scripts/run.sh builds it): the executables go straight
# into the prefix, which becomes the program folder with the data beside them.
#
# Otherwise the usual layout of a Linux system under the prefix: the executables in bin, the
# desktop entry, icons and AppStream metainfo in share, the README, the guide and the copyright
# in share/doc/varnolith. The program then keeps its data in ~/Varnolith. CPack builds the
# Debian package from this layout (scripts/package.sh).
option(VARNOLITH_PORTABLE "Install the executables into the prefix itself, as a program folder" OFF)

set(VARNOLITH_APP_ID de.varnolith.Varnolith)
set(VARNOLITH_EXECUTABLES varnolith)
if(TARGET varnolith-tool)
  list(APPEND VARNOLITH_EXECUTABLES varnolith-tool)
endif()

if(VARNOLITH_PORTABLE)
  install(TARGETS ${VARNOLITH_EXECUTABLES} RUNTIME DESTINATION .)
  return()
endif()

include(GNUInstallDirs)
# Installing and packaging take the executables as built: "cmake --build" comes first (the
# scripts do it), so CPack never rebuilds a whole test tree before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS ${VARNOLITH_EXECUTABLES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(VARNOLITH_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/desktop)
install(FILES ${VARNOLITH_DESKTOP_DIR}/${VARNOLITH_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARNOLITH_DESKTOP_DIR}/${VARNOLITH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VARNOLITH_DESKTOP_DIR}/icons/${VARNOLITH_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${VARNOLITH_DESKTOP_DIR}/icons/${size}x${size}/${VARNOLITH_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(VARNOLITH_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/varnolith)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${VARNOLITH_DESKTOP_DIR}/copyright DESTINATION ${VARNOLITH_DOC_DIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/anleitung.md)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/anleitung.md DESTINATION ${VARNOLITH_DOC_DIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/bilder DESTINATION ${VARNOLITH_DOC_DIR} OPTIONAL
          PATTERN controls.tsv EXCLUDE)
endif()

# The Debian package: dependencies on shared libraries found by dpkg-shlibdeps, the fonts that
# the print-outs ask for by name, and the platform plugins that draw the windows.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE VARNOLITH_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT VARNOLITH_DEB_ARCH)
  set(VARNOLITH_DEB_ARCH amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnolith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varnolith-Entwicklung")
# No address of a person: problems go to whoever handed out the package.
set(CPACK_PACKAGE_CONTACT "Varnolith-Entwicklung")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Notenbuch für Lehrerinnen und Lehrer")
# The long description below the summary; CPack indents its lines and marks the empty ones.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Varnolith führt die Klassen und Gruppen, die eine Lehrerin oder ein Lehrer an
einer weiterführenden Schule unterrichtet, mit ihren Schülern und zu jedem Fach eine Notenliste:
Arbeiten in bis zu drei gewichteten Notengruppen, als Noten, Punkte oder Fehler eingegeben.
Daraus berechnet das Programm die Schnitte jeder Arbeit, jedes Schülers und der Klasse nach
festen Regeln (abgeschnitten, nie aufgerundet) und schlägt die Zeugnisnoten vor.

Es druckt Notenspiegel, Durchschnitte, Gesamtlisten, Arbeitsprotokolle, Mitteilungen an die
Eltern und Etiketten, auf einem Drucker oder als PDF-Datei, speichert die Gesamtliste als
Tabelle für Tabellenprogramme und exportiert die Zeugnisnoten für 5PlusWin und SK-Zeugnis.
Dazu kommen Stoffpläne, ein Stundenplan, die Sicherung auf einen Wechseldatenträger, der
Abgleich zwischen Schul- und Heimrechner und der Wechsel ins neue Schuljahr.

Alle Daten liegen als Textdateien im Ordner ~/Varnolith des Benutzers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VARNOLITH_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME varnolith_${PROJECT_VERSION}_${VARNOLITH_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-image-formats-plugins")
include(CPack)
