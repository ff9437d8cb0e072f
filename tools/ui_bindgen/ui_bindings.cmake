# The screen binding generator and the build step that runs it. The generator reads the scene
# and template files the game loads, so a scene edit that drops a bound object breaks the build
# where code uses the object's field.
add_library(quorvia_ui_bindgen_core STATIC
  ${PROJECT_SOURCE_DIR}/tools/ui_bindgen/screen_model.cpp
  ${PROJECT_SOURCE_DIR}/tools/ui_bindgen/emit.cpp
  ${PROJECT_SOURCE_DIR}/tools/ui_bindgen/scaffold.cpp)
quorvia_code_options(quorvia_ui_bindgen_core)
target_link_libraries(quorvia_ui_bindgen_core PUBLIC quorvia_scene_includes nlohmann_json::nlohmann_json)

add_executable(quorvia-ui-bindgen ${PROJECT_SOURCE_DIR}/tools/ui_bindgen/main.cpp)
quorvia_code_options(quorvia-ui-bindgen)
target_link_libraries(quorvia-ui-bindgen PRIVATE quorvia_ui_bindgen_core)

# Binds every screen of a manifest ({"screens": [{"class", "kind", "file", "root"[, "mount"]},
# ...]}, files named below `data_root` without ".json"; "mount" where a template's root stands in
# the scenes that include it) into `out_dir`/ui/screens/<class in snake case>.h and .cpp,
# compiled into `target`, which also gets `out_dir` on its include path. The manifest is read
# when CMake configures, and read again whenever it changes; every binding depends on the
# templates under `data_root`/templates, which files may include.
function(quorvia_ui_bindings target manifest data_root out_dir)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  file(GLOB_RECURSE templates CONFIGURE_DEPENDS ${data_root}/templates/*.json)
  file(READ ${manifest} text)
  string(JSON count LENGTH "${text}" screens)
  set(outputs)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON class GET "${text}" screens ${i} class)
      string(JSON kind GET "${text}" screens ${i} kind)
      string(JSON file GET "${text}" screens ${i} file)
      string(JSON root GET "${text}" screens ${i} root)
      string(JSON mount ERROR_VARIABLE no_mount GET "${text}" screens ${i} mount)
      set(mount_option)
      if(NOT no_mount)
        set(mount_option --mount ${mount})
      endif()
      # InitUI -> init_ui, IAPUI -> iap_ui, CCEditorInfoUI -> cc_editor_info_ui.
      string(REGEX REPLACE "UI$" "" stem "${class}")
      string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem "${stem}")
      string(REGEX REPLACE "([A-Z])([A-Z][a-z])" "\\1_\\2" stem "${stem}")
      string(TOLOWER "${stem}" stem)
      if(class MATCHES "UI$")
        set(stem "${stem}_ui")
      endif()
      set(header ${out_dir}/ui/screens/${stem}.h)
      set(source ${out_dir}/ui/screens/${stem}.cpp)
      set(scene ${data_root}/${file}.json)
      add_custom_command(OUTPUT ${header} ${source}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/ui/screens
        COMMAND quorvia-ui-bindgen generate --class ${class} --kind ${kind} --scene ${scene}
          --source ${file} --root ${root} ${mount_option} --templates ${data_root}/templates
          --header ${header} --output ${source} --include ui/screens/${stem}.h
        DEPENDS quorvia-ui-bindgen ${scene} ${manifest} ${templates}
        COMMENT "Binding ${class} from ${file}"
        VERBATIM)
      list(APPEND outputs ${header} ${source})
    endforeach()
  endif()
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
