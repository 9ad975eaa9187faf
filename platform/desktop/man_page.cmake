# Writes the manual page vantelo.1 from the program's own `--help` text, so
# that the two never say different things. Run in script mode at build time:
#
#   cmake -DPROGRAM=bin/vantelo -DOUTPUT=vantelo.1 -DVERSION=0.1.0
#         -DCHANGELOG=platform/debian/changelog -DSUMMARY="…" -P man_page.cmake
#
# The page's date is the date of the changelog's latest entry, so the same
# sources give the same page.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --help
  OUTPUT_VARIABLE help RESULT_VARIABLE help_result)
if(NOT help_result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${help_result}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog_date.cmake)
changelog_date("${CHANGELOG}" date)

# roff: a backslash is written \e, a minus sign \-, and a line may not start
# with a dot or an apostrophe.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The help text: "Uso: <synopsis>", a blank line, the description up to the
# next blank line, then "Opções:" and one "  -x, --long  text" line per option.
string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(description "")
set(options "")
set(part usage)
foreach(line IN LISTS lines)
  if(part STREQUAL "usage" AND line MATCHES "^Uso: (.*)$")
    set(synopsis "${CMAKE_MATCH_1}")
    set(part description)
  elseif(line MATCHES "^Op.+es:$")
    set(part options)
  elseif(part STREQUAL "description" AND NOT line STREQUAL "")
    roff_text(text "${line}")
    string(APPEND description "${text}\n")
  elseif(part STREQUAL "options" AND line MATCHES "^  (-[^ ].*[^ ])  +([^ ].*)$")
    set(names "${CMAKE_MATCH_1}")
    roff_text(text "${CMAKE_MATCH_2}")
    # Each name in bold: "\fB\-h\fR, \fB\-\-help\fR".
    string(REPLACE ", " ";" names "${names}")
    set(flags "")
    foreach(name IN LISTS names)
      roff_text(name "${name}")
      if(NOT flags STREQUAL "")
        string(APPEND flags ", ")
      endif()
      string(APPEND flags "\\fB${name}\\fR")
    endforeach()
    string(APPEND options ".TP\n${flags}\n${text}\n")
  endif()
endforeach()
if(synopsis STREQUAL "" OR description STREQUAL "" OR options STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help is not in the form this page is written from:\n${help}")
endif()
string(REGEX REPLACE "^vantelo " "" synopsis_arguments "${synopsis}")
roff_text(synopsis_arguments "${synopsis_arguments}")
roff_text(summary "${SUMMARY}")

file(WRITE "${OUTPUT}.part" ".TH VANTELO 1 \"${date}\" \"vantelo ${VERSION}\" \"Comandos do usuário\"
.SH NOME
vantelo \\- ${summary}
.SH SINOPSE
.B vantelo
${synopsis_arguments}
.SH DESCRIÇÃO
${description}.SH OPÇÕES
${options}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
