# SPDX-License-Identifier: MIT
# ZorvantaInstall.cmake: install rules that decide at install time, when the
# prefix and the kind of install are known for sure.

# Debian keeps the programs of a game in /usr/games (its policy, 11.11), so
# the package's CPack run sets ZORVANTA_PROGRAMS_DIR=games in the environment;
# every other install puts them in the bin directory. The data stays under
# share, which is as far from games as from bin.
set(ZORVANTA_PROGRAMS_DIR_CODE "
  set(ZORVANTA_PROGRAMS_DIR \"${CMAKE_INSTALL_BINDIR}\")
  if(DEFINED ENV{ZORVANTA_PROGRAMS_DIR})
    set(ZORVANTA_PROGRAMS_DIR \"\$ENV{ZORVANTA_PROGRAMS_DIR}\")
  endif()
")

# zorvanta_install_programs(<target>...)
function(zorvanta_install_programs)
  install(CODE "${ZORVANTA_PROGRAMS_DIR_CODE}")
  install(TARGETS ${ARGN} RUNTIME DESTINATION "\${ZORVANTA_PROGRAMS_DIR}")
endfunction()

# zorvanta_install_configured(<template> DESTINATION <dir> [RENAME <name>]
#                             [COPYONLY] [GZIP] [COMPONENT <c> [EXCLUDE_FROM_ALL]])
#
# A file that names where things are installed is written during the install,
# for the prefix given to `cmake --install --prefix` or CPack's /usr is not the
# one configured: @ZORVANTA_BIN@ is the full directory of the programs,
# @CMAKE_INSTALL_FULL_DATADIR@ the full data directory, @PROJECT_VERSION@ and
# @ZORVANTA_APP_ID@ the project's. GZIP compresses it with `gzip -9n`, as
# Debian wants man pages and changelogs: no name and no time in the header,
# so the same tree gives the same bytes.
function(zorvanta_install_configured template)
  cmake_parse_arguments(PARSE_ARGV 1 arg "COPYONLY;GZIP;EXCLUDE_FROM_ALL" "DESTINATION;RENAME;COMPONENT" "")
  if(NOT arg_DESTINATION)
    message(FATAL_ERROR "zorvanta_install_configured: no DESTINATION for ${template}")
  endif()
  get_filename_component(template "${template}" ABSOLUTE)
  if(arg_RENAME)
    set(name "${arg_RENAME}")
  else()
    get_filename_component(name "${template}" NAME)
    string(REGEX REPLACE "\\.in$" "" name "${name}")
  endif()
  set(mode "@ONLY")
  if(arg_COPYONLY)
    set(mode "COPYONLY")
  endif()
  set(installed "${name}")
  set(compress "")
  if(arg_GZIP)
    string(APPEND installed ".gz")
    set(compress "execute_process(COMMAND gzip -9n -c \"\${stage}/${name}\" OUTPUT_FILE \"\${stage}/${installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
  endif()
  set(where "")
  if(arg_COMPONENT)
    list(APPEND where COMPONENT "${arg_COMPONENT}")
  endif()
  if(arg_EXCLUDE_FROM_ALL)
    list(APPEND where EXCLUDE_FROM_ALL)
  endif()

  # Staged apart for each destination: the scratch install of the tests and
  # CPack's may run at once from the same build, each with its own prefix.
  install(CODE "${ZORVANTA_PROGRAMS_DIR_CODE}
    set(ZORVANTA_APP_ID \"${ZORVANTA_APP_ID}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    set(ZORVANTA_BIN \"\${ZORVANTA_PROGRAMS_DIR}\")
    set(CMAKE_INSTALL_FULL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(destination \"${arg_DESTINATION}\")
    foreach(dir ZORVANTA_BIN CMAKE_INSTALL_FULL_DATADIR destination)
      if(NOT IS_ABSOLUTE \"\${\${dir}}\")
        set(\${dir} \"\${CMAKE_INSTALL_PREFIX}/\${\${dir}}\")
      endif()
    endforeach()
    string(SHA1 stage \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(stage \"${CMAKE_CURRENT_BINARY_DIR}/install-time/\${stage}\")
    configure_file(\"${template}\" \"\${stage}/${name}\" ${mode})
    ${compress}
    file(INSTALL DESTINATION \"\${destination}\" TYPE FILE FILES \"\${stage}/${installed}\"
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(REMOVE_RECURSE \"\${stage}\")
  " ${where})
endfunction()
