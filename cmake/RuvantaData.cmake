# Each data step (master database, report templates, help pages, pictures)
# lives in its own file under cmake/data/ so they can be added independently.

# Copies the files of data/<folder> matching <pattern> into the application
# folder under the same name, as the custom target <target>.
function(ruvanta_copy_data target folder pattern label)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/${folder}/${pattern})
  set(outputs "")
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/data/${folder} ${src})
    set(dst ${RUVANTA_APP_DIR}/${folder}/${rel})
    add_custom_command(OUTPUT ${dst}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
      DEPENDS ${src}
      COMMENT "${label} ${rel}"
      VERBATIM)
    list(APPEND outputs ${dst})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

file(GLOB RUVANTA_DATA_STEPS ${CMAKE_SOURCE_DIR}/cmake/data/*.cmake)
foreach(step IN LISTS RUVANTA_DATA_STEPS)
  include(${step})
endforeach()
