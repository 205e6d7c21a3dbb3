# Fails the build when a source under SOURCE_DIR includes a widget,
# print-support or UI header.
file(GLOB_RECURSE sources ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "[<\"](QtWidgets|QtPrintSupport)/|[<\"]ui/|[<\"](QWidget|QApplication|QDialog|QMainWindow|QPrinter|QPrintDialog)[>\"]")
      message(FATAL_ERROR "${source}: the core library must not include widget or UI headers")
    endif()
  endforeach()
endforeach()
