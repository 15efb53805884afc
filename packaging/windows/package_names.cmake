# Read by cpack for each generator: the installer and the portable zip take names of their own.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "tarvena-${CPACK_PACKAGE_VERSION}-setup")
else()
  set(CPACK_PACKAGE_FILE_NAME "tarvena-${CPACK_PACKAGE_VERSION}-windows-x64")
endif()
