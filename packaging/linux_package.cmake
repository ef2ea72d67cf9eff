# The Linux program's install tree (program, manual page, shell completion,
# desktop entry, hicolor icons, AppStream metainfo, copyright and changelog).
include(GNUInstallDirs)

# The hicolor icons are the program's own (shell_qt/), drawn at build time.
get_target_property(icon_dir zelq_hicolor_icons ICON_DIR)

configure_file(org.zelq.conv.metainfo.xml.in org.zelq.conv.metainfo.xml @ONLY)

# The manual page and the changelog, compressed as Debian wants them: the
# most, and without the time in gzip's header, so that a build is repeatable.
# The manual page in English and in each language of the program,
# man/zelq-conv.<language>.1.in.
configure_file(man/zelq-conv.1.in zelq-conv.1 @ONLY)
set(manual_languages fr de es)
set(manual_pages zelq-conv.1)
foreach(language IN LISTS manual_languages)
  configure_file(man/zelq-conv.${language}.1.in zelq-conv.${language}.1 @ONLY)
  list(APPEND manual_pages zelq-conv.${language}.1)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/debian/changelog changelog COPYONLY)
set(compressed "")
foreach(file ${manual_pages} changelog)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/${file} > ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file})
  list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(zelq_compressed_docs ALL DEPENDS ${compressed})

install(TARGETS zelq-conv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What a stripped program still holds and Debian drops (as dh_strip does):
# the compilers' notes.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zelq-conv\")")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zelq-conv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(language IN LISTS manual_languages)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zelq-conv.${language}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1
          RENAME zelq-conv.1.gz)
endforeach()
install(FILES zelq-conv.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zelq-conv)
install(FILES zelq-conv.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.zelq.conv.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The copyright and the changelog, from debian/: in the Debian package's
# build, debhelper installs them itself.
option(ZELQ_INSTALL_DEBIAN_DOCS "Install the copyright and changelog of debian/" ON)
if(ZELQ_INSTALL_DEBIAN_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelq-conv)
endif()
