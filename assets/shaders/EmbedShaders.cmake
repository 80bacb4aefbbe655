# Compiles the GLSL sources of this folder into the library as string constants, so the renderer
# never has to find an asset folder at run time. Each file becomes one {name, text} entry of
# engine/render/ShaderSources.inc; editing a file re-runs the configure step that embeds it.
function(pencils_embed_shaders target)
  set(folder ${PROJECT_SOURCE_DIR}/assets/shaders)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.glsl ${folder}/*.vert ${folder}/*.frag)
  set(body "")
  foreach(source ${sources})
    get_filename_component(file_name ${source} NAME)
    file(READ ${source} text)
    string(APPEND body "{\"${file_name}\", R\"glsl(${text})glsl\"},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/generated/engine/render/ShaderSources.inc)
  file(CONFIGURE OUTPUT ${out} CONTENT "${body}" @ONLY)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
