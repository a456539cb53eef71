# Help pages: one HTML page per help context id and language, copied into the
# application folder (Help/Ruvantaen/<context>.html, Help/Ruvantafr/<context>.html).
file(GLOB_RECURSE RUVANTA_HELP_PAGES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/Help/*.html)
set(RUVANTA_HELP_OUTPUTS "")
foreach(src IN LISTS RUVANTA_HELP_PAGES)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/data/Help ${src})
  set(dst ${RUVANTA_APP_DIR}/Help/${rel})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Help page ${rel}"
    VERBATIM)
  list(APPEND RUVANTA_HELP_OUTPUTS ${dst})
endforeach()
add_custom_target(ruvanta_help ALL DEPENDS ${RUVANTA_HELP_OUTPUTS})
# The program and every test program (they all link the library) find the
# pages in place.
add_dependencies(ruvanta ruvanta_help)
add_dependencies(ruvanta_lib ruvanta_help)
