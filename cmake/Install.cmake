# Install rules. Only what is named here is installed: the program, its icon, the menu entry,
# the theme icons and the AppStream metainfo. Probes and build-time tools stay in the build tree.
#
# The layout below PREFIX is fixed, because the program finds its icon relative to itself:
#   bin/orvane
#   share/orvane/icon.png                      (looked up as <exe dir>/../share/orvane/icon.png)
#   share/applications/orvane.desktop
#   share/icons/hicolor/<n>x<n>/apps/orvane.png
#   share/metainfo/dev.talmirov.orvane.metainfo.xml

# Keep the build machine's folders out of the program's debug information and __FILE__ texts.
# The targets exist already (this file is included last), so the option is added to each of them.
function(orvane_map_build_paths dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      # The later option wins where both match (the build folder may lie in the source folder).
      target_compile_options(${target} PRIVATE
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
        -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    orvane_map_build_paths(${subdir})
  endforeach()
endfunction()
orvane_map_build_paths(${PROJECT_SOURCE_DIR}/src)

install(TARGETS orvane RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon.png DESTINATION share/orvane)
install(FILES ${PROJECT_SOURCE_DIR}/resources/orvane.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/dev.talmirov.orvane.metainfo.xml
        DESTINATION share/metainfo)
foreach(size ${ORVANE_ICON_SIZES})
  install(FILES ${ORVANE_HICOLOR_DIR}/${size}x${size}/apps/orvane.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
