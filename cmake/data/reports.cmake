# Reports: the report database Rpts/Report.mdb and the report templates
# Rpts/<report>.html in the application folder.
#
# The report database is an SQLite file built from data/reportdb/schema.sql
# (its PRAGMA user_version is the version the program compares with the
# user's copy) and one CSV file per static table, data/reportdb/<Table>.csv,
# by the host tool ruvanta_mkreportdb. The advisers' comment tables live with
# the advisers' other texts, data/expert/Static_<Table>.csv; a grouped source,
# <Table>.grouped.csv, is expanded over the animal and stage pairs of the
# requirement table data/db/requirements.csv. A new static table is a CREATE
# TABLE in the schema, a higher user_version and its CSV file: nothing here
# changes. A malformed CSV row fails the build with file and line.

add_executable(ruvanta_mkreportdb
  ${CMAKE_SOURCE_DIR}/tools/mkreportdb/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkreportdb/ReportDbBuilder.h
  ${CMAKE_SOURCE_DIR}/tools/mkreportdb/ReportDbBuilder.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkreportdb/GroupedTable.h
  ${CMAKE_SOURCE_DIR}/tools/mkreportdb/GroupedTable.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/BuildError.h
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/CsvTable.h
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/CsvTable.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/CsvText.h
  ${CMAKE_SOURCE_DIR}/src/platform/CsvText.cpp
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/SqlScript.h
  ${CMAKE_SOURCE_DIR}/tools/mkmasterdb/SqlScript.cpp)
target_link_libraries(ruvanta_mkreportdb PRIVATE Qt6::Core Qt6::Sql)
# The CSV reader is the program's own (platform/ needs nothing but Qt Core).
target_include_directories(ruvanta_mkreportdb PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(ruvanta_mkreportdb PRIVATE -Wall -Wextra)
set_target_properties(ruvanta_mkreportdb PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(RUVANTA_REPORT_DB_DIR ${CMAKE_SOURCE_DIR}/data/reportdb)
set(RUVANTA_REPORT_DB ${RUVANTA_APP_DIR}/Rpts/Report.mdb)
set(RUVANTA_REPORT_DB_PAIRS ${CMAKE_SOURCE_DIR}/data/db/requirements.csv)
file(GLOB RUVANTA_REPORT_DB_TABLES CONFIGURE_DEPENDS
  ${RUVANTA_REPORT_DB_DIR}/*.csv ${CMAKE_SOURCE_DIR}/data/expert/Static_*.csv)
list(SORT RUVANTA_REPORT_DB_TABLES)
set(RUVANTA_REPORT_DB_TABLE_ARGS "")
foreach(csv IN LISTS RUVANTA_REPORT_DB_TABLES)
  if(csv MATCHES "\\.grouped\\.csv$")
    list(APPEND RUVANTA_REPORT_DB_TABLE_ARGS --grouped-table ${csv})
  else()
    list(APPEND RUVANTA_REPORT_DB_TABLE_ARGS --table ${csv})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${RUVANTA_REPORT_DB}
  COMMAND ruvanta_mkreportdb
    --schema ${RUVANTA_REPORT_DB_DIR}/schema.sql
    ${RUVANTA_REPORT_DB_TABLE_ARGS}
    --pairs ${RUVANTA_REPORT_DB_PAIRS}
    --out ${RUVANTA_REPORT_DB}
  DEPENDS ruvanta_mkreportdb ${RUVANTA_REPORT_DB_DIR}/schema.sql ${RUVANTA_REPORT_DB_TABLES}
    ${RUVANTA_REPORT_DB_PAIRS}
  COMMENT "Building the report database Rpts/Report.mdb"
  VERBATIM)
add_custom_target(ruvanta_report_db ALL DEPENDS ${RUVANTA_REPORT_DB})

ruvanta_copy_data(ruvanta_report_templates Rpts "*.html" "Report template")

# The program and every test program (they all link the library) find the
# report database and the templates in place.
add_dependencies(ruvanta ruvanta_report_db ruvanta_report_templates)
add_dependencies(ruvanta_lib ruvanta_report_db ruvanta_report_templates)
