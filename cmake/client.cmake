# The desktop client: SDL2 window and input, OpenGL 3.3 renderer, Dear ImGui drawing of the UI model,
# SDL audio. Dear ImGui's SDL2 and OpenGL3 backends ship as sources in the Debian package; they are
# compiled here, the OpenGL one on top of libepoxy so the whole client shares one GL loader.
file(GLOB_RECURSE client_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/client/*.cpp)
if(client_sources)
    pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
    pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
    pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)  # brings stb, whose library holds stb_image_write
    set(imgui_backends /usr/share/doc/libimgui-dev/examples/backends)
    find_file(IMGUI_SDL_BACKEND imgui_impl_sdl.cpp PATHS ${imgui_backends} REQUIRED NO_DEFAULT_PATH)
    find_file(IMGUI_GL3_BACKEND imgui_impl_opengl3.cpp PATHS ${imgui_backends} REQUIRED NO_DEFAULT_PATH)
    set_source_files_properties(${IMGUI_GL3_BACKEND} PROPERTIES
        COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_LOADER_CUSTOM
        COMPILE_OPTIONS "-include;epoxy/gl.h;-w")
    set_source_files_properties(${IMGUI_SDL_BACKEND} PROPERTIES COMPILE_OPTIONS "-w")

    add_library(dinoroam_client STATIC ${client_sources} ${IMGUI_SDL_BACKEND} ${IMGUI_GL3_BACKEND})
    dinoroam_include_root(dinoroam_client src/client)
    target_include_directories(dinoroam_client PUBLIC /usr/include/imgui/backends)
    target_link_libraries(dinoroam_client PUBLIC dinoroam_game dinoroam_platform PkgConfig::SDL2
                          PkgConfig::EPOXY PkgConfig::IMGUI)
endif()
