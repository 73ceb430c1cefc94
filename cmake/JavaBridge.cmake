# The engine's bridge to Java (engine/java): the JNI headers and the bridge's own Java classes.
#
# The JDK is found through its compiler: javac (from JAVA_HOME, else the PATH) names the JDK
# whose headers the bridge compiles against and whose libjvm the game prefers at run time, so
# that the classes it compiles and the JVM that runs them come from one installation. libjvm is
# never linked: the bridge loads it with dlopen when a Java plug-in is configured.
find_package(Java 11 REQUIRED COMPONENTS Development)
include(UseJava)

get_filename_component(BOMBCLEAR_JDK_HOME "${Java_JAVAC_EXECUTABLE}" REALPATH)
get_filename_component(BOMBCLEAR_JDK_HOME "${BOMBCLEAR_JDK_HOME}" DIRECTORY)  # bin/
get_filename_component(BOMBCLEAR_JDK_HOME "${BOMBCLEAR_JDK_HOME}" DIRECTORY)  # the JDK

find_path(BOMBCLEAR_JNI_INCLUDE_DIR jni.h
          HINTS "${BOMBCLEAR_JDK_HOME}/include" "$ENV{JAVA_HOME}/include"
          PATHS /usr/lib/jvm/default-java/include
          NO_CMAKE_SYSTEM_PATH)
find_path(BOMBCLEAR_JNI_MD_INCLUDE_DIR jni_md.h
          HINTS "${BOMBCLEAR_JNI_INCLUDE_DIR}/linux" "${BOMBCLEAR_JNI_INCLUDE_DIR}"
          NO_CMAKE_SYSTEM_PATH)
if(NOT BOMBCLEAR_JNI_INCLUDE_DIR OR NOT BOMBCLEAR_JNI_MD_INCLUDE_DIR)
  message(FATAL_ERROR "No JNI headers (jni.h, jni_md.h) beside ${Java_JAVAC_EXECUTABLE}: "
                      "install a JDK (scripts/install-deps installs openjdk-17-jdk-headless)")
endif()

# Classes are compiled for Java 11, so that any JVM from 11 on runs them, whichever the player has.
set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -Xlint:all -Werror)

# The bridge's classes (a proxy's invocation handler), on the JVM's class path from its start.
file(GLOB_RECURSE bridge_java_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/engine/java/classes/*.java")
add_jar(bombclear_bridge_jar SOURCES ${bridge_java_sources} OUTPUT_NAME bombclear-bridge
        OUTPUT_DIR "${PROJECT_BINARY_DIR}/java")
get_target_property(BOMBCLEAR_BRIDGE_JAR bombclear_bridge_jar JAR_FILE)

add_dependencies(engine bombclear_bridge_jar)
target_include_directories(engine SYSTEM PRIVATE "${BOMBCLEAR_JNI_INCLUDE_DIR}" "${BOMBCLEAR_JNI_MD_INCLUDE_DIR}")
target_link_libraries(engine PUBLIC ${CMAKE_DL_LIBS})
set_property(SOURCE "${PROJECT_SOURCE_DIR}/engine/java/JavaVm.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
             BOMBCLEAR_BRIDGE_JAR="${BOMBCLEAR_BRIDGE_JAR}" BOMBCLEAR_JDK_HOME="${BOMBCLEAR_JDK_HOME}")
