# Runs at install time. Copies Qt's plugins for X11 and Wayland into
# plugins/, and into lib/ the libraries of Qt's own that the program and
# those plugins load, with the few that only Qt brings (ICU, whose name
# carries its version; double-conversion, BLAKE2, PCRE2 for UTF-16, MD4C).
# Everything else a desktop has (glibc, libstdc++, X and Wayland client
# libraries, fontconfig, freetype, GL, ...) stays the system's.
# Each copied file is told where its neighbours are: a library looks beside
# itself, a plugin two folders up in lib/.

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
find_program(PATCHELF patchelf REQUIRED)

set(plugins "")
foreach(plugin IN LISTS VORVIK_QT_PLUGINS)
  set(source ${VORVIK_QT_PLUGIN_DIR}/${plugin})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "Qt plugin missing: ${source} (scripts/install-deps --release installs it)")
  endif()
  get_filename_component(folder ${plugin} DIRECTORY)
  file(INSTALL DESTINATION ${root}/plugins/${folder} TYPE SHARED_LIBRARY FILES ${source})
  list(APPEND plugins ${source})
endforeach()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${VORVIK_EXECUTABLE}
  MODULES ${plugins}
  RESOLVED_DEPENDENCIES_VAR libraries
  UNRESOLVED_DEPENDENCIES_VAR unresolved
  POST_INCLUDE_REGEXES "/libQt6[^/]*$" "/libicu[^/]*$" "/libdouble-conversion[^/]*$" "/libb2[^/]*$"
                       "/libpcre2-16[^/]*$" "/libmd4c[^/]*$"
  POST_EXCLUDE_REGEXES ".*")
if(unresolved)
  message(FATAL_ERROR "Libraries not found: ${unresolved}")
endif()
file(INSTALL DESTINATION ${root}/lib TYPE SHARED_LIBRARY FOLLOW_SYMLINK_CHAIN FILES ${libraries})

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
