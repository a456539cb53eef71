# Master feed database: DB/Sheep.mdb in the application folder, an SQLite file
# (the same format as a user's .rvd feed database) built from the schema and
# the published CSV tables in data/db/ by the host tool ruvanta_mkmasterdb.
# A malformed CSV row or a missing column fails the build with file and line.

add_executable(ruvanta_mkmasterdb
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/BuildError.h
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/CsvTable.h
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/CsvTable.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/CsvText.h
  ${CMAKE_SOURCE_DIR}/src/platform/CsvText.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/MasterDbBuilder.h
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/MasterDbBuilder.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/SqlScript.h
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/SqlScript.cpp)
target_link_libraries(ruvanta_mkmasterdb PRIVATE Qt6::Core Qt6::Sql)
# The CSV reader is the program's own (platform/ needs nothing but Qt Core).
target_include_directories(ruvanta_mkmasterdb PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(ruvanta_mkmasterdb PRIVATE -Wall -Wextra)
# A fixed place, so the tests can run the tool on faulty inputs.
set_target_properties(ruvanta_mkmasterdb PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(RUVANTA_MASTER_DB_DIR ${CMAKE_SOURCE_DIR}/data/db)
set(RUVANTA_MASTER_DB ${RUVANTA_APP_DIR}/DB/Sheep.mdb)
add_custom_command(
  OUTPUT ${RUVANTA_MASTER_DB}
  COMMAND ruvanta_mkmasterdb
    --schema ${RUVANTA_MASTER_DB_DIR}/schema.sql
    --requirements ${RUVANTA_MASTER_DB_DIR}/requirements.csv
    --feeds ${RUVANTA_MASTER_DB_DIR}/feeds.csv
    --out ${RUVANTA_MASTER_DB}
  DEPENDS ruvanta_mkmasterdb
    ${RUVANTA_MASTER_DB_DIR}/schema.sql
    ${RUVANTA_MASTER_DB_DIR}/requirements.csv
    ${RUVANTA_MASTER_DB_DIR}/feeds.csv
  COMMENT "Building the master feed database DB/Sheep.mdb"
  VERBATIM)
add_custom_target(ruvanta_master_db ALL DEPENDS ${RUVANTA_MASTER_DB})
add_dependencies(ruvanta ruvanta_master_db)
