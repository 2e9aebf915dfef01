# The map page's Leaflet library (Debian libjs-leaflet) beside mapping/map.html:
# leaflet.js, leaflet.css and its pictures.
set(leaflet_source /usr/share/javascript/leaflet)
if(EXISTS ${leaflet_source}/leaflet.js)
  foreach(rel leaflet.js leaflet.css images/layers.png images/layers-2x.png images/marker-icon.png
              images/marker-icon-2x.png images/marker-shadow.png)
    set(leaflet_out ${QUORVANE_SEED_DIR}/mapping/${rel})
    add_custom_command(OUTPUT ${leaflet_out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${leaflet_source}/${rel} ${leaflet_out}
      DEPENDS ${leaflet_source}/${rel} VERBATIM)
    list(APPEND seed_outputs ${leaflet_out})
  endforeach()
else()
  message(WARNING "libjs-leaflet is not installed: the dynamic map has no leaflet.js")
endif()
