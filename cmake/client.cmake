# The desktop client: SDL2 window and input, OpenGL 3.3 renderer, Dear ImGui drawing of the UI model.
file(GLOB_RECURSE client_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/client/*.cpp)
if(client_sources)
    pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
    pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
    add_library(dinoroam_client STATIC ${client_sources})
    target_include_directories(dinoroam_client PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(dinoroam_client PUBLIC dinoroam_game dinoroam_platform PkgConfig::SDL2 PkgConfig::EPOXY)
endif()
