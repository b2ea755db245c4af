# Fails when a source or header in PAGES_DIR includes a header of console/window.
file(GLOB files ${PAGES_DIR}/*.h ${PAGES_DIR}/*.cpp)
foreach(f IN LISTS files)
  file(STRINGS "${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*window/")
  if(hits)
    message(FATAL_ERROR "${f} includes the window (${hits}); a page reaches the window through PageHost only")
  endif()
endforeach()
