# Copies the sample collection into the program folder, leaving every file
# that already exists there as it is.
file(GLOB_RECURSE sample_files RELATIVE ${SOURCE} ${SOURCE}/Appendix.lst ${SOURCE}/Files/*)
file(MAKE_DIRECTORY ${DESTINATION}/Files)
foreach(relative IN LISTS sample_files)
  if(NOT EXISTS ${DESTINATION}/${relative})
    get_filename_component(folder ${DESTINATION}/${relative} DIRECTORY)
    file(COPY ${SOURCE}/${relative} DESTINATION ${folder})
  endif()
endforeach()
