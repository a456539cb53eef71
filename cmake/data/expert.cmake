# The expert window's texts (adviser list entries, warning, introductions),
# kept with the advisers' other texts in data/expert/ and built into the
# program as a resource, read as :/expert/expert_window_texts.csv.
qt_add_resources(ruvanta_lib ruvanta_expert_texts
  PREFIX "/expert"
  BASE ${CMAKE_SOURCE_DIR}/data/expert
  FILES ${CMAKE_SOURCE_DIR}/data/expert/expert_window_texts.csv)
