# Third-party libraries. Natively they come from Debian's packages; for the
# Windows target scripts/setup builds them into build/deps from Debian's sources.
set(VORNEKA_DEPS_DIR ${CMAKE_CURRENT_LIST_DIR}/../build/deps CACHE PATH "Prebuilt dependencies for the Windows target")

if(CMAKE_CROSSCOMPILING AND WIN32)
  set(_jpeg ${VORNEKA_DEPS_DIR}/mingw-libjpeg)
  add_library(vorneka_jpeg STATIC IMPORTED GLOBAL)
  set_target_properties(vorneka_jpeg PROPERTIES
    IMPORTED_LOCATION ${_jpeg}/lib/libjpeg.a
    INTERFACE_INCLUDE_DIRECTORIES ${_jpeg}/include)
  if(VORNEKA_TESTS)
    set(_gtest ${VORNEKA_DEPS_DIR}/mingw-gtest)
    foreach(lib gtest gtest_main gmock)
      add_library(GTest::${lib} STATIC IMPORTED GLOBAL)
      set_target_properties(GTest::${lib} PROPERTIES
        IMPORTED_LOCATION ${_gtest}/lib/lib${lib}.a
        INTERFACE_INCLUDE_DIRECTORIES ${_gtest}/include)
    endforeach()
    set_property(TARGET GTest::gtest_main APPEND PROPERTY INTERFACE_LINK_LIBRARIES GTest::gtest)
    set_property(TARGET GTest::gmock APPEND PROPERTY INTERFACE_LINK_LIBRARIES GTest::gtest)
  endif()
else()
  find_package(JPEG REQUIRED)
  add_library(vorneka_jpeg INTERFACE IMPORTED GLOBAL)
  target_link_libraries(vorneka_jpeg INTERFACE JPEG::JPEG)
  if(VORNEKA_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(VORNEKA_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
