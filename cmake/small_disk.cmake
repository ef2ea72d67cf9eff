# The full-disk tests' small disk: a CTest fixture mounts it before the first
# test that needs it and unmounts it after the last, so that no build leaves
# a mount behind. The tests find it through ZELQ_SMALL_DISK, and use it only
# where its mark says it was mounted.
function(zelq_needs_small_disk)
  set(disk ${CMAKE_BINARY_DIR}/small-disk)
  get_property(defined GLOBAL PROPERTY zelq_small_disk_fixture)
  if(NOT defined)
    set_property(GLOBAL PROPERTY zelq_small_disk_fixture ON)
    set(script ${PROJECT_SOURCE_DIR}/scripts/small-disk.sh)
    add_test(NAME small_disk_mount COMMAND sh ${script} mount ${disk})
    add_test(NAME small_disk_unmount COMMAND sh ${script} unmount ${disk})
    set_tests_properties(small_disk_mount PROPERTIES FIXTURES_SETUP small_disk)
    set_tests_properties(small_disk_unmount PROPERTIES FIXTURES_CLEANUP small_disk)
  endif()
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED small_disk)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "ZELQ_SMALL_DISK=${disk}")
  endforeach()
endfunction()
