# The Windows release, packed by scripts/windows-zip.py: a zip holding
# conv.exe, a short README.txt, the licence and the notices of what the
# build links into the program.
install(TARGETS conv RUNTIME DESTINATION .)
# Notepad shows the README; it is written with CR LF line ends, as are the
# licence and the notices.
configure_file(README.txt README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(windows-notices.txt THIRD-PARTY.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
              ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY.txt DESTINATION .)
