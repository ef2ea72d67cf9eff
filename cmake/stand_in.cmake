# The tests' stand-in for the real assembler, one definition for every build
# tree that starts it: it records how it was started (or follows the script
# in the song), and is named as the program of this system names the
# assembler (rasm.exe on Windows, rasm elsewhere). Each target lands in its
# folder's runtime output directory, beside the programs that look for it
# beside themselves.
function(zelq_stand_in_assembler target)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/support/fake_assembler.cpp)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME rasm)
  zelq_warnings(${target})
endfunction()

# The reader of the stand-in's records, for the tests of either program.
function(zelq_assembler_records target)
  add_library(${target} STATIC ${PROJECT_SOURCE_DIR}/tests/support/assembler_records.cpp)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
  zelq_warnings(${target})
endfunction()
