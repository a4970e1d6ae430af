# Installs the build into a fresh temporary root, as the Debian package lays it out:
#   cmake -DBUILD_DIR=... -DROOT=... -P install_check.cmake
file(REMOVE_RECURSE "${ROOT}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${ROOT} failed: ${status}")
endif()
