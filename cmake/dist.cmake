# Release files: `cmake --build build --target dist` writes build/dist/
# (VXM.DOC, VXM.CFG, VXM.COM and the LZH, ZIP and floppy-image archives).
set(dist_dir ${CMAKE_BINARY_DIR}/dist)
add_custom_target(dist
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_dist.py
          --source ${CMAKE_SOURCE_DIR} --com ${CMAKE_BINARY_DIR}/VXM.COM --out ${dist_dir}
  COMMENT "Release files in ${dist_dir}"
  VERBATIM)
add_dependencies(dist dos)

# The tests build the release files first, then look at them.
add_test(NAME dist_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target dist)
set_tests_properties(dist_build PROPERTIES FIXTURES_SETUP dist_files TIMEOUT 120)
add_test(NAME dist_manual
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/dist/test_manual.py
                 --source ${CMAKE_SOURCE_DIR} --dist ${dist_dir})
add_test(NAME dist_archives
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/dist/test_archives.py
                 --source ${CMAKE_SOURCE_DIR} --build ${CMAKE_BINARY_DIR})
add_test(NAME dist_floppy
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/harness/run_suite.py
                 --build ${CMAKE_BINARY_DIR} --suite ${CMAKE_SOURCE_DIR}/tests/e2e/dist_floppy.py)
add_test(NAME docs_sessions
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/dist/test_doc_sessions.py)
# The sessions the manual and the README show, typed as written on
# DOSBox-X as a PC-98 from the release floppy image.
add_test(NAME docs_pc98
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/harness/run_suite.py --machine pc98
                 --build ${CMAKE_BINARY_DIR} --suite ${CMAKE_SOURCE_DIR}/tests/e2e/dist_docs.py)
set_tests_properties(dist_manual dist_archives dist_floppy docs_pc98 PROPERTIES
                     FIXTURES_REQUIRED dist_files TIMEOUT 300)
