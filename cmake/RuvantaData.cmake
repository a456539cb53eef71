# Each data step (master database, report templates, help pages, pictures)
# lives in its own file under cmake/data/ so they can be added independently.
file(GLOB RUVANTA_DATA_STEPS ${CMAKE_SOURCE_DIR}/cmake/data/*.cmake)
foreach(step IN LISTS RUVANTA_DATA_STEPS)
  include(${step})
endforeach()
