# The web build's page: the game's module (index.js + index.wasm), its packaged data (index.data) and the
# default page (index.html, copied from web/index.html) in ${PROJECT_BINARY_DIR}/page.
#
# The package files come from a desktop build's package folder (TB_WEB_ASSETS, made by its tb_assets
# target; scripts/web builds it first): the folders in TB_WEB_PACKAGE_FOLDERS are preloaded under
# /package, the fonts at their own paths. ${TB_WEB_ASSETS}/web-assets.stamp changes when those files do.
set(TB_WEB_ASSETS "" CACHE PATH "Package folder of a desktop build whose tb_assets target has run")
set(TB_WEB_PACKAGE_FOLDERS data dep preroll)
set(TB_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT TB_WEB_ASSETS OR NOT IS_DIRECTORY ${TB_WEB_ASSETS}/dep)
  message(FATAL_ERROR "web build: TB_WEB_ASSETS must name a desktop package folder with its assets built "
                      "(scripts/web does this)")
endif()

add_subdirectory(${PROJECT_SOURCE_DIR}/src/platform/web ${PROJECT_BINARY_DIR}/src/platform/web)

# The desktop program is not part of the web build.
set_target_properties(trufflebash PROPERTIES EXCLUDE_FROM_ALL ON)

add_executable(trufflebash_web ${PROJECT_SOURCE_DIR}/src/app/web/WebMain.cpp
  ${PROJECT_SOURCE_DIR}/src/app/web/PageTolvaniApi.cpp ${PROJECT_SOURCE_DIR}/src/app/web/PageAssetError.cpp)
target_include_directories(trufflebash_web PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(trufflebash_web PRIVATE trufflebash_app platform_web)

set(page_dir ${PROJECT_BINARY_DIR}/page)
set(preload)
foreach(f IN LISTS TB_WEB_PACKAGE_FOLDERS)
  if(IS_DIRECTORY ${TB_WEB_ASSETS}/${f})
    list(APPEND preload "--preload-file=${TB_WEB_ASSETS}/${f}@/package/${f}")
  endif()
endforeach()
foreach(f IN LISTS TB_WEB_FONTS)
  list(APPEND preload "--preload-file=${f}@${f}")
endforeach()
set(web_dir ${PROJECT_SOURCE_DIR}/web)
set(pre_js ${PROJECT_SOURCE_DIR}/src/platform/web/pre.js)
target_link_options(trufflebash_web PRIVATE
  ${preload}
  "--pre-js=${pre_js}"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sFETCH=1
  -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS"
  # SDL's audio resumes the page's suspended audio context at the first click, touch or key with
  # emscripten's autoResumeAudioContext (the names begin with '$', so they come from a file).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/src/platform/web/library_funcs.json")
set_target_properties(trufflebash_web PROPERTIES
  OUTPUT_NAME index
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${page_dir}
  LINK_DEPENDS "${pre_js};${PROJECT_SOURCE_DIR}/src/platform/web/library_funcs.json;${TB_WEB_ASSETS}/web-assets.stamp")

add_custom_command(OUTPUT ${page_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/index.html ${page_dir}/index.html
  DEPENDS ${web_dir}/index.html
  COMMENT "Copying the default page")
add_custom_target(web_page ALL DEPENDS ${page_dir}/index.html)
add_dependencies(trufflebash_web web_page)
