# The JNI backend's tests run against a Java VM of their own, in a program of their own, so the
# engine's tests never load a VM. The tests' folder glob takes these sources too; they are taken
# back out of engine_tests here.
get_target_property(engine_test_sources engine_tests SOURCES)
list(FILTER engine_test_sources EXCLUDE REGEX "/JavaBridge(JniTest|TestVm)\\.cpp$")
set_target_properties(engine_tests PROPERTIES SOURCES "${engine_test_sources}")

if(TARGET engine_jni)
  find_package(Java COMPONENTS Development REQUIRED)
  include(UseJava)
  add_jar(java_bridge_test_classes SOURCES ${CMAKE_CURRENT_LIST_DIR}/JavaBridgeTestPlugin.java)

  # Gives `target` the test VM (JavaBridgeTestVm.h) with the test classes on its class path.
  function(pencils_use_test_java_vm target)
    get_target_property(jar java_bridge_test_classes JAR_FILE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/platform/JavaBridgeTestVm.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${JAVA_INCLUDE_PATH}
      ${JAVA_INCLUDE_PATH2})
    target_compile_definitions(${target} PRIVATE
      PENCILS_JAVA_TEST_CLASSPATH="${jar}")
    target_link_libraries(${target} PRIVATE engine_jni ${JAVA_JVM_LIBRARY})
    add_dependencies(${target} java_bridge_test_classes)
  endfunction()

  add_executable(engine_jni_tests ${CMAKE_CURRENT_LIST_DIR}/JavaBridgeJniTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
  target_link_libraries(engine_jni_tests PRIVATE GTest::gtest GTest::gmock)
  pencils_use_test_java_vm(engine_jni_tests)
  # The VM is never torn down (a process can start only one), so everything it holds would read
  # as leaked at exit: no leak check here. HotSpot also takes SIGSEGV for its own null checks and
  # safepoint polls; the sanitizer leaves that signal to it rather than sit in front of its handler.
  gtest_discover_tests(engine_jni_tests PROPERTIES LABELS unit
    ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:detect_leaks=0" DISCOVERY_TIMEOUT 60)
endif()
