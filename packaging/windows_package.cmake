# The Windows release: a zip holding conv.exe, a short README.txt and the
# licence.
install(TARGETS conv RUNTIME DESTINATION .)
# Notepad shows the README; it is written with CR LF line ends.
configure_file(README.txt README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
# The licence, with CR LF line ends as well.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(windows_kind win32)
else()
  set(windows_kind win64)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME zelq-song-complier-${PROJECT_VERSION}-${windows_kind})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
