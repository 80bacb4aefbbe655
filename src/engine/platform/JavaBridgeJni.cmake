# The JNI backend of the Java call bridge, built only where a JDK is found. It is a library of its
# own so that only a host that selects it (Android, the bridge's tests) links it; the engine's
# folder glob would take its source too, so it is taken back out of the engine here.
get_target_property(engine_sources engine SOURCES)
list(FILTER engine_sources EXCLUDE REGEX "/JavaBridgeJni\\.cpp$")
set_target_properties(engine PROPERTIES SOURCES "${engine_sources}")

find_package(JNI COMPONENTS JVM)
if(JNI_FOUND)
  add_library(engine_jni STATIC ${CMAKE_CURRENT_LIST_DIR}/JavaBridgeJni.cpp)
  # Headers only: the VM is the host's, so the backend never links one itself.
  target_include_directories(engine_jni PRIVATE ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
  target_link_libraries(engine_jni PUBLIC engine)
endif()
