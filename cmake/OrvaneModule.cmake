# orvane_module(NAME DEPS...): a static library from every .cpp (and .h with Q_OBJECT) in the
# current folder and its detail/ folder. Include paths name the layer: "cas/parser.h".
function(orvane_module name)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.h)
  if(NOT sources)
    # A module without sources yet: headers only.
    add_library(orvane_${name} INTERFACE)
    target_include_directories(orvane_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(orvane_${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(orvane_${name} STATIC ${sources})
  target_include_directories(orvane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(orvane_${name} PUBLIC ${ARGN} PRIVATE orvane_warnings)
  set_target_properties(orvane_${name} PROPERTIES AUTOMOC ON)
endfunction()

# orvane_test(NAME DEPS...): one GoogleTest program from every .cpp in tests/NAME.
function(orvane_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock orvane_warnings)
  set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 300)
endfunction()
