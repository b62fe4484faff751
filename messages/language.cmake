# qx_language(<target> SOURCE <source> OUTPUT <file.lng>): compiles a
# language source with qxlngc at build time. A relative SOURCE is taken from
# the calling folder, a relative OUTPUT goes to its build folder.
function(qx_language target)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "" ${ARGN})
  if(NOT ARG_SOURCE OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "qx_language(${target}) needs SOURCE and OUTPUT")
  endif()
  get_filename_component(source "${ARG_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND qxlngc "${source}" "${output}"
    DEPENDS qxlngc "${source}"
    COMMENT "Compiling language file ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
