# Runs at install time. Copies Qt's plugins for X11 and Wayland into
# plugins/, and into lib/ every library that the program and those plugins
# load, except the base that every desktop has (cmake/SystemLibraries.cmake
# says which, and why). For each library copied, licenses/ gets the
# copyright file of the Debian package it comes from, and the list of every
# bundled file with its package's exact version; lib/system-floor gets what
# the folder needs of the system (cmake/measure-floor.sh).
# Each copied file is told where its neighbours are: a library looks beside
# itself, a plugin two folders up in lib/.

# file(INSTALL) puts DESTDIR in front of its destination itself; every
# other command is given the staged folder, root.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(prefix "${CMAKE_INSTALL_PREFIX}")
find_program(PATCHELF patchelf REQUIRED)
include(${VORVIK_SOURCE_DIR}/cmake/SystemLibraries.cmake)

set(plugins "")
foreach(plugin IN LISTS VORVIK_QT_PLUGINS)
  set(source ${VORVIK_QT_PLUGIN_DIR}/${plugin})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "Qt plugin missing: ${source} (scripts/install-deps --release installs it)")
  endif()
  get_filename_component(folder ${plugin} DIRECTORY)
  file(INSTALL DESTINATION ${prefix}/plugins/${folder} TYPE SHARED_LIBRARY FILES ${source})
  list(APPEND plugins ${source})
endforeach()

# A system-side library is excluded by its name, before it is looked up, so
# what it loads in turn is not followed either.
file(GET_RUNTIME_DEPENDENCIES
  MODULES ${VORVIK_PROGRAMS} ${plugins}
  RESOLVED_DEPENDENCIES_VAR libraries
  UNRESOLVED_DEPENDENCIES_VAR unresolved
  PRE_EXCLUDE_REGEXES ${VORVIK_SYSTEM_LIBRARIES})
if(unresolved)
  message(FATAL_ERROR "Libraries not found: ${unresolved}")
endif()
file(INSTALL DESTINATION ${prefix}/lib TYPE SHARED_LIBRARY FOLLOW_SYMLINK_CHAIN FILES ${libraries})

file(GLOB copied_libraries LIST_DIRECTORIES false ${root}/lib/*.so*)
foreach(library IN LISTS copied_libraries)
  if(NOT IS_SYMLINK ${library})
    execute_process(COMMAND ${PATCHELF} --set-rpath $ORIGIN ${library} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
file(GLOB_RECURSE copied_plugins ${root}/plugins/*.so)
foreach(plugin IN LISTS copied_plugins)
  execute_process(COMMAND ${PATCHELF} --set-rpath $ORIGIN/../../lib ${plugin} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

execute_process(COMMAND sh ${VORVIK_SOURCE_DIR}/cmake/measure-floor.sh ${root} COMMAND_ERROR_IS_FATAL ANY)

# The notices: each bundled file's Debian package carries its copyright and
# licence texts in /usr/share/doc/<package>/copyright.
set(packages "")
set(bundled "")
foreach(file IN LISTS libraries plugins VORVIK_NOTICE_FILES)
  file(REAL_PATH ${file} real)
  # Where it lies in the folder.
  get_filename_component(name ${real} NAME)
  list(FIND plugins ${file} plugin)
  if(plugin GREATER -1)
    file(RELATIVE_PATH placed ${VORVIK_QT_PLUGIN_DIR} ${file})
    set(placed plugins/${placed})
  elseif(name MATCHES "\\.ttf$")
    set(placed fonts/${name})
  elseif(name MATCHES "\\.qm$")
    set(placed translations/${name})
  else()
    set(placed lib/${name})
  endif()
  execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    # usrmerge: the package may list the file under /lib rather than /usr/lib.
    string(REGEX REPLACE "^/usr/" "/" real ${real})
    execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  endif()
  if(failed)
    message(FATAL_ERROR "No Debian package owns ${file}: its licence cannot be shipped")
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  string(REGEX REPLACE ":.*$" "" owner "${owner}")
  list(APPEND packages ${owner})
  execute_process(COMMAND dpkg-query -W "-f=\${Version}\t\${source:Package}\t\${source:Version}" ${owner}
    OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND bundled "${placed}\t${owner}\t${version}")
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
# Debian's copyright files name the common licences by their path in
# /usr/share/common-licenses rather than repeat them: those come along too.
file(REMOVE_RECURSE ${root}/licenses)
set(common "")
foreach(package IN LISTS packages)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${package} has no ${copyright}")
  endif()
  configure_file(${copyright} ${root}/licenses/${package}/copyright COPYONLY)
  file(STRINGS ${copyright} mentions REGEX "/usr/share/common-licenses/[A-Za-z0-9.+-]+")
  foreach(line IN LISTS mentions)
    string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9+-]+(\\.[0-9]+)?" names "${line}")
    list(APPEND common ${names})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES common)
foreach(text IN LISTS common)
  if(EXISTS ${text})
    file(INSTALL DESTINATION ${prefix}/licenses/common-licenses FILES ${text} FOLLOW_SYMLINK_CHAIN)
  endif()
endforeach()

# What came from which package, at which version, and how to get its source.
list(SORT bundled)
string(REPLACE ";" "\n" bundled "${bundled}")
file(WRITE ${root}/licenses/bundled-files.txt
  "# Every file this folder bundles: where it lies, the Debian package it was taken from, that package's\n"
  "# exact version, and the source package with its version (tab-separated).\n"
  "${bundled}\n")
configure_file(${VORVIK_SOURCE_DIR}/packaging/licenses-README ${root}/licenses/README @ONLY)
