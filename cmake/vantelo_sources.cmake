# Splits sources (and tests, whose tree mirrors src/) into the widget-free core
# and the GUI layer by path. Everything that draws or holds widgets is GUI;
# the rest belongs to the core library, which must not link Qt Widgets.
set(VANTELO_GUI_PATH_REGEX
  "(^|/)ui/|^app/root/|^app/app_|^app/utils/design_system/|^platform/modular/|^(ups_status_monitoring|block_monitoring|status_history|events_and_failures|autonomy_test|ups_history_management|scheduled_task_list|shutdown|proxy|server|snmp|remote_connection|email_server|telegram|oberix)/|^main\\.cpp$")

# vantelo_is_gui_path(<relative path> <out var>)
function(vantelo_is_gui_path rel out)
  if(rel MATCHES "${VANTELO_GUI_PATH_REGEX}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# CMake 3.25 with Ninja reruns moc only when a file it has already scanned
# changes, so a header added later would never be scanned. When a target's
# source list changes, drop its moc step's stamp so that it runs again.
function(vantelo_rescan_moc_on_new_sources)
  foreach(target_name IN LISTS ARGN)
    get_target_property(target_sources ${target_name} SOURCES)
    get_target_property(target_binary_dir ${target_name} BINARY_DIR)
    string(SHA1 sources_hash "${target_sources}")
    set(sources_stamp "${target_binary_dir}/${target_name}_sources.sha1")
    set(previous_hash "")
    if(EXISTS "${sources_stamp}")
      file(READ "${sources_stamp}" previous_hash)
    endif()
    if(NOT previous_hash STREQUAL sources_hash)
      file(REMOVE "${target_binary_dir}/${target_name}_autogen/timestamp")
      file(WRITE "${sources_stamp}" "${sources_hash}")
    endif()
  endforeach()
endfunction()
