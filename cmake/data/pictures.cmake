# Toolbar, menu and feed-list pictures: small SVGs drawn for this program,
# copied into the application folder (Pictures/<list>/<key>.svg).
ruvanta_copy_data(ruvanta_pictures Pictures "*.svg" "Picture")
add_dependencies(ruvanta ruvanta_pictures)
