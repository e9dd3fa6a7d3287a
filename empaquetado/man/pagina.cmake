# One man page from a built program's --help and --version, with help2man (cmake -P).
#   PROGRAMA   the built program          HELP2MAN  help2man
#   INCLUIR    the page's hand-written sections (.h2m), its NAME line among them
#   SALIDA     the page                   ORDENES   ON: a section with each subcommand's --help
#   VERSION    the project's, for the page's footer
cmake_minimum_required(VERSION 3.25)

get_filename_component(carpeta "${PROGRAMA}" DIRECTORY)
get_filename_component(programa "${PROGRAMA}" NAME)
get_filename_component(destino "${SALIDA}" DIRECTORY)
file(MAKE_DIRECTORY "${destino}")
# Started by name from its folder, so that its usage lines name it and not the build's path; with
# no display and no settings of the one who builds, so the page is the same on every machine.
set(entorno --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XDG_CONFIG_HOME --unset=XDG_CONFIG_DIRS)
execute_process(COMMAND ${CMAKE_COMMAND} -E environment OUTPUT_VARIABLE variables)
string(REGEX MATCHALL "(^|\n)ORVENDAL_[A-Za-z0-9_]*=" propias "${variables}")
foreach(v IN LISTS propias)
  string(REGEX REPLACE "^\n?(ORVENDAL_[A-Za-z0-9_]*)=$" "\\1" v "${v}")
  list(APPEND entorno --unset=${v})
endforeach()
list(APPEND entorno "PATH=${carpeta}:$ENV{PATH}" LC_ALL=C.UTF-8)

# roff: a backslash is \e, a hyphen \-, and a line may not start with a control character.
function(a_roff texto salida)
  string(REPLACE "\\" "\\e" texto "${texto}")
  string(REPLACE "-" "\\-" texto "\n${texto}")
  string(REPLACE "\n." "\n\\&." texto "${texto}")
  string(REPLACE "\n'" "\n\\&'" texto "${texto}")
  string(SUBSTRING "${texto}" 1 -1 texto)
  set(${salida} "${texto}" PARENT_SCOPE)
endfunction()

set(incluidos --include "${INCLUIR}")
if(ORDENES)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${entorno} "${programa}" --help
    OUTPUT_VARIABLE ayuda RESULT_VARIABLE estado)
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "${programa} --help: ${estado}")
  endif()
  # A subcommand's line is indented two spaces and starts with a lower-case name; options start
  # with a hyphen and descriptions are indented further.
  string(REGEX MATCHALL "\n  [a-z][a-z-]*  " candidatos "${ayuda}")
  set(seccion "[COMMANDS]\n")
  foreach(candidato IN LISTS candidatos)
    string(STRIP "${candidato}" orden)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${entorno} "${programa}" ${orden} --help
      OUTPUT_VARIABLE suya RESULT_VARIABLE estado)
    if(NOT estado EQUAL 0)
      continue()
    endif()
    string(REGEX REPLACE "\n+$" "" suya "${suya}")
    a_roff("${suya}" suya)
    string(APPEND seccion ".SS \"${programa} ${orden}\"\n.nf\n${suya}\n.fi\n")
  endforeach()
  file(WRITE "${SALIDA}.ordenes.h2m" "${seccion}")
  list(APPEND incluidos --include "${SALIDA}.ordenes.h2m")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${entorno}
    "${HELP2MAN}" --locale=C.UTF-8 --no-info --section=1 "--source=Historicos Orvendal ${VERSION}" ${incluidos}
    "--output=${SALIDA}" "${programa}"
  RESULT_VARIABLE estado ERROR_VARIABLE errores)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "help2man ${programa}: ${errores}")
endif()
