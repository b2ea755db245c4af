# cmake -DSRC=file -DDST=file -P copy-if-exists.cmake: copies SRC to DST when SRC exists.
if(EXISTS "${SRC}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
