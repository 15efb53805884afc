# cmake -DCLI=<tarvena-cli> -DVERSION=<version> -DOUTPUT=<file.1> -P man_page.cmake
#
# Writes the manual page of tarvena-cli from its own --help and the --help of each of its
# subcommands, so that the page never drifts from the program.

function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  # A line that starts with a dot or an apostrophe would be read as a request.
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(help_of out)
  execute_process(COMMAND ${CLI} ${ARGN} --help
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status
                  ENCODING UTF-8)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${status}): ${errors}")
  endif()
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(main_help)
# The subcommands are the lines of the "Команды:" block: a name, then its description.
set(subcommands "")
string(REGEX MATCH "Команды:\n.*" block "${main_help}")
string(REPLACE "\n" ";" block_lines "${block}")
foreach(line IN LISTS block_lines)
  if(line MATCHES "^  ([a-z0-9][a-z0-9-]*)( |$)")
    list(APPEND subcommands "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT subcommands)
  message(FATAL_ERROR "no subcommands found in the help of ${CLI}")
endif()

roff_escape("${main_help}" main_roff)
set(page ".TH TARVENA\\-CLI 1 \"\" \"Тарвена Отчеты ${VERSION}\" \"Команды пользователя\"
.SH ИМЯ
tarvena\\-cli \\- действия программы «Тарвена Отчеты» из командной строки
.SH СИНТАКСИС
.B tarvena\\-cli
.I команда
.RI [ параметры ]
.SH ОПИСАНИЕ
Каждая команда выполняет действие одной вкладки окна
.BR tarvena (1)
и сообщает о ходе работы и итоге по одному объекту JSON в строке.
Журнал ошибок \\fIerror.log\\fR пишется в рабочую папку.
.PP
.nf
${main_roff}
.fi
.SH КОМАНДЫ
")
foreach(command IN LISTS subcommands)
  help_of(command_help ${command})
  roff_escape("${command_help}" command_roff)
  string(REPLACE "-" "\\-" command_name "${command}")
  string(APPEND page ".SS ${command_name}\n.nf\n${command_roff}\n.fi\n")
endforeach()
string(APPEND page ".SH \"СМ. ТАКЖЕ\"\n.BR tarvena (1)\n")
file(WRITE "${OUTPUT}" "${page}")
