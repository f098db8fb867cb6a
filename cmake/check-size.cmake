# cmake -DFILE=... -DLIMIT=... -P check-size.cmake: fails when FILE is
# larger than LIMIT bytes, and removes it then, so that the next build
# links it again; otherwise prints its size and headroom.
file(SIZE ${FILE} size)
get_filename_component(name ${FILE} NAME)
math(EXPR headroom "${LIMIT} - ${size}")
if(headroom LESS 0)
  file(REMOVE ${FILE})
  math(EXPR over "0 - ${headroom}")
  message(FATAL_ERROR "${name}: ${size} bytes, ${over} over the limit of ${LIMIT}")
endif()
message(STATUS "${name}: ${size} bytes, ${headroom} bytes under the limit of ${LIMIT}")
