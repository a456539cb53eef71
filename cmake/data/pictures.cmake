# Toolbar, menu and feed-list pictures: small SVGs drawn for this program,
# copied into the application folder (Pictures/<list>/<key>.svg).
file(GLOB_RECURSE RUVANTA_PICTURES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/data/Pictures/*.svg)
set(RUVANTA_PICTURE_OUTPUTS "")
foreach(src IN LISTS RUVANTA_PICTURES)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/data/Pictures ${src})
  set(dst ${RUVANTA_APP_DIR}/Pictures/${rel})
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Picture ${rel}"
    VERBATIM)
  list(APPEND RUVANTA_PICTURE_OUTPUTS ${dst})
endforeach()
add_custom_target(ruvanta_pictures ALL DEPENDS ${RUVANTA_PICTURE_OUTPUTS})
add_dependencies(ruvanta ruvanta_pictures)
