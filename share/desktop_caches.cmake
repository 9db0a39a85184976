# The desktop's caches of what installed files say: the MIME types of the desktop entries (so
# that "Open with" lists a program at once) and the icon theme's index. Each one is brought up to
# date where its program is installed; a failure is said, and is not the install's.
cmake_policy(VERSION 3.22)

# The cache files under applications and icon_theme that pagrel_update_caches writes.
function(pagrel_cache_files applications icon_theme out)
  set(${out} "${applications}/mimeinfo.cache" "${icon_theme}/icon-theme.cache" PARENT_SCOPE)
endfunction()

function(pagrel_update_caches applications icon_theme)
  find_program(update_desktop_database update-desktop-database)
  if(update_desktop_database AND IS_DIRECTORY "${applications}")
    execute_process(COMMAND "${update_desktop_database}" -q "${applications}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(STATUS "update-desktop-database ${applications} failed: ${failed}")
    endif()
  endif()
  # The theme's index.theme is the system's own (/usr/share/icons/hicolor), not in every prefix.
  find_program(gtk_update_icon_cache gtk-update-icon-cache)
  if(gtk_update_icon_cache AND IS_DIRECTORY "${icon_theme}")
    execute_process(COMMAND "${gtk_update_icon_cache}" -q -t -f "${icon_theme}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(STATUS "gtk-update-icon-cache ${icon_theme} failed: ${failed}")
    endif()
  endif()
endfunction()
