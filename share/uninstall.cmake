# The uninstall target: removes what the last install from this build tree put in place, as its
# record says: the files, the caches it made, and the folders it made once nothing else is left
# in them. The caches that were there before are brought up to date again.
#   cmake -DPAGREL_RECORD=FILE -P uninstall.cmake
cmake_policy(VERSION 3.22)
if(NOT EXISTS "${PAGREL_RECORD}")
  message(FATAL_ERROR "nothing to uninstall: no install from this build tree is recorded "
                      "(${PAGREL_RECORD})")
endif()
include("${PAGREL_RECORD}")
include("${CMAKE_CURRENT_LIST_DIR}/desktop_caches.cmake")

foreach(file IN LISTS recorded_files recorded_caches)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
# The caches left are those that were there before.
pagrel_cache_files("${recorded_applications}" "${recorded_icon_theme}" caches)
list(GET caches 0 applications_cache)
list(GET caches 1 icon_theme_cache)
set(applications "")
set(icon_theme "")
if(EXISTS "${applications_cache}")
  set(applications "${recorded_applications}")
endif()
if(EXISTS "${icon_theme_cache}")
  set(icon_theme "${recorded_icon_theme}")
endif()
pagrel_update_caches("${applications}" "${icon_theme}")
foreach(dir IN LISTS recorded_dirs)
  file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    message(STATUS "Removing ${dir}")
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
file(REMOVE "${PAGREL_RECORD}")
