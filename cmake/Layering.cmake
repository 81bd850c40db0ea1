# Headers are included by their path from the repository root ("core/utils.h"), but only
# the folders of the libraries a target links are on its include path: each library
# exports an include tree of its own, build/include/<library>/<folder> linked to the
# source folder. A subsystem that includes another subsystem's header does not compile;
# scripts/include-graph checks the same rules on the sources.
function(kelvar_export_folders target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# The include tree a library exports, for a target that uses its headers without linking it
# (the modules implement kit's interfaces; the fuzz targets compile its sources again).
function(kelvar_use_folders target)
  foreach(library IN LISTS ARGN)
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include/${library})
  endforeach()
endfunction()
