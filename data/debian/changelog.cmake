# Run by cpack once it has installed the package's files into its staging folder: writes the
# Debian changelog there, signed by the package's maintainer (CPACK_DEBIAN_PACKAGE_MAINTAINER,
# from VELMORA_MAINTAINER or "cpack -D"), compressed as Debian keeps it (gzip -9n). The package is native (its version has
# no Debian revision: the developers make it themselves), so its changelog is changelog.gz.
set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_VELMORA_DOC_DIR}")
if(NOT IS_DIRECTORY "${doc}")
  message(FATAL_ERROR "the package's document folder ${doc} was not installed")
endif()
configure_file("${CPACK_VELMORA_CHANGELOG}" "${doc}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${doc}/changelog")
endif()
