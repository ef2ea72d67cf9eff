# The Linux program's install tree (program, desktop entry, hicolor icons,
# AppStream metainfo) and its Debian package.
include(GNUInstallDirs)

# The icon script runs Python and renders with rsvg-convert: both are
# looked for here, so that a missing one stops the configuration, not the build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ZELQ_RSVG_CONVERT rsvg-convert REQUIRED)

# The icons are drawn at build time from the one drawing in resources/.
set(icon_sizes 16 32 48 64 128 256)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
set(icon_files "")
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/zelq-conv.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/resources/make_icon.py --hicolor ${icon_dir} ${icon_sizes}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/make_icon.py ${PROJECT_SOURCE_DIR}/resources/hicolor_icon.py
  COMMENT "Drawing the hicolor icons"
  VERBATIM)
add_custom_target(zelq_hicolor_icons ALL DEPENDS ${icon_files})

configure_file(org.zelq.conv.metainfo.xml.in org.zelq.conv.metainfo.xml @ONLY)

install(TARGETS zelq-conv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES zelq-conv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.zelq.conv.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelq-conv)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds: Qt's windowing plugins, without which
# the window cannot open, are only recommended by the Qt libraries; the
# Wayland one is the one whose drops work on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland")
set(CPACK_PACKAGE_DESCRIPTION
    "Drop song sources (.asm files) on the window of zelq-conv, or on its
launcher: for each file in turn it puts the origin line \"org #d500\" in
front of the source, saves the file, and starts the assembler rasm on it.
A file that cannot be read or saved is reported and left as it was.
\"zelq-conv FILE...\" does the same from a terminal, without a window.")
