# The last step of an install with no DESTDIR: brings the desktop's caches up to date, records
# for the uninstall target what the install put in place, and says when the program's folder is
# not on PATH. Set by install_begin.cmake: pagrel_made_dirs, pagrel_made_caches.
cmake_policy(VERSION 3.22)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/desktop_caches.cmake")

set(applications "${CMAKE_INSTALL_PREFIX}/${pagrel_datadir}/applications")
set(icon_theme "${CMAKE_INSTALL_PREFIX}/${pagrel_datadir}/icons/hicolor")
pagrel_cache_files("${applications}" "${icon_theme}" caches)
set(there_before "")
foreach(cache IN LISTS caches)
  if(EXISTS "${cache}")
    list(APPEND there_before "${cache}")
  endif()
endforeach()
pagrel_update_caches("${applications}" "${icon_theme}")
foreach(cache IN LISTS caches)
  if(EXISTS "${cache}" AND NOT cache IN_LIST there_before)
    list(APPEND pagrel_made_caches "${cache}")
  endif()
endforeach()

# Deepest first: a folder sorts after every folder inside it.
list(REMOVE_DUPLICATES pagrel_made_dirs)
list(SORT pagrel_made_dirs ORDER DESCENDING)
list(REMOVE_DUPLICATES pagrel_made_caches)
# The record is CMake code that the uninstall includes: every value is quoted as CMake reads it.
function(pagrel_record_value name value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  file(APPEND "${pagrel_record}" "set(${name} \"${value}\")\n")
endfunction()
file(WRITE "${pagrel_record}"
  "# What the last install from this build tree put in place, for the uninstall target.\n")
pagrel_record_value(recorded_prefix "${CMAKE_INSTALL_PREFIX}")
pagrel_record_value(recorded_applications "${applications}")
pagrel_record_value(recorded_icon_theme "${icon_theme}")
pagrel_record_value(recorded_files "${CMAKE_INSTALL_MANIFEST_FILES}")
pagrel_record_value(recorded_caches "${pagrel_made_caches}")
pagrel_record_value(recorded_dirs "${pagrel_made_dirs}")

set(bin "${CMAKE_INSTALL_PREFIX}/${pagrel_bindir}")
string(REPLACE ":" ";" path "$ENV{PATH}")
if(NOT bin IN_LIST path)
  message(STATUS "${bin} is not on PATH: start the program as ${bin}/pagrel, or add the folder "
                 "to PATH (Debian's ~/.profile adds ~/.local/bin at login once it exists)")
endif()
