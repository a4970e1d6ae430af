# The layers, locked by the build. Sources include headers with their folder
# ("io/CircuitFile.h"), and no target has the source root on its include path: each library
# publishes its own folder alone, through a folder of its own under the build folder holding one
# link to it. A target therefore finds exactly the headers of the libraries it links, directly
# or through them, and a wrong include fails to compile ("No such file or directory"). What a
# library may link is its row of the layer table (chua_layer in the top CMakeLists.txt), checked when the project is configured: a link
# across a wall stops the configure, so the include path can never widen behind the table.

set(CHUA_HEADER_VIEWS "${PROJECT_BINARY_DIR}/headers")

# A folder under the build folder holding one link, to `folder` of the source root: on an
# include path it makes "folder/Header.h" reachable and nothing else of the source root.
function(chua_folder_view folder out)
  set(view "${CHUA_HEADER_VIEWS}/${folder}")
  file(MAKE_DIRECTORY "${view}")
  if(NOT IS_SYMLINK "${view}/${folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${view}" PARENT_SCOPE)
endfunction()

# Puts `folder` on the include path of `target` and, for a library, of whatever links it.
function(chua_publish_folder target folder)
  chua_folder_view(${folder} view)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${view}")
  else()
    target_include_directories(${target} PUBLIC "${view}")
  endif()
endfunction()

# Every library of the project with its folder and what it may link: the project's libraries
# below it (ALLOWS) and the Qt modules it may use (QT). A Qt module not named is refused, and
# so is any other library of the project. Targets that are not built are left out.
function(chua_layer target folder)
  cmake_parse_arguments(ARG "" "" "ALLOWS;QT" ${ARGN})
  # The rows of targets left out still say what their folder's sources may include.
  set_property(GLOBAL APPEND PROPERTY CHUA_LAYER_ROWS ${target})
  set_property(GLOBAL PROPERTY CHUA_LAYER_${target}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY CHUA_LAYER_${target}_ALLOWS ${ARG_ALLOWS})
  set_property(GLOBAL PROPERTY CHUA_LAYER_${target}_QT ${ARG_QT})
  if(TARGET ${target})
    chua_publish_folder(${target} ${folder})
    set_property(GLOBAL APPEND PROPERTY CHUA_LAYER_TARGETS ${target})
  endif()
endfunction()

# Called once every layer is declared: each library's own link list against its row.
function(chua_check_layers)
  get_property(layers GLOBAL PROPERTY CHUA_LAYER_TARGETS)
  set(wrong "")
  foreach(target IN LISTS layers)
    get_property(allows GLOBAL PROPERTY CHUA_LAYER_${target}_ALLOWS)
    get_property(qt GLOBAL PROPERTY CHUA_LAYER_${target}_QT)
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(list ${target} ${property})
      if(list)
        list(APPEND links ${list})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES links)
    foreach(link IN LISTS links)
      # A PRIVATE link shows in the interface as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^Qt6?::(.+)$")
        if(NOT CMAKE_MATCH_1 IN_LIST qt)
          list(APPEND wrong "${target} -> ${link}")
        endif()
      elseif(link IN_LIST layers AND NOT link IN_LIST allows)
        list(APPEND wrong "${target} -> ${link}")
      endif()
    endforeach()
  endforeach()
  if(wrong)
    list(REMOVE_DUPLICATES wrong)
    list(JOIN wrong "\n  " text)
    message(FATAL_ERROR "Links across the layers (the chua_layer rows of CMakeLists.txt):\n  ${text}")
  endif()
endfunction()

# What the include path cannot see, a test does, from the same rows: a header that only higher
# layers include is compiled with their include path, so every folder's sources are also read
# for the folders they name; and an include that climbs out of its folder ("../app/Form1.h")
# or names Qt Widgets by its module (<QtWidgets/QWidget>, found through Qt Gui's include
# folder) passes by the include path altogether.
function(chua_add_layer_test)
  get_property(rows GLOBAL PROPERTY CHUA_LAYER_ROWS)
  set(folders "")
  foreach(target IN LISTS rows)
    get_property(folder GLOBAL PROPERTY CHUA_LAYER_${target}_FOLDER)
    get_property(allows GLOBAL PROPERTY CHUA_LAYER_${target}_ALLOWS)
    get_property(qt GLOBAL PROPERTY CHUA_LAYER_${target}_QT)
    list(APPEND folders ${folder})
    list(APPEND reach_${folder} ${folder})
    foreach(allowed IN LISTS allows)
      get_property(allowed_folder GLOBAL PROPERTY CHUA_LAYER_${allowed}_FOLDER)
      list(APPEND reach_${folder} ${allowed_folder})
    endforeach()
    if("Widgets" IN_LIST qt)
      list(APPEND widgets_${folder} yes)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(rules "")
  foreach(folder IN LISTS folders)
    list(REMOVE_DUPLICATES reach_${folder})
    list(JOIN reach_${folder} "," reach)
    set(widgets no)
    if(widgets_${folder})
      set(widgets yes)
    endif()
    list(APPEND rules "${folder}:${widgets}:${reach}")
  endforeach()
  list(JOIN rules " " rules)
  add_test(NAME layers.includes COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    "-DRULES=${rules}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()
