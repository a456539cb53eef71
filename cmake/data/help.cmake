# Help pages: one HTML page per help context id and language, copied into the
# application folder (Help/Ruvantaen/<context>.html, Help/Ruvantafr/<context>.html).
ruvanta_copy_data(ruvanta_help Help "*.html" "Help page")
# The program and every test program (they all link the library) find the
# pages in place.
add_dependencies(ruvanta ruvanta_help)
add_dependencies(ruvanta_lib ruvanta_help)
