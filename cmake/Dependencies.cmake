# Every library comes from the system (Debian packages); scripts/deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(TBB REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# Recast/Detour ship no CMake or pkg-config files on Debian 12.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(razor_recast INTERFACE)
target_include_directories(razor_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(razor_recast INTERFACE ${DetourCrowd_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

add_library(razor_bullet INTERFACE)
target_include_directories(razor_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(razor_bullet INTERFACE ${BULLET_LIBRARIES})

# stb is header-only under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(razor_stb INTERFACE)
target_include_directories(razor_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(RAZORLINE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RAZORLINE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
