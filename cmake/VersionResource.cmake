# The file version (four numbers, from project()) written into a Windows executable's
# version resource, where the Explorer's properties and version readers find it.
enable_language(RC)

# tarvix_version_resource(target "description")
function(tarvix_version_resource target description)
  set(TARVIX_RC_DESCRIPTION "${description}")
  set(TARVIX_RC_FILENAME "${target}.exe")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
