# Splits sources (and tests, whose tree mirrors src/) into the widget-free core
# and the GUI layer by path. Everything that draws or holds widgets is GUI;
# the rest belongs to the core library, which must not link Qt Widgets.
set(VANTELO_GUI_PATH_REGEX
  "(^|/)ui/|^app/root/|^app/app_|^app/utils/design_system/|^app/utils/tutorial/|^platform/modular/|^(ups_status_monitoring|block_monitoring|status_history|events_and_failures|autonomy_test|ups_history_management|scheduled_task_list|shutdown|proxy|server|snmp|remote_connection|email_server|telegram|oberix)/|^main\\.cpp$")

# vantelo_is_gui_path(<relative path> <out var>)
function(vantelo_is_gui_path rel out)
  if(rel MATCHES "${VANTELO_GUI_PATH_REGEX}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
